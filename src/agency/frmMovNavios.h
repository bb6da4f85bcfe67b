#pragma once

#include "agency/VigiaCaixas.h"
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace wk {

class EDatas;

// "Movimentos em Navios": the ship ledger's working window. Lists the
// entries under its filters (ship, type, number, first and last date; it
// opens on today's entries and later), opens the manual entry
// (frmMovNaviosLanc), deletes one entry and prints one through its type's
// layout after its description editor (frmMovNaviosOBS). A child form of
// the main window, opened through the access gate; the data work is
// MovNaviosData's.
class frmMovNavios : public QWidget
{
    Q_OBJECT

public:
    static const QString kNome;     // "frmMovNavios"
    static const QString kColunas;  // the list's columns

    explicit frmMovNavios(QWidget *parent = nullptr);

    // Nothing while the access rights are being registered; otherwise the
    // program icon, the top-left corner of the workspace, the list, the
    // first date today and a search. The form runs it itself when it is
    // first shown.
    void Form_Load();

    QTreeWidget *lvwLista = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLineEdit *txtNavio = nullptr;
    QPushButton *cmdNavio = nullptr;
    QLabel *lblNavio = nullptr;
    QLineEdit *txtTipo = nullptr;
    QPushButton *cmdTipo = nullptr;
    QLineEdit *txtNumero = nullptr;
    EDatas *edatDataIni = nullptr;
    EDatas *edatDataFim = nullptr;
    QPushButton *cmdAdicionar = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdPesquisar = nullptr;
    QPushButton *cmdEliminar = nullptr;
    QPushButton *cmdFechar = nullptr;

public Q_SLOTS:
    void txtNavio_LostFocus();
    void cmdNavio_Click();
    void txtTipo_LostFocus();
    void cmdTipo_Click();
    void txtNumero_LostFocus();
    void edatDataFim_LostFocus();
    void cmdPesquisar_Click();
    void cmdAdicionar_Click();
    void cmdEliminar_Click();
    void cmdImprimir_Click();
    void cmdFechar_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_carregado = false;
    // Leaving a box runs its rule.
    VigiaCaixas m_caixas{this};
};

} // namespace wk
