/*
 * Runs a listing window from its filter boxes to the finished print. A derived listing creates the
 * filters it wants through the Cria methods; the first show fills in the default dates and year.
 * Leaving a code box looks the code up and describes it in the label beside it. Printing completes
 * the focused box, has the derived class read its rows, asks for screen or printer, and only then
 * replaces the printer object the rows are laid out on. Cab and Rodape work on that same object,
 * so they do nothing before the first print.
 */
#include "agency/JanelaListagem.h"

#include "agency/AgencyChildForm.h"
#include "common/ControlosTwips.h"
#include "agency/ListagemAgencia.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "platform/TitleBar.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/DateText.h"
#include "platform/Dialogs.h"
#include "print/cPrinter.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace wk {

namespace {

// Starting text of the description labels, and the text handed to the type and shipowner lookups;
// the ship lookup gets m_rotuloNavioVazio instead.
const QString kTodos = QStringLiteral("Todos");

// The filters' columns and sizes in twips.
constexpr int kRotulo = 120;
constexpr int kLarguraRotulo = 1095;
// The columns follow from one another: the box ends at 1320 + 735 = 2055, the square button runs
// from 2085 to 2400 and the description from 2460 to 6495. Widening one means moving those to its
// right.
constexpr int kCaixa = 1320;
constexpr int kLarguraCaixa = 735;
constexpr int kBotao = 2085;
constexpr int kDescricao = 2460;
constexpr int kLarguraDescricao = 4035;
constexpr int kAltura = 315;

QLabel *descricao(QWidget *pai, const char *nome, int top)
{
    QLabel *label = ControlosTwips::descricao(pai, nome, kDescricao, top, kLarguraDescricao, kAltura,
                                              QFrame::Panel | QFrame::Sunken);
    label->setText(kTodos);
    return label;
}

} // namespace

// Creates no filter itself. The pointers of filters a listing does not ask for stay null, which is
// why Form_Load tests them before use.
JanelaListagem::JanelaListagem(const QString &nome, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_rotuloNavioVazio(kTodos)
{
    setObjectName(nome);
    setWindowTitle(caption);
    AgencyChildForm::LetraDesenhada(*this);
}

// Defaulted here because the header only declares cPrinter, and destroying m_printer needs the
// complete type.
JanelaListagem::~JanelaListagem() = default;

void JanelaListagem::CriaOrdem(int left, int topNumerica, int topAlfabetica, int width, int height)
{
    const auto opcao = [&](const char *nome, const QString &texto, int top) {
        auto *o = new QRadioButton(texto, this);
        o->setObjectName(QString::fromLatin1(nome));
        o->setProperty("Tag", QStringLiteral("1"));
        ControlosTwips::coloca(o, left, top, width, height);
        return o;
    };
    optNumerica = opcao("optNumerica", QStringLiteral("Ordem &Numérica"), topNumerica);
    // Both options share this window as parent, so Qt keeps them exclusive: choosing the other one
    // clears this one.
    optNumerica->setChecked(true);
    optAlfabetica = opcao("optAlfabetica", QStringLiteral("Ordem &Alfabética"), topAlfabetica);
}

void JanelaListagem::CriaNavio(int top)
{
    // The caption starts 30 twips below the line, two pixels at 96 dpi, while the box, button and
    // description start on it.
    ControlosTwips::rotulo(this, QStringLiteral("Navio"), kRotulo, top + 30, kLarguraRotulo, Qt::PlainText);
    txtNavio = ControlosTwips::caixa(this, "txtNavio", 50, kCaixa, top, kLarguraCaixa, kAltura);
    cmdNavio = ControlosTwips::procura(this, "cmdNavio", QStringLiteral("..."), kBotao, top, kAltura, kAltura);
    lblNavio = descricao(this, "lblNavio", top);
    // Two separate hooks on the same box: vigia selects its text on entry, m_caixas runs the
    // lookup on leaving.
    vigia(txtNavio);
    m_caixas.aoSair(txtNavio, [this] { txtNavio_LostFocus(); });
    connect(cmdNavio, &QPushButton::clicked, this, &JanelaListagem::cmdNavio_Click);
}

void JanelaListagem::CriaTipo(int top)
{
    ControlosTwips::rotulo(this, QStringLiteral("Tipo Mov."), kRotulo, top + 30, kLarguraRotulo, Qt::PlainText);
    txtTipo = ControlosTwips::caixa(this, "txtTipo", 50, kCaixa, top, kLarguraCaixa, kAltura);
    cmdTipo = ControlosTwips::procura(this, "cmdTipo", QStringLiteral("..."), kBotao, top, kAltura, kAltura);
    lblTipo = descricao(this, "lblTipo", top);
    vigia(txtTipo);
    m_caixas.aoSair(txtTipo, [this] { txtTipo_LostFocus(); });
    connect(cmdTipo, &QPushButton::clicked, this, &JanelaListagem::cmdTipo_Click);
}

void JanelaListagem::CriaCliente(int top)
{
    ControlosTwips::rotulo(this, QStringLiteral("Armador"), kRotulo, top + 30, kLarguraRotulo, Qt::PlainText);
    txtCliente = ControlosTwips::caixa(this, "txtCliente", 50, kCaixa, top, kLarguraCaixa, kAltura);
    cmdCliente = ControlosTwips::procura(this, "cmdCliente", QStringLiteral("..."), kBotao, top, kAltura, kAltura);
    lblCliente = descricao(this, "lblCliente", top);
    vigia(txtCliente);
    m_caixas.aoSair(txtCliente, [this] { txtCliente_Validate(); });
    connect(cmdCliente, &QPushButton::clicked, this, &JanelaListagem::cmdCliente_Click);
}

void JanelaListagem::CriaPeriodo(int topInicial, int topFinal)
{
    ControlosTwips::rotulo(this, QStringLiteral("Data Início"), kRotulo, topInicial + 30, kLarguraRotulo,
                           Qt::PlainText);
    edatDataInicial = ControlosTwips::caixaData(this, "edatDataInicial", kCaixa, topInicial, 1455, kAltura);
    ControlosTwips::rotulo(this, QStringLiteral("Data Final"), kRotulo, topFinal + 30, kLarguraRotulo,
                           Qt::PlainText);
    edatDataFinal = ControlosTwips::caixaData(this, "edatDataFinal", kCaixa, topFinal, 1455, kAltura);
    // Date boxes have no lookup to run, so they are registered without a callback; they are not
    // given to vigia either.
    m_caixas.aoConcluirData(edatDataInicial);
    m_caixas.aoConcluirData(edatDataFinal);
}

void JanelaListagem::CriaAno(int top)
{
    ControlosTwips::rotulo(this, QStringLiteral("Ano"), kRotulo, top + 30, kLarguraRotulo, Qt::PlainText);
    txtAno = ControlosTwips::caixa(this, "txtAno", 50, kCaixa, top, kLarguraCaixa, kAltura);
    // Not registered with m_caixas, so leaving this box starts no lookup.
    vigia(txtAno);
}

void JanelaListagem::CriaBotoes(int leftImprimir, int leftFechar, int top, int width, int height)
{
    cmdImprimir = ControlosTwips::botao(this, "cmdImprimir", QStringLiteral("&Imprimir"), true, false);
    ControlosTwips::coloca(cmdImprimir, leftImprimir, top, 1335, 375);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, false);
    ControlosTwips::coloca(cmdFechar, leftFechar, top, 1335, 375);
    setFixedSize(Twips::toPixels(width), Twips::toPixels(height));
    TitleBar::fit(*this);

    connect(cmdImprimir, &QPushButton::clicked, this, &JanelaListagem::cmdImprimir_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &JanelaListagem::cmdFechar_Click);
    new KeyPreview(this);
}

void JanelaListagem::vigia(QWidget *caixa)
{
    caixa->installEventFilter(this);
}

void JanelaListagem::Form_Load()
{
    // Returns before m_carregado is set, so a later show tries the load again.
    if (Session::instance().blnCriandoAcessos)
        return;
    // Marks the load as done, so showing the window again keeps the filters the user has typed
    // instead of restoring the defaults.
    m_carregado = true;
    AgencyChildForm::Coloca(*this);
    // Read once, so the period and the year agree even if midnight passes meanwhile. On 5 March
    // 2024 the start becomes "01-03-2024" and the year "2024".
    const QDate hoje = Clock::today();
    if (edatDataInicial)
        edatDataInicial->setConteudo(QStringLiteral("01-%1-%2")
                                         .arg(hoje.month(), 2, 10, QLatin1Char('0'))
                                         .arg(hoje.year(), 4, 10, QLatin1Char('0')));
    if (edatDataFinal)
        edatDataFinal->setConteudo(DateText::toScreen(hoje));
    if (txtAno)
        txtAno->setText(QStringLiteral("%1").arg(hoje.year(), 4, 10, QLatin1Char('0')));
}

void JanelaListagem::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Also skipped when Form_Load was already called directly and completed.
    if (!m_carregado)
        Form_Load();
}

bool JanelaListagem::eventFilter(QObject *watched, QEvent *event)
{
    // The whole text of a box coming into focus, once the change of focus is
    // over; what leaving a box does is m_caixas'.
    if (event->type() == QEvent::FocusIn) {
        // The timer fires after this event has returned, when the box may be deleted or have lost
        // the focus again; the guarded pointer and the focus test cover both. A watched widget
        // that is not a line edit gives null and is ignored.
        QPointer<QLineEdit> caixa(qobject_cast<QLineEdit *>(watched));
        QTimer::singleShot(0, this, [caixa] {
            if (caixa && caixa->hasFocus())
                EDiv::Sel(caixa);
        });
    }
    // The event is passed on rather than consumed, so the box still handles its own focus change.
    return QWidget::eventFilter(watched, event);
}

void JanelaListagem::txtNavio_LostFocus()
{
    // The result must stay in a named variable: it lives until the method ends and so spans the
    // lookup, while an unnamed temporary would be gone before the lookup began. The other lookup
    // methods do the same.
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Navios_AgenciaMaritima(txtNavio, lblNavio, false, QString(), m_rotuloNavioVazio);
}

void JanelaListagem::cmdNavio_Click()
{
    const auto validando = m_caixas.suspende();
    // The same lookup as on leaving the box, except that the third argument is true for the button
    // and false on leaving.
    PesquisaTabelas::instance().Navios_AgenciaMaritima(txtNavio, lblNavio, true, QString(), m_rotuloNavioVazio);
}

void JanelaListagem::txtTipo_LostFocus()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Tipo_Navlor(txtTipo, lblTipo, false, QString(), kTodos);
}

void JanelaListagem::cmdTipo_Click()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Tipo_Navlor(txtTipo, lblTipo, true, QString(), kTodos);
}

// Runs on leaving the box, like the two LostFocus methods; CriaCliente registers it with aoSair.
void JanelaListagem::txtCliente_Validate()
{
    const auto validando = m_caixas.suspende();
    bool browse = false;
    PesquisaTabelas::instance().Clientes(txtCliente, lblCliente, browse, QString(), kTodos);
}

void JanelaListagem::cmdCliente_Click()
{
    const auto validando = m_caixas.suspende();
    bool browse = true;
    PesquisaTabelas::instance().Clientes(txtCliente, lblCliente, browse, QString(), kTodos);
}

void JanelaListagem::cmdImprimir_Click()
{
    Session &session = Session::instance();

    // A box Alt+I left with the focus is completed first.
    if (!m_caixas.conclui())
        return;

    // 1-2. The rows; none: nothing to print. A read that fails is not "none":
    // the error box tells the database's own text.
    bool registos = false;
    // Only a DatabaseError is handled here; another exception type would leave this method.
    try {
        registos = LeRegistos();
    } catch (const DatabaseError &falha) {
        PesquisaTabelas::instance().Erros(falha.error(), windowTitle(), QStringLiteral("Imprimir"));
        cmdImprimir->setFocus();
        return;
    }
    if (!registos) {
        Dialogs::message(MessageIcon::None, QStringLiteral("Não existem registos para esta Tabela!"));
        cmdImprimir->setFocus();
        return;
    }

    // 3. Screen or printer; cancelled, nothing is printed.
    session.intRespostaAlert = EDiv::instance().Alert(
        QStringLiteral("Tipo de Listagem?"), {QStringLiteral("Para o Ecran"), QStringLiteral("Para a Impressora")});
    // Answer 1 gives "S" for the screen and 2 gives "P" for the printer. Any other answer returns
    // with strTipoListagem and the previous printer object unchanged, though intRespostaAlert
    // already holds the new answer.
    if (session.intRespostaAlert == 1)
        session.strTipoListagem = QStringLiteral("S");
    else if (session.intRespostaAlert == 2)
        session.strTipoListagem = QStringLiteral("P");
    else
        return;

    // 4-9. A new printer object for each print.
    m_printer = std::make_unique<cPrinter>();
    // A negative result aborts the printer object instead of laying out the listing; Show is
    // called in both cases. The object is already in m_printer here, so Cab and Rodape can reach
    // it while Imprime runs.
    if (m_printer->init(nullptr, QStringLiteral("Impressão de Documentos"), 1, session.strTipoListagem, Orientacao())
        < 0)
        m_printer->Abort();
    else
        Imprime(*m_printer);

    // 10. The preview, or the printer.
    m_printer->Show(true, 4, true);
}

void JanelaListagem::Cab()
{
    // The layout object is made for this one call and destroyed at the end of the statement, so it
    // takes the filters as they stand now.
    if (m_printer)
        Listagem(*m_printer)->Cab();
}

void JanelaListagem::Rodape()
{
    // Builds its own layout, so nothing held in the layout object that Cab used carries over to
    // the footer.
    if (m_printer)
        Listagem(*m_printer)->Rodape();
}

void JanelaListagem::cmdFechar_Click()
{
    LoadedForms::unload(this);
}

} // namespace wk
