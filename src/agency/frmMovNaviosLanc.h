#pragma once

#include "agency/VigiaCaixas.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk {

class EDatas;
class Valor;

// "Lançamentos em Navios": posts one revenue or expense movement of a ship
// into the ship ledger by hand, signed (MovNaviosLancData). Opened modally by
// "&Adicionar" of the ledger list. Leaving the ship shows its balance;
// leaving the type proposes its next number; "&Gravar" saves and closes, or,
// with the session's blnContinuaAdicionar, clears for the next entry.
class frmMovNaviosLanc : public QDialog
{
    Q_OBJECT

public:
    static const QString kNome; // "frmMovNaviosLanc"

    explicit frmMovNaviosLanc(QWidget *parent = nullptr);

    // Ready for the next entry: ship, balance, number, amount, heading and
    // description cleared, the date today; type and payment method kept.
    void Limpa();

    QLineEdit *txtNavio = nullptr;
    QPushButton *cmdNavio = nullptr;
    QLabel *lblNavio = nullptr;
    Valor *evalSaldo = nullptr;
    QLineEdit *txtTipo = nullptr;
    QPushButton *cmdTipo = nullptr;
    QLabel *lblTipo = nullptr;
    EDatas *edatData = nullptr;
    QLineEdit *txtNumero = nullptr;
    Valor *evalValor = nullptr;
    QLineEdit *txtPagaComo = nullptr;
    QPushButton *cmdPesqPagaComo = nullptr;
    QLabel *lblDescPagaComo = nullptr;
    QPlainTextEdit *txtDescricao = nullptr;
    QPushButton *cmdTabObs = nullptr;
    QLineEdit *txtObserva = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdFechar = nullptr;

public Q_SLOTS:
    void txtNavio_LostFocus();
    void cmdNavio_Click();
    void txtTipo_LostFocus();
    void cmdTipo_Click();
    void edatData_LostFocus();
    void txtNumero_LostFocus();
    void txtPagaComo_LostFocus();
    void cmdPesqPagaComo_Click();
    void cmdTabObs_Click();
    void cmdGravar_Click();
    void cmdFechar_Click();

protected:
    // Losing the activation sends the main window's background picture back.
    void changeEvent(QEvent *event) override;

private:
    void Form_Load();

    // Leaving a box runs its rule.
    VigiaCaixas m_caixas{this};
};

} // namespace wk
