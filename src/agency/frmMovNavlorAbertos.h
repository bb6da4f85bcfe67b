#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wk {

// "Documentos em Aberto": every agency document still open (DocumentosEmAberto),
// with its type, arrival and sailing dates, shipowner and ship. A double-click
// opens the chosen one in the agency document form; "&Refresh" reads the list
// again. A child form of the main window, opened through the access gate.
class frmMovNavlorAbertos : public QWidget
{
    Q_OBJECT

public:
    // Opens a shipowner's and ship's document in the agency document form:
    // loads the form when it is not loaded, clears it (Limpa), puts the codes
    // into its shipowner and ship boxes and presses its hidden load button.
    // Installed by the document form's own installation.
    using AbreDocumento = std::function<void(const QString &cliente, const QString &navio)>;
    static void setAbreDocumento(AbreDocumento abre);

    static const QString kNome;

    explicit frmMovNavlorAbertos(QWidget *parent = nullptr);

    // Nothing while the access rights are being registered; otherwise the
    // program icon, the top-left corner of the workspace, pending events,
    // then the list as "&Refresh" reads it. The form runs it itself when it is
    // first shown.
    void Form_Load();

    QTreeWidget *lvwLista = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdFechar = nullptr;

public Q_SLOTS:
    void cmdRefresh_Click();
    void cmdFechar_Click();
    // Opens the chosen row's document; nothing for an empty list.
    void lvwLista_DblClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_carregado = false;
};

} // namespace wk
