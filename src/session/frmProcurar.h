#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;

namespace wk {

class frmAcessos;

// "Procurar": finds an item of the rights editor's tree by words of its text
// ("gravar + navios": every word, in any case and order). A found item is
// expanded and selected in the editor's tree and the window hides itself.
class frmProcurar : public QDialog
{
    Q_OBJECT
public:
    explicit frmProcurar(frmAcessos &editor);

    // The text kept by "&Cancelar" for the next time the window loads, and
    // the index (from 1, in the tree's order of nodes) where the last search
    // began or found its item. Both outlive the window.
    static QString gstrTexto;
    static long lngPos;

    // The first node from index lngPos on whose text contains every word of
    // `texto` (split at "+"); none: the message "Não há mais Items com esta
    // condição !", lngPos 1 and the first node (nullptr for an empty tree).
    QTreeWidgetItem *ProcuraItemArvore(const QString &texto, const QList<QTreeWidgetItem *> &nodes);

    QLabel *Label1 = nullptr;
    QLineEdit *txtTexto = nullptr;
    QRadioButton *optInicio = nullptr;
    QRadioButton *optApartir = nullptr;
    QPushButton *cmdProcurar = nullptr;
    QPushButton *cmdProcProx = nullptr;
    QPushButton *cmdCancelar = nullptr;

public slots:
    void cmdProcurar_Click();
    void cmdProcProx_Click();
    void cmdCancelar_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    // Finds from lngPos, then expands and selects the node and hides.
    void searchAndShow();

    frmAcessos &m_editor;
};

} // namespace wk
