#pragma once

#include "certify/DivisaoPagamento.h"
#include "platform/Money.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace wk {

// "Lançamentos de Caixa": splits a document's total over the company's payment
// methods before it is posted to the cash book. One line per payment method
// (PagaComo, by description) with a button that gives it the whole total, its
// code, its description and the amount paid with it; a refund method's line is
// yellow. The split goes back in the hidden list lvwPagaComo (Divisao()) and
// MovCaixa::LancaMovCaixa, which posts it, unloads the dialog.
//
//     frmLancMovCaixa &dialogo = frmLancMovCaixa::instance();
//     dialogo.Carregar(QString(), total);
//     const DivisaoPagamento divisao = dialogo.Divisao();
//     lancamento.lvwPagaComo = &divisao;
//     MovCaixa::LancaMovCaixa(lancamento);
//
// Keys: Enter and Escape in an amount box or on "Continuar &X" move to the
// next and previous of those controls, as in every form of the program;
// "&Cancelar", or Escape anywhere else (a line's button, "&Cancelar" itself),
// leaves with an empty split marked cancelled, which posts nothing. The
// window has no close box; a close request cancels too.
class frmLancMovCaixa : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption; // "Lançamentos de Caixa"
    static const QString kListaColunas;

    // The program-wide dialog, loaded on first use and released when it is
    // unloaded, so the next use starts from a fresh one.
    static frmLancMovCaixa &instance();
    static bool isLoaded();
    // Unloads the dialog (nothing when it is not loaded).
    static void Unload();

    // Fills the dialog with the payment methods and the document's total (a
    // refund method's box with curValorReembolso) and shows it modally until
    // the split is accepted or cancelled. strFormaPagamento is not used.
    void Carregar(const QString &strFormaPagamento, Money curValorTotal, Money curValorReembolso = Money());
    // Recomputes the amount still to be assigned (lblResto).
    void CalculaTot();
    // The split the dialog holds: lvwPagaComo's rows, or empty and cancelled.
    DivisaoPagamento Divisao() const;

    // Fixed controls.
    QList<QLabel *> Label1;  // 0 "Total do Documento ....", 1 "Por Atribuir ...."
    QList<QLabel *> Label2;  // 0 the frame around the two totals
    QLabel *lblTotalDocumento = nullptr;
    QLabel *lblResto = nullptr;
    QLabel *lblCaixa = nullptr;
    QPushButton *cmdContinuar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QTreeWidget *lvwPagaComo = nullptr;

    // One line per payment method: member 0 is the hidden template, members
    // 1 to n the lines made by Carregar.
    QList<QPushButton *> cmdTudo;
    QList<QLabel *> lblPagaComo_Codigo;
    QList<QLabel *> lblPagaComo_Descricao;
    QList<QLineEdit *> txtPagaComo_Valor;

public slots:
    void cmdTudo_Click(int Index);
    void cmdContinuar_Click();
    void cmdCancelar_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Form_QueryUnload: releases the program-wide instance.
    void closeEvent(QCloseEvent *event) override;
    // Escape on the form and close requests cancel.
    void reject() override;

private:
    explicit frmLancMovCaixa(QWidget *parent = nullptr);
    void Form_Load();
    void criaLinha(int Index, int top);
    void txtPagaComo_Valor_GotFocus(int Index);
    void txtPagaComo_Valor_LostFocus(int Index);
    void focaPrimeiraCaixa();
    // The total's text read as an amount.
    Money totalDocumento() const;

    Money m_curValorTotal;
    bool m_cancelada = false;
};

} // namespace wk
