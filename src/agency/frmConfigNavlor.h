#pragma once

#include "agency/VigiaCaixas.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

// "Configuração da Agência Marítima": the agency configuration, the one row
// of NavlorConfig (NavlorConfigData): the sales VAT table, the
// customer-document types of the management and advance documents and the
// ship-ledger type of the agency's entries. A child form of the main
// window, opened through the access gate.
//
// Each code box is checked by its lookup when the user leaves it (in check
// mode; the move of the focus always goes on); its "..." button browses.
// "&Gravar" stores the four boxes as they stand.
class frmConfigNavlor : public QWidget
{
    Q_OBJECT

public:
    explicit frmConfigNavlor(QWidget *parent = nullptr);

    // Nothing while the access rights are being registered; otherwise the
    // program icon, the top-left corner of the workspace, and the stored row:
    // each code into its box, then checked as if the box were left (a code
    // that no longer passes is reported by its lookup and cleared). The form
    // runs it itself when it is first shown.
    void Form_Load();

    QLabel *Label7[4] = {};
    QLineEdit *txtIVA = nullptr;
    QLineEdit *txtTipoGestao = nullptr;
    QLineEdit *txtTipoAdianta = nullptr;
    QLineEdit *txtTipoAgencia = nullptr;
    QPushButton *cmdIVA = nullptr;
    QPushButton *cmdTipoGestao = nullptr;
    QPushButton *cmdTipoAdianta = nullptr;
    QPushButton *cmdTipoAgencia = nullptr;
    QLabel *lblIVA = nullptr;
    QLabel *lblTipoGestao = nullptr;
    QLabel *lblTipoAdianta = nullptr;
    QLabel *lblTipoAgencia = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdFechar = nullptr;

public Q_SLOTS:
    void txtIVA_Validate();
    void txtTipoGestao_Validate();
    void txtTipoAdianta_Validate();
    void txtTipoAgencia_Validate();
    void cmdIVA_Click();
    void cmdTipoGestao_Click();
    void cmdTipoAdianta_Click();
    void cmdTipoAgencia_Click();
    void cmdGravar_Click();
    void cmdFechar_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The lookup of a box, in check mode (false) or browse mode (true).
    void Pesquisa(QLineEdit *box, bool browse);
    void Valida(QLineEdit *box);

    bool m_carregado = false;
    // Leaving a code box checks it.
    VigiaCaixas m_caixas{this};
};

} // namespace wk
