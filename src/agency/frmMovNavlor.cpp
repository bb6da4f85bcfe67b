/*
 * Enters, shows, prints and closes agency documents, with the form's own boxes holding the state
 * of the current document. Chave and DadosGerais read those boxes at each call, so the header must
 * be in them before CarregaLinhas looks for the lines. Leaving the shipowner or ship box leads to
 * cmdCarregarDoc_Click, which picks a document and sets the mode of the form. Limpa undoes either
 * locked mode. Handlers that open lookups or questions suspend m_caixas, because the focus they
 * move would otherwise set off the leaving rules again.
 */
#include "agency/frmMovNavlor.h"

#include "agency/AgencyChildForm.h"
#include "common/ControlosTwips.h"
#include "agency/EliminacaoDocumentoAgencia.h"
#include "agency/Generos.h"
#include "agency/ImpressaoDocumentoAgencia.h"
#include "agency/frmMovNavlorFecha.h"
#include "agency/frmMovNavlorLanc.h"
#include "common/EDatas.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "startup/MainMod.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace wk {

const QString frmMovNavlor::kNome = QStringLiteral("frmMovNavlor");
const QString frmMovNavlor::kCaption = QStringLiteral("Entrada Movimentos Agência Marítima");
const QString frmMovNavlor::kSemTipo = QStringLiteral("Não tem o tipo de Movimento definido nas Configuração!");

namespace {

// The first column has width 0 but carries the record number, which cmdAlterar_Click and
// cmdEliminar_Click read back from text(0). The order must match the indexes 0 to 4 that
// CarregaLinhas fills.
const QString kColunasLista = QStringLiteral("Num.Registo,0/Item,800/Descrição,4000/Despesa,1600,D/Receita,1600,D/");

// Takes the last four characters, so it relies on the date text ending in the year: "15-03-2024"
// gives "2024". An empty date gives an empty year.
QString ano(const EDatas *date)
{
    const QString conteudo = date->Conteudo().trimmed();
    return conteudo.isEmpty() ? QString() : conteudo.right(4);
}

// Dereferences the pointer without a test, so the main connection must exist before a handler that
// reads or writes data runs.
Connection &ligacao()
{
    return *Orbo::connPrincipal();
}

} // namespace

// Builds, places and wires the controls only. The list columns and the document type wait for
// Form_Load, which runs at the first show.
frmMovNavlor::frmMovNavlor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(kNome);
    setWindowTitle(kCaption);
    AgencyChildForm::LetraDesenhada(*this);

    fraGeral = new QGroupBox(this);
    fraGeral->setObjectName(QStringLiteral("fraGeral"));
    ControlosTwips::coloca(fraGeral, 60, 0, 9555, 2955);
    // Whatever has this frame as parent is disabled along with it, which is how view mode locks
    // the whole header at once. The list, the totals and the bottom buttons belong to the form
    // itself and stay usable.
    QWidget *f = fraGeral;

    ControlosTwips::rotulo(f, QStringLiteral("Armador"), 120, 270, 1000, Qt::PlainText);
    txtCliente = ControlosTwips::caixa(f, "txtCliente", 50, 1200, 240, 1335, 285);
    cmdCliente = ControlosTwips::procura(f, "cmdCliente", QStringLiteral("..."), 2550, 240, 255, 285);
    lblCliente = ControlosTwips::descricao(f, "lblCliente", 2850, 240, 3675, 285, QFrame::Box | QFrame::Plain);
    ControlosTwips::rotulo(f, QStringLiteral("Data"), 6660, 270, 600, Qt::PlainText);
    edatData = ControlosTwips::caixaData(f, "edatData", 7320, 240, 1455, 285);
    // Disabled on its own account, like the number and type boxes below, so enabling the frame
    // again in Limpa does not open it for typing. These three are filled by code and go into the
    // document key.
    edatData->setEnabled(false);

    ControlosTwips::rotulo(f, QStringLiteral("Navio"), 120, 630, 1000, Qt::PlainText);
    txtNavio = ControlosTwips::caixa(f, "txtNavio", 50, 1200, 600, 1335, 285);
    cmdNavio = ControlosTwips::procura(f, "cmdNavio", QStringLiteral("..."), 2550, 600, 255, 285);
    lblNavio = ControlosTwips::descricao(f, "lblNavio", 2850, 600, 3675, 285, QFrame::Box | QFrame::Plain);
    ControlosTwips::rotulo(f, QStringLiteral("Número"), 6660, 630, 660, Qt::PlainText);
    txtNumero = ControlosTwips::caixa(f, "txtNumero", 8, 7320, 600, 1095, 285);
    txtNumero->setEnabled(false);

    ControlosTwips::rotulo(f, QStringLiteral("Câmbio"), 120, 990, 1000, Qt::PlainText);
    txtCambio = ControlosTwips::caixa(f, "txtCambio", 1, 1200, 960, 375, 285);
    cmdCambio = ControlosTwips::procura(f, "cmdCambio", QStringLiteral("..."), 1590, 960, 255, 285);
    lblDescCambio = ControlosTwips::descricao(f, "lblDescCambio", 1890, 960, 1215, 285, QFrame::Box | QFrame::Plain);
    ControlosTwips::rotulo(f, QStringLiteral("Tipo Mov."), 3240, 990, 840, Qt::PlainText);
    txtTipo = ControlosTwips::caixa(f, "txtTipo", 50, 4080, 960, 615, 285);
    txtTipo->setEnabled(false);
    lblTipo = ControlosTwips::descricao(f, "lblTipo", 4740, 960, 4035, 285, QFrame::Box | QFrame::Plain);

    ControlosTwips::rotulo(f, QStringLiteral("ARRIVAL"), 120, 1470, 1000, Qt::PlainText);
    edatArrival = ControlosTwips::caixaData(f, "edatArrival", 1200, 1440, 1455, 285);
    ControlosTwips::rotulo(f, QStringLiteral("Hora"), 2760, 1470, 480, Qt::PlainText);
    txtHoraArrival = ControlosTwips::caixa(f, "txtHoraArrival", 5, 3240, 1440, 615, 285);
    txtHoraArrival->setAlignment(Qt::AlignCenter);
    ControlosTwips::rotulo(f, QStringLiteral("SAILING"), 4320, 1470, 900, Qt::PlainText);
    edatSaling = ControlosTwips::caixaData(f, "edatSaling", 5220, 1440, 1455, 285);
    ControlosTwips::rotulo(f, QStringLiteral("Hora"), 6780, 1470, 480, Qt::PlainText);
    txtHoraSaling = ControlosTwips::caixa(f, "txtHoraSaling", 5, 7260, 1440, 615, 285);
    txtHoraSaling->setAlignment(Qt::AlignCenter);

    // The port's and the advance's captions run their arrows up to the
    // boxes, which stand far enough right for the whole of the port's.
    ControlosTwips::rotulo(f, QStringLiteral("============>> CALLING PORT <<============"), 120, 1950, 4020, Qt::PlainText);
    txtCallingPort = ControlosTwips::caixa(f, "txtCallingPort", 30, 4200, 1920, 3315, 285);

    ControlosTwips::rotulo(f, QStringLiteral("Adiantamento ==================>>"), 120, 2430, 4020, Qt::PlainText);
    evalAdiantamento = ControlosTwips::montante(f, "evalAdiantamento", 4200, 2400, 1815, 285, false);
    cmdPesquisarAdiantamento = ControlosTwips::procura(f, "cmdPesquisarAdiantamento", QStringLiteral("&V"), 6060, 2400, 255, 285);
    cmdPesquisarAdiantamento->setToolTip(QStringLiteral("Pesquisar o Adiantamento do Cliente"));
    cmdActualizar = ControlosTwips::botao(f, "cmdActualizar", QStringLiteral("Actuali&zar Dados Gerais"), true, false);
    ControlosTwips::coloca(cmdActualizar, 6540, 2355, 2235, 375);
    cmdCarregarDoc = ControlosTwips::procura(f, "cmdCarregarDoc", QStringLiteral("..."), 8880, 2400, 255, 285);
    cmdCarregarDoc->setVisible(false);

    lvwLista = new QTreeWidget(this);
    lvwLista->setObjectName(QStringLiteral("lvwLista"));
    lvwLista->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(lvwLista, 60, 3060, 9555, 2775);

    // The totals' boxes are narrow enough for the balance's caption to show
    // its arrow whole.
    ControlosTwips::rotulo(this, QStringLiteral("Despesas"), 120, 5970, 840, Qt::PlainText);
    evalDespesas = ControlosTwips::montante(this, "evalDespesas", 960, 5940, 1590, 285, true);
    ControlosTwips::rotulo(this, QStringLiteral("Receitas"), 2700, 5970, 840, Qt::PlainText);
    evalReceitas = ControlosTwips::montante(this, "evalReceitas", 3540, 5940, 1590, 285, true);
    ControlosTwips::rotulo(this, QStringLiteral("Saldo  ====================>>"), 5280, 5970, 2640, Qt::PlainText);
    evalSaldo = ControlosTwips::montante(this, "evalSaldo", 7980, 5940, 1590, 285, true);

    // The lambda moves this left edge on after each button: 1530 wide plus a gap of 75 makes 1605.
    // The sixth button starts at 60 + 5 * 1605 = 8085 and ends at 9615, level with the right edge
    // of the list.
    int esquerda = 60;
    const auto seguinte = [&esquerda](QWidget *pai, const char *nome, const QString &texto) {
        QPushButton *b = ControlosTwips::botao(pai, nome, texto, true, false);
        ControlosTwips::coloca(b, esquerda, 6420, 1530, 375);
        esquerda += 1605;
        return b;
    };
    cmdAdicionar = seguinte(this, "cmdAdicionar", QStringLiteral("&Adicionar"));
    cmdAlterar = seguinte(this, "cmdAlterar", QStringLiteral("A&lterar"));
    cmdEliminar = seguinte(this, "cmdEliminar", QStringLiteral("&Eliminar"));
    cmdImprimir = seguinte(this, "cmdImprimir", QStringLiteral("&Imprimir"));
    cmdSairProc = seguinte(this, "cmdSairProc", QStringLiteral("&Sair Processo"));
    cmdFechar = seguinte(this, "cmdFechar", QStringLiteral("&Fechar"));

    setFixedSize(Twips::toPixels(9675), Twips::toPixels(6900));

    QWidget *ordem[] = {txtCliente,     txtNavio,         txtCambio,   edatArrival,  txtHoraArrival,
                        edatSaling,     txtHoraSaling,    txtCallingPort, evalAdiantamento, cmdActualizar,
                        lvwLista,       cmdAdicionar,     cmdAlterar,  cmdEliminar,  cmdImprimir,
                        cmdSairProc,    cmdFechar};
    // Each call links one pair of neighbours, so the loop starts at 1 and a new control only needs
    // its place in the array.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // These rules run when the focus leaves a box, not when code calls setText. Code that fills a
    // box and needs the rule's effect must call the handler itself, as CarregaDocumento does for
    // the currency.
    m_caixas.vigia(txtCliente, [this] { txtCliente_Validate(); });
    m_caixas.vigia(txtNavio, [this] { txtNavio_LostFocus(); });
    m_caixas.vigia(txtCambio, [this] { txtCambio_LostFocus(); });
    m_caixas.vigia(txtHoraArrival, [this] { txtHoraArrival_Validate(); });
    m_caixas.vigia(txtHoraSaling, [this] { txtHoraSaling_Validate(); });
    m_caixas.vigia(txtNumero, [this] { txtNumero_LostFocus(); });

    connect(cmdCliente, &QPushButton::clicked, this, &frmMovNavlor::cmdCliente_Click);
    connect(cmdNavio, &QPushButton::clicked, this, &frmMovNavlor::cmdNavio_Click);
    connect(cmdCambio, &QPushButton::clicked, this, &frmMovNavlor::cmdCambio_Click);
    connect(cmdCarregarDoc, &QPushButton::clicked, this, &frmMovNavlor::cmdCarregarDoc_Click);
    connect(cmdPesquisarAdiantamento, &QPushButton::clicked, this, &frmMovNavlor::cmdPesquisarAdiantamento_Click);
    connect(cmdActualizar, &QPushButton::clicked, this, &frmMovNavlor::cmdActualizar_Click);
    connect(cmdAdicionar, &QPushButton::clicked, this, &frmMovNavlor::cmdAdicionar_Click);
    connect(cmdAlterar, &QPushButton::clicked, this, &frmMovNavlor::cmdAlterar_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &frmMovNavlor::cmdEliminar_Click);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmMovNavlor::cmdImprimir_Click);
    connect(cmdSairProc, &QPushButton::clicked, this, &frmMovNavlor::cmdSairProc_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmMovNavlor::cmdFechar_Click);
    new KeyPreview(this);
}

void frmMovNavlor::Form_Load()
{
    Session &sessao = Session::instance();
    if (sessao.blnCriandoAcessos)
        return;
    // Set after the access-rights test, so a show during registration leaves the form still to be
    // loaded later. It is also set before processEvents and the message box, so that another show
    // event meanwhile cannot start the load twice.
    m_carregado = true;
    AgencyChildForm::Coloca(*this);

    Orbo::Cria_lvwLISTA(lvwLista, kColunasLista);
    // Rows are ordered by the zero-width record number column, not by one the user sees.
    ListView::setSortColumn(lvwLista, 0, Qt::AscendingOrder);
    ListView::setSorted(lvwLista, true);

    txtTipo->setText(MainMod::SelectCampo_str(QStringLiteral("NavlorConfig"), QStringLiteral("TipoMovGestao"),
                                              QString(), QString()));
    QApplication::processEvents();
    // The type is part of every document key, so without one the form unloads here instead of
    // going on to the description lookup.
    if (txtTipo->text().trimmed().isEmpty()) {
        Dialogs::message(MessageIcon::Critical, kSemTipo);
        LoadedForms::unload(this);
        return;
    }
    lblTipo->setText(MainMod::SelectCampo_str(QStringLiteral("TabTipoMov"), QStringLiteral("Descricao"),
                                              QStringLiteral("Codigo"), txtTipo->text()));
}

// Show events come at every show, so m_carregado limits the load to one run. While rights are
// being registered Form_Load returns early with the flag unset, and the next show tries again.
void frmMovNavlor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_carregado)
        Form_Load();
}

DocumentoAgencia::Chave frmMovNavlor::Chave() const
{
    // The values go in by position: type, shipowner, ship, number, year. All are text, so a change
    // in the order of the struct's fields would mix them up without a compile error.
    return {txtTipo->text(), txtCliente->text(), txtNavio->text(), txtNumero->text(), ano(edatData)};
}

DocumentoAgencia::DadosGerais frmMovNavlor::DadosGerais() const
{
    // Also filled by position. PData turns the date boxes into the form that is stored, and
    // CarregaDocumento goes the other way with GData, so the two must stay a pair.
    return {txtCambio->text(),
            EDiv::PData(edatArrival->Conteudo()),
            txtHoraArrival->text(),
            EDiv::PData(edatSaling->Conteudo()),
            txtHoraSaling->text(),
            txtCallingPort->text(),
            evalAdiantamento->valor()};
}

// The type is left alone because it comes from the configuration at load time, and the next
// document needs it in its key.
void frmMovNavlor::Limpa()
{
    for (QLineEdit *box : {txtCliente, txtNavio, txtCambio})
        box->clear();
    lblCliente->clear();
    lblNavio->clear();
    lblDescCambio->clear();
    edatData->setConteudo(QString());
    txtNumero->clear();
    edatArrival->setConteudo(QString());
    txtHoraArrival->clear();
    edatSaling->setConteudo(QString());
    txtHoraSaling->clear();
    txtCallingPort->clear();
    for (Valor *amount : {evalDespesas, evalReceitas, evalSaldo, evalAdiantamento})
        amount->setValor(Money());
    ListView::clearRows(lvwLista);
    // Covers the controls locked in work mode and the frame locked in view mode, so the same call
    // leaves either one.
    for (QWidget *w : {static_cast<QWidget *>(txtCliente), static_cast<QWidget *>(cmdCliente),
                       static_cast<QWidget *>(txtNavio), static_cast<QWidget *>(cmdNavio),
                       static_cast<QWidget *>(fraGeral)})
        w->setEnabled(true);
    cmdAdicionar->setVisible(true);
    cmdAlterar->setVisible(true);
    QApplication::processEvents();
    // Moving the focus counts as leaving the box that had it, and its rule would then run against
    // fields just emptied.
    const auto semRegras = m_caixas.suspende();
    txtCliente->setFocus();
}

void frmMovNavlor::CarregaLinhas()
{
    Money despesas, receitas;
    // Totals and list are emptied before the read, so a failed read or a document without lines
    // shows zeros and not the figures of the previous document.
    evalDespesas->setValor(despesas);
    evalReceitas->setValor(receitas);
    evalSaldo->setValor(Money());
    ListView::clearRows(lvwLista);

    const auto linhas = DocumentoAgencia::Linhas(ligacao(), Chave());
    if (!linhas)
        return;
    const int decimais = int(Session::instance().lngCasasDecimais);
    // The comma and dot must be the same ones cmdAlterar_Click gives to TextoParaNumero, since it
    // turns these cells back into amounts. What the change dialog receives is therefore the amount
    // as displayed, with the session's number of decimals.
    const auto texto = [decimais](Money amount) {
        return EDiv::FDNum(amount, int(decimais), 1, 3, QStringLiteral(","), QStringLiteral(".")).trimmed();
    };
    for (const DocumentoAgencia::Linha &linha : *linhas) {
        QTreeWidgetItem *row = ListView::addRow(lvwLista, QString::number(linha.NumRegisto));
        row->setText(1, linha.Codigo);
        row->setText(2, linha.Descricao);
        row->setText(3, texto(linha.Despesa));
        row->setText(4, texto(linha.Receita));
        // Running sums, written to the boxes after each line. Expenses of 100 and 30 with one
        // revenue of 200 end as 130, 200 and a balance of 70; the balance is negative when
        // expenses exceed revenue.
        despesas = despesas + linha.Despesa;
        receitas = receitas + linha.Receita;
        evalDespesas->setValor(despesas);
        evalReceitas->setValor(receitas);
        evalSaldo->setValor(receitas - despesas);
    }
}

// Leaves the shipowner and ship boxes as they are, because the document was looked up by them.
// Lines are not loaded here, so callers follow with CarregaLinhas.
void frmMovNavlor::CarregaDocumento(const DocumentoAgencia::Cabecalho &documento)
{
    edatData->setConteudo(EDiv::GData(documento.Data));
    txtTipo->setText(documento.Tipo);
    txtNumero->setText(documento.Numero);
    txtCambio->setText(documento.Dados.Cambio);
    // setText does not set off the leaving rule, so it is called directly to bring in the
    // currency's description and the rate kept in curCambioValor.
    txtCambio_LostFocus();
    edatArrival->setConteudo(EDiv::GData(documento.Dados.DataArrival));
    txtHoraArrival->setText(documento.Dados.HoraArrival);
    edatSaling->setConteudo(EDiv::GData(documento.Dados.DataSaling));
    txtHoraSaling->setText(documento.Dados.HoraSaling);
    txtCallingPort->setText(documento.Dados.CallingPort);
    evalAdiantamento->setValor(documento.Dados.Adiantamento);
}

// The inner scope ends the suspension before the document choice starts, and cmdCarregarDoc_Click
// then takes its own.
void frmMovNavlor::txtCliente_Validate()
{
    {
        const auto validando = m_caixas.suspende();
        bool browse = false;
        PesquisaTabelas::instance().Clientes(txtCliente, lblCliente, browse);
    }
    cmdCarregarDoc_Click();
}

// Only fills the box and its description; the document choice is started from txtCliente_Validate.
void frmMovNavlor::cmdCliente_Click()
{
    const auto validando = m_caixas.suspende();
    bool browse = true;
    PesquisaTabelas::instance().Clientes(txtCliente, lblCliente, browse);
}

// Follows the same steps as the shipowner box. The document choice returns at once while either
// box is blank, so the user can fill the two in either order.
void frmMovNavlor::txtNavio_LostFocus()
{
    {
        const auto validando = m_caixas.suspende();
        PesquisaTabelas::instance().Navios_AgenciaMaritima(txtNavio, lblNavio, false);
    }
    cmdCarregarDoc_Click();
}

void frmMovNavlor::cmdNavio_Click()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Navios_AgenciaMaritima(txtNavio, lblNavio, true);
}

void frmMovNavlor::txtCambio_LostFocus()
{
    {
        const auto validando = m_caixas.suspende();
        PesquisaTabelas::instance().Cambios(txtCambio, lblDescCambio, false);
    }
    // Read after the lookup, which is handed the box itself, so the rate belongs to the code the
    // box holds in the end. Printing passes this value on.
    curCambioValor = DocumentoAgencia::TaxaCambio(ligacao(), txtCambio->text());
}

void frmMovNavlor::cmdCambio_Click()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Cambios(txtCambio, lblDescCambio, true);
}

void frmMovNavlor::txtHoraArrival_Validate()
{
    QString hora = txtHoraArrival->text();
    txtHoraArrival->setText(Generos::AcertaHora(hora));
}

void frmMovNavlor::txtHoraSaling_Validate()
{
    QString hora = txtHoraSaling->text();
    txtHoraSaling->setText(Generos::AcertaHora(hora));
}

// A blank number stays blank, because an empty number is what marks a document as open in
// cmdCarregarDoc_Click.
void frmMovNavlor::txtNumero_LostFocus()
{
    if (!txtNumero->text().trimmed().isEmpty())
        txtNumero->setText(EDiv::Zerar(txtNumero->text(), 8));
}

void frmMovNavlor::cmdCarregarDoc_Click()
{
    // isEnabled is also false when the frame around the box is disabled, so this one test covers
    // work mode and view mode. A document already on screen is thus not replaced when a box is
    // left.
    if (txtCliente->text().trimmed().isEmpty() || txtNavio->text().trimmed().isEmpty() || !txtCliente->isEnabled())
        return;
    // The question and the search window take the focus from the box being left, which could
    // otherwise start this choice again inside itself.
    const auto validando = m_caixas.suspende();
    Session &sessao = Session::instance();
    sessao.intRespostaAlert = 0;

    const auto documentos =
        DocumentoAgencia::Documentos(ligacao(), txtTipo->text(), txtCliente->text(), txtNavio->text());
    // With a failed read or no documents there is nothing to choose, and the boxes stay free for a
    // new document.
    if (!documentos || documentos->isEmpty())
        return;

    bool visualizar = false;
    const DocumentoAgencia::Cabecalho primeiro = documentos->first();
    // Only the first document is tested, so the offer to resume work depends on Documentos listing
    // an open one ahead of the closed ones.
    if (primeiro.Numero.trimmed().isEmpty()) {
        sessao.intRespostaAlert = EDiv::instance().Alert(
            QStringLiteral("Documento em Aberto"),
            {QStringLiteral("Trabalhar Documento"), QStringLiteral("Ver Outros Documentos")});
        // The answer is the position of the chosen option, counted from 1. Here 1 resumes the open
        // document, 2 goes on to the search window, and other values leave the form as it was.
        if (sessao.intRespostaAlert == 1) {
            CarregaDocumento(primeiro);
            CarregaLinhas();
            // Shipowner and ship are part of the key, so changing them now would point the loaded
            // lines and later edits at another document.
            for (QWidget *w : {static_cast<QWidget *>(txtCliente), static_cast<QWidget *>(cmdCliente),
                               static_cast<QWidget *>(txtNavio), static_cast<QWidget *>(cmdNavio)})
                w->setEnabled(false);
            return;
        }
        if (sessao.intRespostaAlert != 2)
            return;
        visualizar = true;
    } else {
        sessao.intRespostaAlert = EDiv::instance().Alert(
            QStringLiteral("Opção"), {QStringLiteral("Visualizar Documentos"), QStringLiteral("Abrir Novo Documento")});
        // Only answer 1 opens the search window; opening a new document skips it.
        visualizar = sessao.intRespostaAlert == 1;
    }

    if (visualizar) {
        QString chave;
        QVariantList retorno(11);
        // Entry 0 is an empty slot, so the named fields start at 1. That matches the indexes read
        // from retorno below: 2 is Data and 4 is Numero.
        const QList<QStringList> campos{{},
                                        {QStringLiteral("Navio"), QStringLiteral("Navio")},
                                        {QStringLiteral("Data"), QStringLiteral("Data")},
                                        {QStringLiteral("Tipo"), QStringLiteral("Tipo")},
                                        {QStringLiteral("Numero"), QStringLiteral("Número")},
                                        {QStringLiteral("Adiantamento"), QStringLiteral("Adiantamento")},
                                        {QStringLiteral("Valor"), QStringLiteral("Valor")}};
        PesquisaTabelas::instance().Diversos(chave, QString(), DocumentoAgencia::kFechadosColunas,
                                             QStringLiteral("NavlorMov"), DocumentoAgencia::kFechadosSelect,
                                             DocumentoAgencia::kFechadosCondicao, DocumentoAgencia::kFechadosOrdem,
                                             campos, retorno, {}, QString(), {txtCliente->text(), txtNavio->text()});
        edatData->setConteudo(retorno.value(2).toString().trimmed());
        txtNumero->setText(retorno.value(4).toString().trimmed());
        // An empty date means no row was picked, so view mode is entered only for an actual
        // choice. Add and change are hidden as well, since they stand outside the frame and
        // disabling it does not reach them.
        if (!edatData->Conteudo().isEmpty()) {
            fraGeral->setEnabled(false);
            cmdAdicionar->setVisible(false);
            cmdAlterar->setVisible(false);
            cmdSairProc->setFocus();
        }
    }

    const auto documento =
        DocumentoAgencia::PorData(ligacao(), txtTipo->text(), EDiv::PData(edatData->Conteudo()), txtNumero->text(),
                                  txtCliente->text(), txtNavio->text());
    // When nothing is found the header and lines are left as they are, and the first line added
    // can start a new document.
    if (!documento)
        return;
    // The header goes first because CarregaLinhas builds its key from the number and date boxes
    // filled here.
    CarregaDocumento(*documento);
    CarregaLinhas();
    cmdSairProc->setFocus();
}

// Lists the client's documents of the configured advance type and copies the total of the picked
// one into the box. Only the box changes; DadosGerais picks the amount up from there.
void frmMovNavlor::cmdPesquisarAdiantamento_Click()
{
    const QString tipo = MainMod::SelectCampo_str(QStringLiteral("NavlorConfig"), QStringLiteral("TipoMovAdianta"),
                                                  QString(), QString());
    QString chave;
    QVariantList retorno(11);
    // The list's fields, none offered for searching.
    const QList<QStringList> campos{{},
                                    {QStringLiteral("Data"), QString()},
                                    {QStringLiteral("Numero"), QString()},
                                    {QStringLiteral("TotalDoc"), QString()}};
    PesquisaTabelas::instance().Diversos(chave, QString(), DocumentoAgencia::kAdiantamentosColunas,
                                         QStringLiteral("MovCliente"), DocumentoAgencia::kAdiantamentosSelect,
                                         DocumentoAgencia::kAdiantamentosCondicao, DocumentoAgencia::kAdiantamentosOrdem,
                                         campos, retorno, {}, QString(), {txtCliente->text(), tipo});
    // Index 3 is TotalDoc, the third named entry after the empty slot 0. It arrives as text and is
    // converted before it becomes Money.
    const double valor =
        MainMod::TextoParaNumero(retorno.value(3).toString(), QStringLiteral(","), QStringLiteral("."));
    evalAdiantamento->setValor(Money::fromDouble(valor));
}

void frmMovNavlor::cmdActualizar_Click()
{
    // Chave says which document and DadosGerais gives its new values, both read from the boxes at
    // this moment.
    DocumentoAgencia::ActualizaDadosGerais(ligacao(), Chave(), DadosGerais(),
                                           Session::instance().strCodigoUtilizador);
    QApplication::processEvents();
    lvwLista->setFocus();
}

// Does nothing unless shipowner, ship and type are filled, since the new line's document is keyed
// by them.
void frmMovNavlor::cmdAdicionar_Click()
{
    if (txtCliente->text().trimmed().isEmpty() || txtNavio->text().trimmed().isEmpty()
        || txtTipo->text().trimmed().isEmpty())
        return;
    {
        frmMovNavlorLanc dialogo(*this);
        // "N" marks a new line and cmdAlterar_Click sends "A" for a change, so the same dialog
        // serves both.
        dialogo.lblControlo->setText(QStringLiteral("N"));
        Dialogs::exec(dialogo);
    }
    // Runs however the dialog was closed, so the list and totals follow what is stored and not the
    // dialog's result.
    CarregaLinhas();
    QApplication::processEvents();
    lvwLista->setFocus();
}

void frmMovNavlor::cmdAlterar_Click()
{
    if (lvwLista->topLevelItemCount() == 0)
        return;
    // Without a current row the first one is changed; the test above ensures that it exists.
    QTreeWidgetItem *linha = lvwLista->currentItem() ? lvwLista->currentItem() : lvwLista->topLevelItem(0);
    {
        frmMovNavlorLanc dialogo(*this);
        dialogo.txtNumRegisto->setText(linha->text(0));
        dialogo.txtItem->setText(linha->text(1));
        dialogo.txtItemDesc->setText(linha->text(2));
        const auto item = DocumentoAgencia::LeItem(ligacao(), linha->text(1).trimmed());
        // The description can be edited only when the item's Altera is 1; a value of 0, for
        // instance, locks it. An item that is not found leaves it editable.
        if (item && item->Altera != 1)
            dialogo.txtItemDesc->setEnabled(false);
        const auto montante = [](const QString &texto) {
            return Money::fromDouble(MainMod::TextoParaNumero(texto, QStringLiteral(","), QStringLiteral(".")));
        };
        dialogo.evalDespesas->setValor(montante(linha->text(3)));
        dialogo.evalReceitas->setValor(montante(linha->text(4)));
        // A change keeps the line's item code, and the record number set above says which line it
        // is.
        dialogo.txtItem->setEnabled(false);
        dialogo.lblControlo->setText(QStringLiteral("A"));
        Dialogs::exec(dialogo);
    }
    CarregaLinhas();
    QApplication::processEvents();
    lvwLista->setFocus();
}

void frmMovNavlor::cmdEliminar_Click()
{
    EliminacaoDocumentoAgencia::Documento documento;
    documento.Tipo = txtTipo->text();
    documento.Numero = txtNumero->text();
    documento.Data = edatData->Conteudo();
    documento.Cliente = txtCliente->text();
    documento.Navio = txtNavio->text();
    // View mode is the only one that disables the frame, so a disabled frame stands for a closed
    // document.
    documento.Fechado = !fraGeral->isEnabled();
    documento.Linhas = lvwLista->topLevelItemCount();
    // With no current row, LinhaSeleccionada keeps the default of its struct.
    if (QTreeWidgetItem *linha = lvwLista->currentItem())
        documento.LinhaSeleccionada = linha->text(0).toLongLong();
    switch (EliminacaoDocumentoAgencia::Elimina(documento)) {
    case EliminacaoDocumentoAgencia::Resultado::DocumentoVazio:
        Limpa();
        // An emptied form still goes through the reload below, and results not listed here leave
        // the screen untouched.
        [[fallthrough]];
    case EliminacaoDocumentoAgencia::Resultado::LinhaEliminada:
    case EliminacaoDocumentoAgencia::Resultado::DocumentoEliminado:
        QApplication::processEvents();
        CarregaLinhas();
        // isHidden reports an explicit hide, so it tells view mode apart even if the whole form is
        // not visible. After a deletion there, the form returns to free mode; in the other modes
        // only the lines are reloaded.
        if (cmdAdicionar->isHidden())
            Limpa();
        break;
    default:
        break;
    }
}

void frmMovNavlor::cmdImprimir_Click()
{
    // Takes the document as it stands on screen, including the revenue total from the last
    // CarregaLinhas and the rate from the last txtCambio_LostFocus.
    ImpressaoDocumentoAgencia::Documento documento;
    documento.Tipo = txtTipo->text();
    documento.Numero = txtNumero->text();
    documento.Data = edatData->Conteudo();
    documento.Cliente = txtCliente->text();
    documento.Navio = txtNavio->text();
    documento.Cambio = txtCambio->text();
    documento.Receitas = evalReceitas->valor();
    documento.CambioValor = curCambioValor;
    documento.Linhas = lvwLista->topLevelItemCount();
    ImpressaoDocumentoAgencia::Imprime(documento);
}

void frmMovNavlor::cmdSairProc_Click()
{
    Session &sessao = Session::instance();
    // The reset matters in view mode, where no question is asked: a 2 left over from choosing "Ver
    // Outros Documentos" would otherwise be taken as the order to close the document.
    sessao.intRespostaAlert = 0;
    if (lvwLista->topLevelItemCount() == 0) {
        Limpa();
        txtCliente->setFocus();
        return;
    }
    if (fraGeral->isEnabled())
        sessao.intRespostaAlert = EDiv::instance().Alert(
            QStringLiteral("Situação do Documento"),
            {QStringLiteral("Deixa em Aberto"), QStringLiteral("Encerrar o Documento")});
    // Only 2 goes on to the closing. Leaving the document open, dismissing the question or having
    // viewed a closed document just clears the form.
    if (sessao.intRespostaAlert != 2) {
        Limpa();
        return;
    }
    QString cliente = txtCliente->text();
    // A refusal returns without clearing, so the document stays on screen as it was.
    if (!Orbo::Controlo_Doc_Vencidos(cliente, txtTipo->text(), true))
        return;
    AbreEncerramento(txtCliente->text(), txtNavio->text(), txtTipo->text(), txtCambio->text(),
                     evalAdiantamento->valor(), evalReceitas->valor());
    Limpa();
}

void frmMovNavlor::AbreEncerramento(const QString &cliente, const QString &navio, const QString &tipo,
                                    const QString &cambio, Money adiantamento, Money receitas)
{
    // The struct holds its own copies of the values, so the Limpa that follows in
    // cmdSairProc_Click cannot empty them.
    frmMovNavlorFecha::Documento documento;
    documento.strCliente = cliente;
    documento.strNavio = navio;
    documento.strTipo = tipo;
    documento.strCambio = cambio;
    documento.curAdiantamento = adiantamento;
    documento.curReceitas = receitas;
    frmMovNavlorFecha::Mostra(documento);
}

void frmMovNavlor::cmdFechar_Click()
{
    LoadedForms::unload(this);
}

} // namespace wk
