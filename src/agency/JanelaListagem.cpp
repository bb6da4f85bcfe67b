#include "agency/JanelaListagem.h"

#include "agency/AgencyChildForm.h"
#include "agency/ControlosTwips.h"
#include "agency/ListagemAgencia.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/DateText.h"
#include "platform/Dialogs.h"
#include "print/cPrinter.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace wk {

namespace {

const QString kTodos = QStringLiteral("Todos");

// The filters' columns and sizes in twips.
constexpr int kRotulo = 120;
constexpr int kLarguraRotulo = 1095;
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

JanelaListagem::JanelaListagem(const QString &nome, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_rotuloNavioVazio(kTodos)
{
    setObjectName(nome);
    setWindowTitle(caption);
    AgencyChildForm::LetraDesenhada(*this);
}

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
    optNumerica->setChecked(true);
    optAlfabetica = opcao("optAlfabetica", QStringLiteral("Ordem &Alfabética"), topAlfabetica);
}

void JanelaListagem::CriaNavio(int top)
{
    ControlosTwips::rotulo(this, QStringLiteral("Navio"), kRotulo, top + 30, kLarguraRotulo, Qt::PlainText);
    txtNavio = ControlosTwips::caixa(this, "txtNavio", 50, kCaixa, top, kLarguraCaixa, kAltura);
    cmdNavio = ControlosTwips::procura(this, "cmdNavio", QStringLiteral("..."), kBotao, top, kAltura, kAltura);
    lblNavio = descricao(this, "lblNavio", top);
    vigia(txtNavio);
    connect(cmdNavio, &QPushButton::clicked, this, &JanelaListagem::cmdNavio_Click);
}

void JanelaListagem::CriaTipo(int top)
{
    ControlosTwips::rotulo(this, QStringLiteral("Tipo Mov."), kRotulo, top + 30, kLarguraRotulo, Qt::PlainText);
    txtTipo = ControlosTwips::caixa(this, "txtTipo", 50, kCaixa, top, kLarguraCaixa, kAltura);
    cmdTipo = ControlosTwips::procura(this, "cmdTipo", QStringLiteral("..."), kBotao, top, kAltura, kAltura);
    lblTipo = descricao(this, "lblTipo", top);
    vigia(txtTipo);
    connect(cmdTipo, &QPushButton::clicked, this, &JanelaListagem::cmdTipo_Click);
}

void JanelaListagem::CriaCliente(int top)
{
    ControlosTwips::rotulo(this, QStringLiteral("Armador"), kRotulo, top + 30, kLarguraRotulo, Qt::PlainText);
    txtCliente = ControlosTwips::caixa(this, "txtCliente", 50, kCaixa, top, kLarguraCaixa, kAltura);
    cmdCliente = ControlosTwips::procura(this, "cmdCliente", QStringLiteral("..."), kBotao, top, kAltura, kAltura);
    lblCliente = descricao(this, "lblCliente", top);
    vigia(txtCliente);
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
}

void JanelaListagem::CriaAno(int top)
{
    ControlosTwips::rotulo(this, QStringLiteral("Ano"), kRotulo, top + 30, kLarguraRotulo, Qt::PlainText);
    txtAno = ControlosTwips::caixa(this, "txtAno", 50, kCaixa, top, kLarguraCaixa, kAltura);
    vigia(txtAno);
}

void JanelaListagem::CriaBotoes(int leftImprimir, int leftFechar, int top, int width, int height)
{
    cmdImprimir = ControlosTwips::botao(this, "cmdImprimir", QStringLiteral("&Imprimir"), true, false);
    ControlosTwips::coloca(cmdImprimir, leftImprimir, top, 1335, 375);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, false);
    ControlosTwips::coloca(cmdFechar, leftFechar, top, 1335, 375);
    setFixedSize(Twips::toPixels(width), Twips::toPixels(height));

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
    if (Session::instance().blnCriandoAcessos)
        return;
    m_carregado = true;
    AgencyChildForm::Coloca(*this);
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
    if (!m_carregado)
        Form_Load();
}

bool JanelaListagem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        QPointer<QLineEdit> caixa(qobject_cast<QLineEdit *>(watched));
        QTimer::singleShot(0, this, [caixa] {
            if (caixa && caixa->hasFocus())
                EDiv::Sel(caixa);
        });
    } else if (event->type() == QEvent::FocusOut && !m_aValidar) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        QWidget *destino = QApplication::focusWidget();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && destino && destino != watched
            && isAncestorOf(destino)) {
            if (watched == txtNavio)
                txtNavio_LostFocus();
            else if (watched == txtTipo)
                txtTipo_LostFocus();
            else if (watched == txtCliente)
                txtCliente_Validate();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void JanelaListagem::txtNavio_LostFocus()
{
    const QScopedValueRollback<bool> validando(m_aValidar, true);
    PesquisaTabelas::instance().Navios_AgenciaMaritima(txtNavio, lblNavio, false, QString(), m_rotuloNavioVazio);
}

void JanelaListagem::cmdNavio_Click()
{
    const QScopedValueRollback<bool> validando(m_aValidar, true);
    PesquisaTabelas::instance().Navios_AgenciaMaritima(txtNavio, lblNavio, true, QString(), m_rotuloNavioVazio);
}

void JanelaListagem::txtTipo_LostFocus()
{
    const QScopedValueRollback<bool> validando(m_aValidar, true);
    PesquisaTabelas::instance().Tipo_Navlor(txtTipo, lblTipo, false, QString(), kTodos);
}

void JanelaListagem::cmdTipo_Click()
{
    const QScopedValueRollback<bool> validando(m_aValidar, true);
    PesquisaTabelas::instance().Tipo_Navlor(txtTipo, lblTipo, true, QString(), kTodos);
}

void JanelaListagem::txtCliente_Validate()
{
    const QScopedValueRollback<bool> validando(m_aValidar, true);
    bool browse = false;
    PesquisaTabelas::instance().Clientes(txtCliente, lblCliente, browse, QString(), kTodos);
}

void JanelaListagem::cmdCliente_Click()
{
    const QScopedValueRollback<bool> validando(m_aValidar, true);
    bool browse = true;
    PesquisaTabelas::instance().Clientes(txtCliente, lblCliente, browse, QString(), kTodos);
}

bool JanelaListagem::ConcluiCaixaActiva()
{
    QWidget *foco = QApplication::focusWidget();
    if (!foco || !isAncestorOf(foco))
        return true;
    QLineEdit *caixa = qobject_cast<QLineEdit *>(foco);
    if (!caixa)
        return true;
    const bool tinhaTexto = !caixa->text().trimmed().isEmpty();
    if (caixa == txtNavio)
        txtNavio_LostFocus();
    else if (caixa == txtTipo)
        txtTipo_LostFocus();
    else if (caixa == txtCliente)
        txtCliente_Validate();
    else if (edatDataInicial && caixa == edatDataInicial->Text1)
        edatDataInicial->ValidaData();
    else if (edatDataFinal && caixa == edatDataFinal->Text1)
        edatDataFinal->ValidaData();
    else
        return true;
    return !tinhaTexto || !caixa->text().trimmed().isEmpty();
}

void JanelaListagem::cmdImprimir_Click()
{
    Session &session = Session::instance();

    // A box Alt+I left with the focus is completed first.
    if (!ConcluiCaixaActiva())
        return;

    // 1-2. The rows; none (or unreadable): nothing to print.
    if (!LeRegistos()) {
        Dialogs::message(MessageIcon::None, QStringLiteral("Não existem registos para esta Tabela!"));
        cmdImprimir->setFocus();
        return;
    }

    // 3. Screen or printer; cancelled, nothing is printed.
    session.intRespostaAlert = EDiv::instance().Alert(
        QStringLiteral("Tipo de Listagem?"), {QStringLiteral("Para o Ecran"), QStringLiteral("Para a Impressora")});
    if (session.intRespostaAlert == 1)
        session.strTipoListagem = QStringLiteral("S");
    else if (session.intRespostaAlert == 2)
        session.strTipoListagem = QStringLiteral("P");
    else
        return;

    // 4-9. A new printer object for each print.
    m_printer = std::make_unique<cPrinter>();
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
    if (m_printer)
        Listagem(*m_printer)->Cab();
}

void JanelaListagem::Rodape()
{
    if (m_printer)
        Listagem(*m_printer)->Rodape();
}

void JanelaListagem::cmdFechar_Click()
{
    LoadedForms::unload(this);
}

} // namespace wk
