/*
 * Adds the client's own boxes and rules to the general table editor in TabelaEditor, which holds
 * the code and description boxes. The constructor lays the boxes out row by row and registers the
 * checks for the postal code and the taxpayer number. The overrides move values through
 * GenerosClientesData::Registo: preencheCampos from a record into the boxes, camposGravacao from
 * the boxes into the fields to save. Those two and limpaCampos have to cover the same boxes, so a
 * new field belongs in all three.
 */
#include "provisions/frmTabClientes.h"

#include "agency/VigiaCaixas.h"
#include "data/Orbo.h"
#include "provisions/GenerosClientesData.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wk {

const QString frmTabClientes::kNome = QStringLiteral("frmTabClientes");

namespace {

constexpr int kLinha = 360;
constexpr int kLarguraRotulo = 1065;
constexpr int kLarguraTexto = 6015;
constexpr int kLarguraCurta = 2655; // telephone, fax, taxpayer number
constexpr int kLarguraCodigo = 1455;

} // namespace

frmTabClientes::frmTabClientes(QWidget *parent)
    : TabelaEditor(kNome, GenerosClientesData::kTabela, GenerosClientesData::kLarguraCodigo,
                   GenerosClientesData::kCaption, 7590, 6300, parent)
{
    colocaTwips(txtCodigo, kEsquerdaCampo, 480, kLarguraCodigo, 315);
    txtDescricao->setMaxLength(50);
    // The first row is at 840 + 360 = 1200 and each later one 360 lower: the postal code at 1920,
    // the taxpayer number at 3000, the notes at 3720. The buttons then go at 3720 + 765 + 120 =
    // 4605, so an added row moves everything after it.
    int top = 840 + kLinha;
    txtMorada = caixaRegisto("txtMorada", QStringLiteral("Morada"), top, kLarguraTexto, 50, kLarguraRotulo);
    top += kLinha;
    txtLocal = caixaRegisto("txtLocal", QStringLiteral("Local"), top, kLarguraTexto, 50, kLarguraRotulo);
    top += kLinha;
    // The helper creates three controls at once; they are kept in members because the lookup, the
    // clearing and the save use them later.
    const CodigoPostal postal = codigoPostal(top, kLarguraRotulo);
    txtCodPost = postal.caixa;
    cmdCodPost = postal.botao;
    lblCodPost = postal.descricao;
    top += kLinha;
    txtTelefone = caixaRegisto("txtTelefone", QStringLiteral("Telefone"), top, kLarguraCurta, 20, kLarguraRotulo);
    top += kLinha;
    txtFax = caixaRegisto("txtFax", QStringLiteral("Fax"), top, kLarguraCurta, 20, kLarguraRotulo);
    top += kLinha;
    txtContribuinte =
        caixaRegisto("txtContribuinte", QStringLiteral("Contribuinte"), top, kLarguraCurta, 20, kLarguraRotulo);
    top += kLinha;
    txtContacto = caixaRegisto("txtContacto", QStringLiteral("Contacto"), top, kLarguraTexto, 50, kLarguraRotulo);
    top += kLinha;
    txtObserva = caixaObservacao(top, kLarguraRotulo);
    colocaBotoesRegisto(top + 765 + 120);

    // A postal code the lookup refuses is emptied: the box's check refuses.
    verificaAoSair(txtCodPost,
                   [this] { return VigiaCaixas::aceita(txtCodPost, [this] { txtCodPost_LostFocus(); }); });
    // A warning only: the number is kept as typed.
    verificaAoSair(txtContribuinte, [this] {
        txtContribuinte_LostFocus();
        return true;
    });
    connect(cmdCodPost, &QPushButton::clicked, this, &frmTabClientes::cmdCodPost_Click);
    // Called last, once the boxes, their checks and the button's connection exist.
    acabaConstrucao();
}

// The false only checks the code and shows its description; cmdCodPost_Click passes true to
// browse.
void frmTabClientes::txtCodPost_LostFocus()
{
    pesquisaCodigoPostal(txtCodPost, lblCodPost, false);
}

// When the postal box has the focus its check is skipped, since it would empty a partly typed code
// before the browse could use it.
void frmTabClientes::cmdCodPost_Click()
{
    // The browse is the postal box's own lookup; another box is checked first.
    if (QApplication::focusWidget() != txtCodPost && !concluiCaixaComFoco())
        return;
    pesquisaCodigoPostal(txtCodPost, lblCodPost, true);
}

void frmTabClientes::txtContribuinte_LostFocus()
{
    Orbo::VerContribuinteComLetras(txtContribuinte->text(), true);
}

// Clearing the postal box does not run its lookup, so the description label is emptied separately.
// The code and description boxes are not touched here.
void frmTabClientes::limpaCampos()
{
    for (QLineEdit *box : {txtMorada, txtLocal, txtCodPost, txtTelefone, txtFax, txtContribuinte, txtContacto})
        box->clear();
    lblCodPost->clear();
    txtObserva->clear();
}

void frmTabClientes::preencheCampos(const Recordset &rs)
{
    const GenerosClientesData::Registo cliente = GenerosClientesData::DeLinha(rs);
    txtMorada->setText(cliente.Morada);
    txtLocal->setText(cliente.Local);
    txtCodPost->setText(cliente.CodPostal);
    // Setting the text does not count as leaving the box, so the lookup is called to show the
    // description. A stored code that it refuses is emptied, and the required box must then be
    // filled before a save.
    txtCodPost_LostFocus();
    txtTelefone->setText(cliente.Telefone);
    txtFax->setText(cliente.Fax);
    txtContribuinte->setText(cliente.Contribuinte);
    txtContacto->setText(cliente.Contacto);
    txtObserva->setPlainText(cliente.Observa);
}

// The counterpart of preencheCampos. The texts go as typed, and the code and description are not
// among them.
QList<TabelaEditorDados::Campo> frmTabClientes::camposGravacao() const
{
    GenerosClientesData::Registo cliente;
    cliente.Morada = txtMorada->text();
    cliente.Local = txtLocal->text();
    cliente.CodPostal = txtCodPost->text();
    cliente.Telefone = txtTelefone->text();
    cliente.Fax = txtFax->text();
    cliente.Contribuinte = txtContribuinte->text();
    cliente.Contacto = txtContacto->text();
    cliente.Observa = txtObserva->toPlainText();
    return GenerosClientesData::Campos(cliente);
}

// Of the boxes added here only the postal code is required; the others may stay blank.
QList<QWidget *> frmTabClientes::camposObrigatorios() const
{
    return {txtCodPost};
}

// An existing code is told apart from other failures through dados(); the rest keep the base
// class's handling.
void frmTabClientes::gravacaoFalhou(const ErrorInfo &erro)
{
    // Saved by another workstation since the code box was left: the code
    // check's answer, the other boxes kept.
    if (dados().codigoExistente())
        respondeCodigoExistente();
    else
        TabelaEditor::gravacaoFalhou(erro);
}

} // namespace wk
