/*
 * Takes the entry of one product line and hands it to MovProGeneros::Grava. Leaving the product
 * box reads the product and fills the unit, purchase price and VAT code, running the unit and VAT
 * rules directly; leaving the margin box derives the sale price. The commands first call
 * m_caixas.conclui(), so that the box with the focus has its rule applied, and then hold
 * suspende() during their own work. cmdGravar_Click checks the boxes, copies them into a Linha and
 * keeps the outcome in m_gravacao for the caller.
 */
#include "provisions/frmMovProGeneros.h"

#include "agency/AgencyChildForm.h"
#include "common/ControlosTwips.h"
#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "provisions/GenerosConfigDados.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wk {

const QString frmMovProGeneros::kCaption = QStringLiteral("Lançamento de Produtos");

namespace {

constexpr int kEsquerdaCampo = 1380;
// A condition fragment that keeps the VAT lookups to sale rows. It starts with "and", so it can
// only extend an existing condition. The check on leaving, the browse and the recheck before
// saving all pass it; they must stay alike, or a code picked in one would be refused by another.
const QString kIvaVendas = QStringLiteral(" and CompraVenda='V' ");

} // namespace

frmMovProGeneros::frmMovProGeneros(const GuiaGeneros &guia, bool guiaNova, QWidget *parent)
    : QDialog(parent)
    , m_guia(guia)
    , m_guiaNova(guiaNova)
{
    setObjectName(QStringLiteral("frmMovProGeneros"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    AgencyChildForm::LetraDesenhada(*this);

    // Puts a label 30 twips below the top of its box, to line up with the text: the box at 240 has
    // its label at 270.
    const auto rotulo = [this](const QString &texto, int top) {
        ControlosTwips::rotulo(this, texto, 120, top + 30, 1215, Qt::PlainText);
    };
    const int moldura = QFrame::Box | QFrame::Plain;
    rotulo(QStringLiteral("Produto"), 240);
    txtProduto = ControlosTwips::caixa(this, "txtProduto", 50, kEsquerdaCampo, 240, 1815, 315);
    cmdProduto = ControlosTwips::procura(this, "cmdProduto", QStringLiteral("..."), 3240, 240, 315, 315);
    lblProduto = ControlosTwips::descricao(this, "lblProduto", 3600, 240, 4215, 315, moldura);
    lblProdutoIngles = ControlosTwips::descricao(this, "lblProdutoIngles", 3600, 600, 4215, 315, moldura);

    rotulo(QStringLiteral("Unidade"), 1080);
    txtUnidade = ControlosTwips::caixa(this, "txtUnidade", 50, kEsquerdaCampo, 1080, 855, 315);
    cmdUnidade = ControlosTwips::procura(this, "cmdUnidade", QStringLiteral("..."), 2280, 1080, 315, 315);
    lblUnidade = ControlosTwips::descricao(this, "lblUnidade", 2640, 1080, 5175, 315, moldura);

    rotulo(QStringLiteral("IVA"), 1500);
    txtIVA = ControlosTwips::caixa(this, "txtIVA", 50, kEsquerdaCampo, 1500, 855, 315);
    cmdIVA = ControlosTwips::procura(this, "cmdIVA", QStringLiteral("..."), 2280, 1500, 315, 315);
    lblIVA = ControlosTwips::descricao(this, "lblIVA", 2640, 1500, 4095, 315, moldura);
    lblIvaTaxa = ControlosTwips::descricao(this, "lblIvaTaxa", 6780, 1500, 1035, 315, moldura);
    lblIvaTaxa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    rotulo(QStringLiteral("Quantidade"), 2040);
    evalQuantidade = ControlosTwips::montante(this, "evalQuantidade", kEsquerdaCampo, 2040, 1815, 315, false);
    rotulo(QStringLiteral("Preço Compra"), 2400);
    evalPrecoCompra = ControlosTwips::montante(this, "evalPrecoCompra", kEsquerdaCampo, 2400, 1815, 315, false);
    rotulo(QStringLiteral("Margem"), 2760);
    evalMargem = ControlosTwips::montante(this, "evalMargem", kEsquerdaCampo, 2760, 1815, 315, false);
    rotulo(QStringLiteral("Preço Venda"), 3120);
    evalPrecoVenda = ControlosTwips::montante(this, "evalPrecoVenda", kEsquerdaCampo, 3120, 1815, 315, false);

    cmdGravar = ControlosTwips::botao(this, "cmdGravar", QStringLiteral("&Gravar"), true, false);
    ControlosTwips::coloca(cmdGravar, 4680, 3660, 1455, 375);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, false);
    ControlosTwips::coloca(cmdFechar, 6360, 3660, 1455, 375);

    // The description labels and the last button end at 7815 twips (3600 + 4215, 6360 + 1455), 120
    // short of the width.
    setFixedSize(Twips::toPixels(7935), Twips::toPixels(4215));

    // An amount is typed in the inner Text1 of its Valor, so the chain names that box and not the
    // Valor itself. The purchase price comes before the margin and the margin before the sale
    // price, which is the order evalMargem_Validate needs.
    QWidget *ordem[] = {txtProduto,           txtUnidade,        txtIVA,
                        evalQuantidade->Text1, evalPrecoCompra->Text1, evalMargem->Text1,
                        evalPrecoVenda->Text1, cmdGravar,         cmdFechar};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    m_caixas.vigia(txtProduto, [this] { txtProduto_LostFocus(); });
    m_caixas.vigia(txtUnidade, [this] { txtUnidade_LostFocus(); });
    m_caixas.vigia(txtIVA, [this] { txtIVA_LostFocus(); });
    // The margin box selects its text itself.
    m_caixas.aoSair(evalMargem->Text1, [this] { evalMargem_Validate(); });

    connect(cmdProduto, &QPushButton::clicked, this, &frmMovProGeneros::cmdProduto_Click);
    connect(cmdUnidade, &QPushButton::clicked, this, &frmMovProGeneros::cmdUnidade_Click);
    connect(cmdIVA, &QPushButton::clicked, this, &frmMovProGeneros::cmdIVA_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &frmMovProGeneros::cmdGravar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmMovProGeneros::cmdFechar_Click);
    new KeyPreview(this);
    // Last, because it sets decimals and the margin on controls created above.
    Form_Load();
}

void frmMovProGeneros::Form_Load()
{
    Session &sessao = Session::instance();
    if (sessao.blnCriandoAcessos)
        return;
    setWindowIcon(sessao.imgIconeAplicacao);
    EDiv::CenterForm(this);
    // The decimals are set before the margin value goes in below. Quantities and prices follow the
    // session's settings, while the margin has a fixed two.
    evalQuantidade->setDecimais(int(sessao.lngCasasDecimaisQuant));
    evalPrecoCompra->setDecimais(int(sessao.lngCasasDecimaisPreco));
    evalPrecoVenda->setDecimais(int(sessao.lngCasasDecimaisPreco));
    evalMargem->setDecimais(2);
    // The provisions margin; none configured (or unreadable) leaves 0.
    const std::optional<GenerosConfigDados::Valores> config = GenerosConfigDados::Le(*Orbo::connPrincipal());
    evalMargem->setValor(config ? config->Margem : Money());
}

void frmMovProGeneros::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
}

// The guard from suspende() lasts to the end of the method, so focus changes caused by the lookup
// do not run the box rules again. The unit and VAT rules called below take their own guard while
// this one is held, so suspensions have to nest.
void frmMovProGeneros::txtProduto_LostFocus()
{
    const auto validando = m_caixas.suspende();
    bool browse = false;
    PesquisaTabelas::instance().Produtos(txtProduto, lblProduto, browse);
    const std::optional<MovProGeneros::Produto> produto = MovProGeneros::LeProduto(txtProduto->text().trimmed());
    // With no product read, the code is emptied too; the blank product test in cmdGravar_Click
    // then stops a save.
    if (!produto) {
        lblProduto->clear();
        txtProduto->clear();
        return;
    }
    txtProduto->setText(produto->Codigo);
    lblProduto->setText(produto->Descricao);
    lblProdutoIngles->setText(produto->DescricaoNavlor);
    txtUnidade->setText(produto->UnidadeVenda);
    // Setting the text does not count as leaving the box, so the rule is called here to check the
    // code and show its description. The VAT code below needs the same call, which also shows its
    // rate.
    txtUnidade_LostFocus();
    evalPrecoCompra->setValor(produto->UltPrecoCompra);
    txtIVA->setText(produto->IvaTabVenda);
    txtIVA_LostFocus();
}

// Browses for a product once the box with the focus has been completed. The unit, purchase price
// and VAT code are not filled here but in txtProduto_LostFocus.
void frmMovProGeneros::cmdProduto_Click()
{
    if (!m_caixas.conclui())
        return;
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Produtos(txtProduto, lblProduto);
}

// Checks the code as it stands: browse is false, unlike the search that cmdUnidade_Click opens.
void frmMovProGeneros::txtUnidade_LostFocus()
{
    const auto validando = m_caixas.suspende();
    bool browse = false;
    PesquisaTabelas::instance().Unidades(txtUnidade, lblUnidade, browse);
}

void frmMovProGeneros::cmdUnidade_Click()
{
    if (!m_caixas.conclui())
        return;
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Unidades(txtUnidade, lblUnidade);
}

void frmMovProGeneros::txtIVA_LostFocus()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().IVA(txtIVA, lblIVA, lblIvaTaxa, false, kIvaVendas);
}

// The rate label is not handed to the browse; the rate is shown by the check in txtIVA_LostFocus
// and by the recheck in cmdGravar_Click.
void frmMovProGeneros::cmdIVA_Click()
{
    if (!m_caixas.conclui())
        return;
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().IVA(txtIVA, lblIVA, nullptr, true, kIvaVendas);
}

// Overwrites the sale price, including one typed by hand, using the company's price decimals. It
// reads the purchase price as it is at that moment, so that price has to be in place first.
void frmMovProGeneros::evalMargem_Validate()
{
    evalPrecoVenda->setValor(MovProGeneros::PrecoVenda(evalPrecoCompra->valor(), evalMargem->valor(),
                                                       Session::instance().lngCasasDecimaisPreco));
}

// The checks run in the order of the boxes, and the first that fails moves the focus to its box
// and returns without a message. The guard is held meanwhile, so that moving the focus runs no box
// rule.
void frmMovProGeneros::cmdGravar_Click()
{
    if (!m_caixas.conclui())
        return;
    const auto validando = m_caixas.suspende();
    if (txtProduto->text().trimmed().isEmpty()) {
        txtProduto->setFocus();
        return;
    }
    if (txtUnidade->text().trimmed().isEmpty()) {
        txtUnidade->setFocus();
        return;
    }
    if (txtIVA->text().trimmed().isEmpty()) {
        txtIVA->setFocus();
        return;
    }
    // Zero and negative quantities are refused: 0 and -1 stop here, 0.5 passes. The prices and the
    // margin are not tested.
    if (evalQuantidade->valor() <= Money()) {
        evalQuantidade->Text1->setFocus();
        return;
    }
    // The VAT code checked again: it may have changed since it was shown.
    PesquisaTabelas::instance().IVA(txtIVA, lblIVA, lblIvaTaxa, false, kIvaVendas);
    // The recheck can empty the box when it refuses the code, so the blank test is repeated after
    // it.
    if (txtIVA->text().trimmed().isEmpty()) {
        txtIVA->setFocus();
        return;
    }

    MovProGeneros::Linha linha;
    linha.Produto = txtProduto->text();
    // Both descriptions come from the labels, so the line carries the names shown on screen and
    // not a fresh read of the product.
    linha.Descricao = lblProduto->text();
    linha.DescricaoIngles = lblProdutoIngles->text();
    linha.Unidade = txtUnidade->text();
    linha.Quantidade = evalQuantidade->valor();
    linha.PrecoCompra = evalPrecoCompra->valor();
    linha.Margem = evalMargem->valor();
    linha.PrecoVenda = evalPrecoVenda->valor();
    linha.IVATabela = txtIVA->text();
    // Kept in a member because the caller reads it after the dialog has closed. A failed attempt
    // is kept as well, and a later attempt replaces it.
    m_gravacao = MovProGeneros::Grava(m_guia, m_guiaNova, linha, Session::instance().strCodigoUtilizador);
    if (!m_gravacao.Gravada) {
        PesquisaTabelas::instance().Erros(m_gravacao.Erro, windowTitle(), QStringLiteral("Gravar"));
        return;
    }
    accept();
}

void frmMovProGeneros::cmdFechar_Click()
{
    reject();
}

} // namespace wk
