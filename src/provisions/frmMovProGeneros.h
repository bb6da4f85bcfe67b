#pragma once

#include "agency/VigiaCaixas.h"
#include "provisions/GuiaGeneros.h"
#include "provisions/MovProGeneros.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

class Valor;

// "Lançamento de Produtos": one product line of the guide the guide form
// hands over (number, client, issue date), shown modally. The product
// proposes its unit, last purchase price and sale VAT code; leaving the
// margin box sets the sale price from the purchase price and the margin.
//
// "&Gravar" saves the line through MovProGeneros::Grava (the header when the
// guide has none, the line and the totals in one transaction) and closes; a
// save that fails shows the error box ("Lançamento de Produtos -> Gravar")
// and the dialog stays. "&Fechar" saves nothing. What was saved, and under
// which number, is in Gravacao() once the dialog has closed.
class frmMovProGeneros : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption;

    // guiaNova: the guide has no header yet (see frmMovGeneros::GuiaNova).
    frmMovProGeneros(const GuiaGeneros &guia, bool guiaNova, QWidget *parent = nullptr);

    // Nothing while the access rights are being registered; otherwise the
    // program icon, the centre of the screen, the company's decimals of
    // quantities and prices, and the provisions margin in its box.
    void Form_Load();

    const MovProGeneros::Gravacao &Gravacao() const { return m_gravacao; }

    QLineEdit *txtProduto = nullptr;
    QPushButton *cmdProduto = nullptr;
    QLabel *lblProduto = nullptr;
    QLabel *lblProdutoIngles = nullptr;
    QLineEdit *txtUnidade = nullptr;
    QPushButton *cmdUnidade = nullptr;
    QLabel *lblUnidade = nullptr;
    QLineEdit *txtIVA = nullptr;
    QPushButton *cmdIVA = nullptr;
    QLabel *lblIVA = nullptr;
    QLabel *lblIvaTaxa = nullptr;
    Valor *evalQuantidade = nullptr;
    Valor *evalPrecoCompra = nullptr;
    Valor *evalMargem = nullptr;
    Valor *evalPrecoVenda = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdFechar = nullptr;

public Q_SLOTS:
    void txtProduto_LostFocus();
    void cmdProduto_Click();
    void txtUnidade_LostFocus();
    void cmdUnidade_Click();
    void txtIVA_LostFocus();
    void cmdIVA_Click();
    void evalMargem_Validate();
    void cmdGravar_Click();
    void cmdFechar_Click();

protected:
    void changeEvent(QEvent *event) override;

private:
    GuiaGeneros m_guia;
    bool m_guiaNova = false;
    MovProGeneros::Gravacao m_gravacao;
    // Leaving a box runs its rule; a command completes the box first.
    VigiaCaixas m_caixas{this};
};

} // namespace wk
