/*
 * Builds the ship page row by row on top of TabelaEditor and moves its values between the controls
 * and a NavlorNaviosData::Registo. Clearing, loading and saving each go through an override, so a
 * new field has to be added to all three as well as to the constructor. The postal code also has a
 * description label, refreshed by one shared lookup when the box is left, when its button is
 * pressed and when a record is loaded.
 */
#include "agency/frmTabNavios.h"

#include "agency/NavlorNaviosData.h"
#include "common/Valor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wk {

const QString frmTabNavios::kNome = QStringLiteral("frmTabNavios");

namespace {

// Distance in twips from one row of the page to the next.
constexpr int kLinha = 360;

} // namespace

frmTabNavios::frmTabNavios(QWidget *parent)
    : TabelaEditor(kNome, NavlorNaviosData::kTabela, 5, NavlorNaviosData::kCaption, 7590, 6660, parent)
{
    txtDescricao->setMaxLength(50);
    // The first row added here lies at 840 + 360 = 1200. Each step moves one row down, which puts
    // the observation box at 4080.
    int top = 840 + kLinha;
    txtMorada = caixaRegisto("txtMorada", QStringLiteral("Morada"), top, 6015, 50);
    top += kLinha;
    txtLocal = caixaRegisto("txtLocal", QStringLiteral("Local"), top, 6015, 50);
    top += kLinha;
    const CodigoPostal postal = codigoPostal(top);
    txtCodPost = postal.caixa;
    cmdCodPost = postal.botao;
    lblCodPost = postal.descricao;
    top += kLinha;
    txtComandante = caixaRegisto("txtComandante", QStringLiteral("Comandante"), top, 6015, 50);
    top += kLinha;
    txtArmador = caixaRegisto("txtArmador", QStringLiteral("Armador"), top, 6015, 50);
    top += kLinha;
    txtPorto = caixaRegisto("txtPorto", QStringLiteral("Porto"), top, 6015, 50);
    top += kLinha;
    rotulo(QStringLiteral("Tonela. Bruta"), kEsquerdaRotulo, top);
    evalTonelagem = new Valor(paginaRegisto());
    evalTonelagem->setObjectName(QStringLiteral("evalTonelagem"));
    evalTonelagem->setSeparador(QStringLiteral("."));
    evalTonelagem->setDecimais(2);
    evalTonelagem->setValor(Money());
    evalTonelagem->setProperty("Tag", QStringLiteral("1"));
    // The tag is set on the compound control and on its inner edit box, so either one shows it to
    // code that reads the property.
    evalTonelagem->Text1->setProperty("Tag", QStringLiteral("1"));
    colocaTwips(evalTonelagem, kEsquerdaCampo, top, 1455, 315);
    top += kLinha;
    txtCallSign = caixaRegisto("txtCallSign", QStringLiteral("Call Sign"), top, 6015, 50);
    top += kLinha;
    txtObserva = caixaObservacao(top);
    // With the observation box at 4080 this gives 4965, so a row added above moves the buttons
    // down too.
    colocaBotoesRegisto(top + 765 + 120);

    txtCodPost->installEventFilter(this);
    connect(cmdCodPost, &QPushButton::clicked, this, &frmTabNavios::cmdCodPost_Click);
    acabaConstrucao();
}

bool frmTabNavios::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtCodPost && saiuDaCaixa(event))
        txtCodPost_LostFocus();
    // The event still goes to the base class after the lookup, so its own handling of the box is
    // kept.
    return TabelaEditor::eventFilter(watched, event);
}

void frmTabNavios::txtCodPost_LostFocus()
{
    pesquisaCodigoPostal(txtCodPost, lblCodPost, false);
}

void frmTabNavios::cmdCodPost_Click()
{
    pesquisaCodigoPostal(txtCodPost, lblCodPost, true);
}

void frmTabNavios::limpaCampos()
{
    for (QLineEdit *box : {txtMorada, txtLocal, txtCodPost, txtComandante, txtArmador, txtPorto, txtCallSign})
        box->clear();
    lblCodPost->clear();
    txtObserva->clear();
    evalTonelagem->setValor(Money());
}

void frmTabNavios::preencheCampos(const Recordset &rs)
{
    const NavlorNaviosData::Registo navio = NavlorNaviosData::DeLinha(rs);
    txtMorada->setText(navio.Morada);
    txtLocal->setText(navio.Local);
    txtCodPost->setText(navio.CodPostal);
    // Setting the text from code does not make the box lose focus, so the lookup is called by
    // hand. It must follow setText, because it reads the code from the box.
    txtCodPost_LostFocus();
    txtComandante->setText(navio.Comandante);
    txtArmador->setText(navio.Armador);
    txtPorto->setText(navio.Porto);
    evalTonelagem->setValor(navio.Tonelagem);
    txtCallSign->setText(navio.CallSign);
    txtObserva->setPlainText(navio.Observa);
}

QList<TabelaEditorDados::Campo> frmTabNavios::camposGravacao() const
{
    // Texts are taken as they stand in the boxes. The postal description is left out, since it
    // comes from the lookup.
    NavlorNaviosData::Registo navio;
    navio.Morada = txtMorada->text();
    navio.Local = txtLocal->text();
    navio.CodPostal = txtCodPost->text();
    navio.Comandante = txtComandante->text();
    navio.Armador = txtArmador->text();
    navio.Porto = txtPorto->text();
    navio.Tonelagem = evalTonelagem->valor();
    navio.CallSign = txtCallSign->text();
    navio.Observa = txtObserva->toPlainText();
    return NavlorNaviosData::Campos(navio);
}

QList<QWidget *> frmTabNavios::camposObrigatorios() const
{
    return {txtCodPost};
}

} // namespace wk
