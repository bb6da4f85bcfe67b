#include "provisions/frmTabClientes.h"

#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "provisions/GenerosClientesData.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wk {

const QString frmTabClientes::kNome = QStringLiteral("frmTabClientes");

namespace {

constexpr int kEsquerdaCampo = 1320;
constexpr int kLinha = 360;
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
    int top = 840 + kLinha;
    txtMorada = caixa("txtMorada", QStringLiteral("Morada"), top, kLarguraTexto, 50);
    top += kLinha;
    txtLocal = caixa("txtLocal", QStringLiteral("Local"), top, kLarguraTexto, 50);
    top += kLinha;
    txtCodPost = caixa("txtCodPost", QStringLiteral("Cód. Postal"), top, kLarguraCodigo, 10);
    cmdCodPost = new QPushButton(QStringLiteral("..."), paginaRegisto());
    cmdCodPost->setObjectName(QStringLiteral("cmdCodPost"));
    cmdCodPost->setAutoDefault(false);
    cmdCodPost->setFocusPolicy(Qt::NoFocus); // Enter walks the boxes; the list opens by mouse or "\" and "/"
    colocaTwips(cmdCodPost, kEsquerdaCampo + kLarguraCodigo + 30, top, 315, 315);
    lblCodPost = new QLabel(paginaRegisto());
    lblCodPost->setObjectName(QStringLiteral("lblCodPost"));
    lblCodPost->setFrameShape(QFrame::Panel);
    lblCodPost->setFrameShadow(QFrame::Sunken);
    colocaTwips(lblCodPost, kEsquerdaCampo + kLarguraCodigo + 390, top, kLarguraTexto - kLarguraCodigo - 390, 315);
    top += kLinha;
    txtTelefone = caixa("txtTelefone", QStringLiteral("Telefone"), top, kLarguraCurta, 20);
    top += kLinha;
    txtFax = caixa("txtFax", QStringLiteral("Fax"), top, kLarguraCurta, 20);
    top += kLinha;
    txtContribuinte = caixa("txtContribuinte", QStringLiteral("Contribuinte"), top, kLarguraCurta, 20);
    top += kLinha;
    txtContacto = caixa("txtContacto", QStringLiteral("Contacto"), top, kLarguraTexto, 50);
    top += kLinha;
    rotulo(QStringLiteral("Observação"), 240, top, 1065);
    txtObserva = new QPlainTextEdit(paginaRegisto());
    txtObserva->setObjectName(QStringLiteral("txtObserva"));
    txtObserva->setProperty("Tag", QStringLiteral("1"));
    txtObserva->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtObserva->setTabChangesFocus(true);
    colocaTwips(txtObserva, kEsquerdaCampo, top, kLarguraTexto, 765);
    colocaBotoesRegisto(top + 765 + 120);

    // A postal code the lookup refuses is emptied: the box's check refuses.
    verificaAoSair(txtCodPost, [this] {
        const bool tinhaTexto = !txtCodPost->text().trimmed().isEmpty();
        txtCodPost_LostFocus();
        return !tinhaTexto || !txtCodPost->text().trimmed().isEmpty();
    });
    // A warning only: the number is kept as typed.
    verificaAoSair(txtContribuinte, [this] {
        txtContribuinte_LostFocus();
        return true;
    });
    connect(cmdCodPost, &QPushButton::clicked, this, &frmTabClientes::cmdCodPost_Click);
    acabaConstrucao();
}

QLineEdit *frmTabClientes::caixa(const char *name, const QString &caption, int top, int width, int maxLength)
{
    rotulo(caption, 240, top, 1065);
    auto *box = new QLineEdit(paginaRegisto());
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    box->setProperty("Tag", QStringLiteral("1"));
    colocaTwips(box, kEsquerdaCampo, top, width, 315);
    selecionaAoFocar(box);
    return box;
}

void frmTabClientes::txtCodPost_LostFocus()
{
    bool browse = false;
    PesquisaTabelas::instance().TabPostal(txtCodPost, lblCodPost, browse, QString(), QString());
}

void frmTabClientes::cmdCodPost_Click()
{
    // The browse is the postal box's own lookup; another box is checked first.
    if (QApplication::focusWidget() != txtCodPost && !concluiCaixaComFoco())
        return;
    bool browse = true;
    PesquisaTabelas::instance().TabPostal(txtCodPost, lblCodPost, browse, QString(), QString());
}

void frmTabClientes::txtContribuinte_LostFocus()
{
    Orbo::VerContribuinteComLetras(txtContribuinte->text(), true);
}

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
    txtCodPost_LostFocus();
    txtTelefone->setText(cliente.Telefone);
    txtFax->setText(cliente.Fax);
    txtContribuinte->setText(cliente.Contribuinte);
    txtContacto->setText(cliente.Contacto);
    txtObserva->setPlainText(cliente.Observa);
}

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

QList<QWidget *> frmTabClientes::camposObrigatorios() const
{
    return {txtCodPost};
}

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
