/*
 * Runs the delivery guide window, which is in one of two states: choosing a guide in the header
 * frame, or working on its lines with the header frame disabled. A stored number opens through
 * AbreGuia; an unused one opens through cmdAbrirDoc_Click, which writes nothing, as the header is
 * stored with the first line. m_guiaNova carries that difference to the line dialog, where it
 * decides whether a header found under the number is a clash or the guide's own. cmdSairProc_Click
 * leads back to the first state.
 */
#include "provisions/frmMovGeneros.h"

#include "agency/AgencyChildForm.h"
#include "common/ControlosTwips.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/DateText.h"
#include "platform/Dialogs.h"
#include "provisions/MovGeneros.h"
#include "provisions/MovProGeneros.h"
#include "provisions/frmMovGenerosFecha.h"
#include "provisions/frmMovProGeneros.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>

namespace wk {

const QString frmMovGeneros::kNome = QStringLiteral("frmMovGeneros");
const QString frmMovGeneros::kCaption = QStringLiteral("Movimentação (Impressão de Guias)");

namespace {

// Both widths match the key columns, Numero (8) and the client's Codigo (10), whose values are
// zero-filled text: client 12 is "0000000012".
constexpr int kDigitosGuia = 8;
constexpr int kDigitosCliente = 10;

// The order must match the values of MovGeneros::Linha, which CarregaLinhas copies by index. The
// first column has width 0: it keeps the row number cmdEliminar_Click needs out of sight.
const QString kColunasLista = QStringLiteral(
    "Núm.Reg.,0/Produto,1650/Descrição,2000/Unidade,1000/Quantidade,1000,D/Preço,1000,D/IVA Tab.,1000/"
    "Iva Taxa,1000,D/Descrição Inglês,2000/Utilizador,1000/Data Lanç.,1500/");
const QString kClientes = QStringLiteral("GenerosClientes");

} // namespace

frmMovGeneros::frmMovGeneros(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(kNome);
    setWindowTitle(kCaption);
    AgencyChildForm::LetraDesenhada(*this);

    fraCabeca = new QGroupBox(this);
    fraCabeca->setObjectName(QStringLiteral("fraCabeca"));
    ControlosTwips::coloca(fraCabeca, 60, 0, 9555, 1215);
    QWidget *c = fraCabeca;
    ControlosTwips::rotulo(c, QStringLiteral("Nº Guia"), 120, 270, 900, Qt::PlainText);
    txtGuia = ControlosTwips::caixa(c, "txtGuia", kDigitosGuia, 1080, 240, 1095, 315);
    cmdPesqGuias = ControlosTwips::procura(c, "cmdPesqGuias", QStringLiteral("&P"), 2220, 240, 375, 315);
    cmdPesqGuias->setToolTip(QStringLiteral("Pesquisar Guias"));
    cmdProximo = ControlosTwips::procura(c, "cmdProximo", QStringLiteral("&X"), 2640, 240, 375, 315);
    cmdProximo->setToolTip(QStringLiteral("Próximo Número"));
    ControlosTwips::rotulo(c, QStringLiteral("Data Emissão"), 3480, 270, 1140, Qt::PlainText);
    edatDataEmissao = ControlosTwips::caixaData(c, "edatDataEmissao", 4680, 240, 1575, 315);

    ControlosTwips::rotulo(c, QStringLiteral("Cliente"), 120, 750, 900, Qt::PlainText);
    txtCliente = ControlosTwips::caixa(c, "txtCliente", 50, 1080, 720, 1335, 315);
    cmdCliente = ControlosTwips::procura(c, "cmdCliente", QStringLiteral("..."), 2460, 720, 315, 315);
    lblCliente = ControlosTwips::descricao(c, "lblCliente", 2820, 720, 4455, 315, QFrame::Box | QFrame::Plain);
    cmdAbrirDoc = ControlosTwips::botao(c, "cmdAbrirDoc", QStringLiteral("Abrir Documento"), true, false);
    ControlosTwips::coloca(cmdAbrirDoc, 7440, 690, 1935, 375);

    fraLinhas = new QGroupBox(this);
    fraLinhas->setObjectName(QStringLiteral("fraLinhas"));
    ControlosTwips::coloca(fraLinhas, 60, 1260, 9555, 4575);
    QWidget *l = fraLinhas;
    lvwLista = new QTreeWidget(l);
    lvwLista->setObjectName(QStringLiteral("lvwLista"));
    lvwLista->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(lvwLista, 120, 180, 9315, 3735);
    int esquerda = 120;
    // Places the next button of the row: 1530 wide plus a gap of 75 makes the step of 1605, so the
    // left edges are 120, 1725, 3330 and 4935.
    const auto seguinte = [&esquerda, l](const char *nome, const QString &texto) {
        QPushButton *b = ControlosTwips::botao(l, nome, texto, true, false);
        ControlosTwips::coloca(b, esquerda, 4020, 1530, 375);
        esquerda += 1605;
        return b;
    };
    cmdAdicionar = seguinte("cmdAdicionar", QStringLiteral("&Adicionar"));
    cmdEliminar = seguinte("cmdEliminar", QStringLiteral("&Eliminar"));
    cmdImprimir = seguinte("cmdImprimir", QStringLiteral("&Imprimir"));
    cmdSairProc = seguinte("cmdSairProc", QStringLiteral("&Sair Processo"));

    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, false);
    ControlosTwips::coloca(cmdFechar, 8025, 5940, 1530, 375);

    setFixedSize(Twips::toPixels(9675), Twips::toPixels(6435));

    QWidget *ordem[] = {txtGuia,  edatDataEmissao->Text1, txtCliente,  cmdAbrirDoc, lvwLista,
                        cmdAdicionar, cmdEliminar,        cmdImprimir, cmdSairProc, cmdFechar};
    // Links each control to the one before it, hence the start at 1. One chain serves both states,
    // since Qt passes over disabled controls.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    m_caixas.vigia(txtGuia, [this] { txtGuia_LostFocus(); });
    m_caixas.vigia(txtCliente, [this] { txtCliente_Validate(); });
    // The number box always accepts (a number is padded, "\" and "/"
    // search).
    m_caixas.aoConcluir(txtGuia, [this] {
        txtGuia_LostFocus();
        return true;
    });
    m_caixas.aoConcluirData(edatDataEmissao);

    // Another number is another guide: its client is named again.
    connect(txtGuia, &QLineEdit::textChanged, this, [this] {
        // MostraNumero sets this flag when the number changes but the guide stays the same. Any
        // other change of text, the padding of a typed number included, empties the client.
        if (m_mantemCliente)
            return;
        txtCliente->clear();
        lblCliente->clear();
    });
    connect(cmdPesqGuias, &QPushButton::clicked, this, &frmMovGeneros::cmdPesqGuias_Click);
    connect(cmdProximo, &QPushButton::clicked, this, &frmMovGeneros::cmdProximo_Click);
    connect(cmdCliente, &QPushButton::clicked, this, &frmMovGeneros::cmdCliente_Click);
    connect(cmdAbrirDoc, &QPushButton::clicked, this, &frmMovGeneros::cmdAbrirDoc_Click);
    connect(cmdAdicionar, &QPushButton::clicked, this, &frmMovGeneros::cmdAdicionar_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &frmMovGeneros::cmdEliminar_Click);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmMovGeneros::cmdImprimir_Click);
    connect(cmdSairProc, &QPushButton::clicked, this, &frmMovGeneros::cmdSairProc_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmMovGeneros::cmdFechar_Click);
    new KeyPreview(this);

    Frames(true);
}

void frmMovGeneros::Form_Load()
{
    // Returns before m_carregado is set, so a later show still loads the form.
    if (Session::instance().blnCriandoAcessos)
        return;
    m_carregado = true;
    AgencyChildForm::Coloca(*this);
    // The columns have to exist before the sort on column 1, the product, is set.
    Orbo::Cria_lvwLISTA(lvwLista, kColunasLista);
    ListView::setSortColumn(lvwLista, 1, Qt::AscendingOrder);
    ListView::setSorted(lvwLista, true);
}

void frmMovGeneros::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_carregado)
        Form_Load();
}

bool frmMovGeneros::ConcluiCaixaActiva(const QWidget *botao)
{
    // The order matters: completing the number box may open a stored guide, which disables the
    // header frame. A shortcut to cmdProximo must then do nothing, so the button is tested after
    // conclui. A null button skips that test.
    return m_caixas.conclui() && (!botao || botao->isEnabled());
}

GuiaGeneros frmMovGeneros::Guia() const
{
    // Built from the boxes at the time of the call, so a number changed by renumbering is picked
    // up. The date is converted from its screen form.
    return {txtGuia->text(), txtCliente->text(), DateText::fromScreen(edatDataEmissao->Conteudo())};
}

void frmMovGeneros::Frames(bool cabecalho)
{
    // Disabling a group box disables the controls in it, so the buttons of the other state cannot
    // be used.
    fraCabeca->setEnabled(cabecalho);
    fraLinhas->setEnabled(!cabecalho);
}

void frmMovGeneros::MostraNumero(const QString &numero)
{
    // Puts the former value back on leaving, so the next number typed by the user clears the
    // client again.
    const QScopedValueRollback<bool> mantem(m_mantemCliente, true);
    txtGuia->setText(numero);
}

void frmMovGeneros::txtGuia_LostFocus()
{
    // Three outcomes: a leading "\" or "/" starts the search, an empty box changes nothing, and
    // other text is padded and looked up.
    const QString numero = txtGuia->text().trimmed();
    if (numero.startsWith(u'\\') || numero.startsWith(u'/')) {
        PesquisaGuias();
        return;
    }
    if (numero.isEmpty())
        return;
    // Padding comes before the lookup because numbers are compared as text: "57" would not match
    // the stored "00000057".
    txtGuia->setText(EDiv::Zerar(numero, int(kDigitosGuia)));
    // Cleared before the lookup, so a number without a header does not keep the lines of the guide
    // shown before.
    ListView::clearRows(lvwLista);
    const std::optional<MovGeneros::Cabecalho> guia = MovGeneros::Le(txtGuia->text());
    if (!guia)
        return;
    AbreGuia(guia->Numero, guia->Cliente, guia->Data);
}

void frmMovGeneros::AbreGuia(const QString &numero, const QString &cliente, const QString &data)
{
    // Taken before Frames(false): disabling the header frame can take the focus from a watched
    // box, which would start its check in the middle of the opening.
    const auto validando = m_caixas.suspende();
    Frames(false);
    m_guiaNova = false;
    txtCliente->setText(cliente);
    txtCliente_Validate();
    // The client is already in place; a plain setText of a different number would empty it.
    MostraNumero(numero);
    edatDataEmissao->setConteudo(EDiv::GData(data));
    // Reads the number from txtGuia, so it has to follow MostraNumero.
    CarregaLinhas();
    cmdSairProc->setFocus();
}

void frmMovGeneros::txtCliente_Validate()
{
    // Check mode: the code typed is looked up without browsing and lblCliente gets the name. The
    // guard keeps the lookup from setting off the box checks again.
    const auto validando = m_caixas.suspende();
    bool browse = false;
    int zeros = kDigitosCliente;
    PesquisaTabelas::instance().TabelaGeral(txtCliente, lblCliente, browse, QString(), QString(), zeros, kClientes);
}

void frmMovGeneros::cmdCliente_Click()
{
    if (!ConcluiCaixaActiva(cmdCliente))
        return;
    const auto validando = m_caixas.suspende();
    bool browse = true;
    int zeros = kDigitosCliente;
    PesquisaTabelas::instance().TabelaGeral(txtCliente, lblCliente, browse, QString(), QString(), zeros, kClientes);
}

void frmMovGeneros::cmdPesqGuias_Click()
{
    if (!ConcluiCaixaActiva(cmdPesqGuias))
        return;
    PesquisaGuias();
}

void frmMovGeneros::PesquisaGuias()
{
    const auto validando = m_caixas.suspende();
    QString chave;
    // Slots are read by the position of the field in campos: 1 is the number, 2 the client. A slot
    // left unfilled reads as empty text and empties its box.
    QVariantList retorno(11);
    // Numero and Cliente are offered; the name is listed only.
    const QList<QStringList> campos{{},
                                    {QStringLiteral("Numero"), QStringLiteral("Número")},
                                    {QStringLiteral("Cliente"), QStringLiteral("Cliente")},
                                    {QStringLiteral("Descricao"), QString()}};
    PesquisaTabelas::instance().Diversos(chave, QStringLiteral("Numero"), MovGeneros::kPesquisaColunas,
                                         QStringLiteral("MovGeneros"), MovGeneros::kPesquisaSelect, QString(),
                                         MovGeneros::kPesquisaOrdem, campos, retorno, Orbo::connPrincipal());
    // The number goes in first: its change clears the client, so the reverse order would lose the
    // client just chosen.
    txtGuia->setText(retorno.value(1).toString().trimmed());
    txtCliente->setText(retorno.value(2).toString().trimmed());
    txtCliente_Validate();
    txtCliente->setFocus();
}

void frmMovGeneros::cmdProximo_Click()
{
    if (!ConcluiCaixaActiva(cmdProximo))
        return;
    const auto validando = m_caixas.suspende();
    // The number is shown, not reserved. Another workstation may store it first, which
    // MovProGeneros::Grava settles by renumbering.
    txtGuia->setText(MovGeneros::ProximoNumero());
    txtGuia->setFocus();
}

void frmMovGeneros::cmdAbrirDoc_Click()
{
    if (!ConcluiCaixaActiva(cmdAbrirDoc))
        return;
    const auto validando = m_caixas.suspende();
    // The checks run in the order number, stored guide, client, date. A stored guide brings its
    // own client and date, so it is looked up before those boxes are required.
    if (txtGuia->text().trimmed().isEmpty()) {
        txtGuia->setFocus();
        return;
    }
    // A number stored meanwhile opens as the stored guide.
    if (const std::optional<MovGeneros::Cabecalho> guia = MovGeneros::Le(txtGuia->text())) {
        AbreGuia(guia->Numero, guia->Cliente, guia->Data);
        return;
    }
    if (txtCliente->text().trimmed().isEmpty()) {
        txtCliente->setFocus();
        return;
    }
    if (edatDataEmissao->Conteudo().trimmed().isEmpty()) {
        edatDataEmissao->Text1->setFocus();
        return;
    }
    ListView::clearRows(lvwLista);
    // The lines frame must be enabled before cmdAdicionar, which lies in it, can take the focus.
    Frames(false);
    // Nothing is in the database yet; this tells the first save that a header found under the
    // number belongs to someone else.
    m_guiaNova = true;
    cmdAdicionar->setFocus();
}

void frmMovGeneros::CarregaLinhas()
{
    // Emptied before the read, so a failed read leaves an empty list and not the rows of another
    // guide.
    ListView::clearRows(lvwLista);
    const std::optional<QList<MovGeneros::Linha>> linhas = MovGeneros::Linhas(txtGuia->text());
    if (!linhas || linhas->isEmpty())
        return;
    Frames(false);
    for (const MovGeneros::Linha &linha : *linhas) {
        QTreeWidgetItem *item = ListView::addRow(lvwLista, linha.value(0));
        // Starts at 1 because addRow has already placed value 0, the hidden row number.
        for (int coluna = 1; coluna < linha.size(); ++coluna)
            item->setText(coluna, linha.at(coluna));
    }
}

void frmMovGeneros::cmdAdicionar_Click()
{
    if (!ConcluiCaixaActiva(cmdAdicionar))
        return;
    // Kept before the dialog runs: the message names the number asked for, which MostraNumero
    // replaces in the box.
    const QString pedido = txtGuia->text();
    MovProGeneros::Gravacao gravacao;
    {
        // The dialog lives in this block alone; its result is copied out before it is destroyed.
        frmMovProGeneros dialogo(Guia(), m_guiaNova);
        Dialogs::exec(dialogo);
        gravacao = dialogo.Gravacao();
    }
    if (gravacao.Gravada) {
        // The header now exists and is the guide's own. Left true, a second line for "00000057"
        // would find that header, take it for a clash and go to a new number.
        m_guiaNova = false;
        if (gravacao.Renumerada) {
            // Comes before CarregaLinhas, which would otherwise read the lines of the number asked
            // for.
            MostraNumero(gravacao.Numero);
            Dialogs::message(MessageIcon::Information, MovProGeneros::AvisoRenumerada(pedido, gravacao.Numero));
        }
    }
    CarregaLinhas();
}

void frmMovGeneros::cmdEliminar_Click()
{
    if (!ConcluiCaixaActiva(cmdEliminar) || lvwLista->topLevelItemCount() == 0)
        return;
    Session &sessao = Session::instance();
    sessao.intRespostaAlert =
        EDiv::instance().Alert(QStringLiteral("Confirma a Eliminação?"), {QStringLiteral("Não"), QStringLiteral("Sim")});
    // Answers count from 1 in the order of the list: 1 is "Não", 2 is "Sim". Any other result also
    // leaves the line alone.
    if (sessao.intRespostaAlert != 2)
        return;
    // With no current row, the first row of the list as sorted is taken.
    QTreeWidgetItem *linha = lvwLista->currentItem() ? lvwLista->currentItem() : lvwLista->topLevelItem(0);
    ErrorInfo erro;
    // Column 0 holds the hidden row number. Whatever the outcome, the list is read again after the
    // switch.
    switch (MovGeneros::EliminaLinha(txtGuia->text(), linha->text(0).toLongLong(), &erro)) {
    case MovGeneros::Eliminacao::Falhou:
        PesquisaTabelas::instance().Erros(erro, windowTitle(), QStringLiteral("Eliminar"));
        break;
    case MovGeneros::Eliminacao::GuiaEliminada:
        // The next line stores the guide again, as a new one.
        m_guiaNova = true;
        break;
    case MovGeneros::Eliminacao::LinhaEliminada:
        break;
    }
    CarregaLinhas();
}

void frmMovGeneros::cmdImprimir_Click()
{
    if (!ConcluiCaixaActiva(cmdImprimir) || lvwLista->topLevelItemCount() == 0)
        return;
    // The closing dialog receives the guide as the boxes show it, and the list is not reloaded
    // afterwards.
    frmMovGenerosFecha fecho(Guia());
    Dialogs::exec(fecho);
}

void frmMovGeneros::cmdSairProc_Click()
{
    if (!ConcluiCaixaActiva(cmdSairProc))
        return;
    // Held to the end, so the number put in the box and the focus moves do not start a lookup that
    // would open a guide again.
    const auto validando = m_caixas.suspende();
    ListView::clearRows(lvwLista);
    // Needed before the final setFocus, since txtGuia is in the header frame and a disabled box
    // cannot take the focus.
    Frames(true);
    // With no guide open the flag goes back to false; cmdAbrirDoc_Click sets it again for the next
    // new one.
    m_guiaNova = false;
    txtCliente->clear();
    edatDataEmissao->setConteudo(DateText::toScreen(Clock::today()));
    txtGuia->setText(MovGeneros::ProximoNumero());
    lblCliente->clear();
    txtGuia->setFocus();
}

void frmMovGeneros::cmdFechar_Click()
{
    LoadedForms::unload(this);
}

} // namespace wk
