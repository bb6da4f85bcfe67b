/*
 * Builds a code-table editor's window once, from fixed twip positions and the sizes in Medidas,
 * and then switches what the user can reach. Clicks go through pure virtual slots to the derived
 * editor, which can answer with mostraPaginaLista, mostraPaginaRegisto or mostraPainel. The two
 * pages take turns: the one shown is enabled with its bar, the other disabled. A panel disables
 * both by way of the tab control, and the editor has to hide the panel and enable the tab control
 * again, as nothing here does so.
 */
#include "agency/JanelaTabelaCodigos.h"

#include "agency/AgencyChildForm.h"
#include "common/KeyPreview.h"
#include "common/Twips.h"

#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace wk {

const QString JanelaTabelaCodigos::kColunasLista = QStringLiteral("Núm.Reg.,0/Código,1500/Descrição,5200/");
const QString JanelaTabelaCodigos::kMensagemFalhaGravacao =
    QStringLiteral("Ocorreu um erro ao tentar gravar o registo.\rTente Novamente.");
const QString JanelaTabelaCodigos::kMensagemRegistoExistente =
    QStringLiteral(" A T E N Ç Ã O !    Registo já existente.");

namespace {

constexpr int kMargem = 120;        // twips
constexpr int kMargemExterior = 45; // twips, around the tab control
constexpr int kAlturaBarra = 495;   // a button bar
constexpr int kLarguraBotao = 1095; // a bar's button
constexpr int kAlturaBotao = 375;
// An assumed height, not one asked of the style: pageH rests on it, so a taller caption strip
// would push the foot of the bars out of the page.
constexpr int kAlturaSeparadores = 375; // the tab control's captions
constexpr int kAlturaCaixa = 315;

// A bar's button: tagged, so Enter and Escape move past it as past a box.
QPushButton *botao(QWidget *parent, const char *name, const QString &caption, bool marcado = true)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    if (marcado)
        b->setProperty("Tag", QStringLiteral("1"));
    return b;
}

QLineEdit *caixa(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setProperty("Tag", QStringLiteral("1"));
    return box;
}

QFrame *painel(QWidget *parent, const char *name, int width, int height)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    // A plain frame paints no background of its own, and the page below would show through.
    frame->setAutoFillBackground(true);
    frame->setGeometry(0, 0, Twips::toPixels(width), Twips::toPixels(height));
    // Hidden explicitly, so that showing the form does not show the panel with it.
    frame->hide();
    return frame;
}

} // namespace

void JanelaTabelaCodigos::colocaTwips(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                         Twips::toPixels(height));
}

bool JanelaTabelaCodigos::saiuDaCaixa(QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // The cast is valid only after the type test above. Tab gives TabFocusReason and counts as
    // leaving; the box's own context menu gives PopupFocusReason and does not.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

JanelaTabelaCodigos::JanelaTabelaCodigos(const QString &formName, const Medidas &medidas, QWidget *parent)
    : QWidget(parent)
    , m_medidas(medidas)
{
    setObjectName(formName);
    // No layout manager is used: positions are worked out once, so the size must not change
    // afterwards.
    setFixedSize(Twips::toPixels(medidas.larguraTwips), Twips::toPixels(medidas.alturaTwips));
    AgencyChildForm::LetraDesenhada(*this);

    // A form of 7000 by 5000 twips gives tabW 6910, tabH 4910, pageW 6850, pageH 4475, barraW
    // 6610, barraTop 3860 and botaoTop 60.
    const int tabW = medidas.larguraTwips - 2 * kMargemExterior;
    const int tabH = medidas.alturaTwips - 2 * kMargemExterior;
    const int pageW = tabW - 60;
    const int pageH = tabH - kAlturaSeparadores - 60;
    const int barraW = pageW - 2 * kMargem;
    const int barraTop = pageH - kMargem - kAlturaBarra;
    const int botaoTop = (kAlturaBarra - kAlturaBotao) / 2;

    SSTab = new QTabWidget(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    colocaTwips(SSTab, kMargemExterior, kMargemExterior, tabW, tabH);

    // The list page: the list and its bar.
    m_paginaLista = new QWidget;
    m_paginaLista->setObjectName(QStringLiteral("Pagina0"));
    lvwLista = new QTreeWidget(m_paginaLista);
    lvwLista->setObjectName(QStringLiteral("lvwLista"));
    lvwLista->setProperty("Tag", QStringLiteral("1"));
    // Three margins are left: above the list, between list and bar, and below the bar. With pageH
    // 4475 the height is 3620, so the list ends at 3740 and the bar starts at 3860.
    colocaTwips(lvwLista, kMargem, kMargem, barraW, pageH - 3 * kMargem - kAlturaBarra);
    fraBotoesC = new QFrame(m_paginaLista);
    fraBotoesC->setObjectName(QStringLiteral("fraBotoesC"));
    colocaTwips(fraBotoesC, kMargem, barraTop, barraW, kAlturaBarra);
    cmdAdicionar = botao(fraBotoesC, "cmdAdicionar", QStringLiteral("&Adicionar"));
    cmdAlterar = botao(fraBotoesC, "cmdAlterar", QStringLiteral("A&lterar"));
    cmdPesquisar = botao(fraBotoesC, "cmdPesquisar", QStringLiteral("&Pesquisar"));
    cmdRefresh = botao(fraBotoesC, "cmdRefresh", QStringLiteral("&Refresh"));
    cmdEliminar = botao(fraBotoesC, "cmdEliminar", QStringLiteral("&Eliminar"));
    cmdFechar = botao(fraBotoesC, "cmdFechar", QStringLiteral("&Fechar"));
    {
        const QList<QPushButton *> barra{cmdAdicionar, cmdAlterar, cmdPesquisar, cmdRefresh, cmdEliminar, cmdFechar};
        // Six buttons make five steps, which brings the last one to the bar's right edge: with
        // barraW 6610 the step is 1103 and cmdFechar runs from 5515 to 6610. With a barraW under
        // 6570 the buttons would overlap.
        const int passo = (barraW - kLarguraBotao) / int(barra.size() - 1);
        for (int i = 0; i < barra.size(); ++i)
            colocaTwips(barra[i], i * passo, botaoTop, kLarguraBotao, kAlturaBotao);
    }

    // The record page: code, description and the record bar.
    m_paginaRegisto = new QWidget;
    m_paginaRegisto->setObjectName(QStringLiteral("Pagina1"));
    lblCodigo = new QLabel(medidas.rotuloCodigo, m_paginaRegisto);
    colocaTwips(lblCodigo, 240, 480, 1000, kAlturaCaixa);
    txtCodigo = caixa(m_paginaRegisto, "txtCodigo");
    txtCodigo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colocaTwips(txtCodigo, 1320, 480, 855, kAlturaCaixa);
    lblDescricao = new QLabel(QStringLiteral("Descrição"), m_paginaRegisto);
    colocaTwips(lblDescricao, 240, 840, 1000, kAlturaCaixa);
    txtDescricao = caixa(m_paginaRegisto, "txtDescricao");
    colocaTwips(txtDescricao, 1320, 840, medidas.larguraDescricaoTwips, kAlturaCaixa);
    fraBotoesI = new QFrame(m_paginaRegisto);
    fraBotoesI->setObjectName(QStringLiteral("fraBotoesI"));
    colocaTwips(fraBotoesI, kMargem, barraTop, barraW, kAlturaBarra);
    cmdGravar = botao(fraBotoesI, "cmdGravar", QStringLiteral("&Gravar"));
    cmdCancelar = botao(fraBotoesI, "cmdCancelar", QStringLiteral("&Cancelar"));
    colocaTwips(cmdGravar, 0, botaoTop, kLarguraBotao, kAlturaBotao);
    colocaTwips(cmdCancelar, barraW - kLarguraBotao, botaoTop, kLarguraBotao, kAlturaBotao);

    // The pages were made without a parent; addTab gives them to the tab control, which destroys
    // them with itself. The order matters: index 0 is the list and index 1 the record wherever
    // SSTab is switched.
    SSTab->addTab(m_paginaLista, QStringLiteral("Consulta"));
    SSTab->addTab(m_paginaRegisto, QStringLiteral("Introdução / Alteração"));

    lblControlo = new QLabel(this);
    lblControlo->setObjectName(QStringLiteral("lblControlo"));
    lblControlo->hide();

    // The search panel.
    frProcura = painel(this, "frProcura", 4215, 1335);
    txtPesq = caixa(frProcura, "txtPesq");
    colocaTwips(txtPesq, 120, 120, 3975, kAlturaCaixa);
    optCodigo = new QRadioButton(QStringLiteral("&1 Código"), frProcura);
    optCodigo->setObjectName(QStringLiteral("optCodigo"));
    colocaTwips(optCodigo, 120, 540, 1455, 255);
    optDescricao = new QRadioButton(QStringLiteral("&2 Descrição"), frProcura);
    optDescricao->setObjectName(QStringLiteral("optDescricao"));
    colocaTwips(optDescricao, 120, 840, 1455, 255);
    cmdProcurar = botao(frProcura, "cmdProcurar", QStringLiteral("&Procurar"));
    colocaTwips(cmdProcurar, 2880, 720, 1215, kAlturaBotao);
    // The two options exclude each other because they share the parent frProcura. setChecked does
    // not emit clicked, so this choice would not call optCodigo_Click even if it were connected by
    // now.
    optCodigo->setChecked(true);

    // The delete-confirmation panel; its buttons are untagged.
    frEliminacao = painel(this, "frEliminacao", 4215, 1095);
    lblEliminacao = new QLabel(QStringLiteral("Tem a certeza que quer eliminar ?"), frEliminacao);
    lblEliminacao->setObjectName(QStringLiteral("lblEliminacao"));
    lblEliminacao->setAlignment(Qt::AlignCenter);
    lblEliminacao->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    colocaTwips(lblEliminacao, 120, 120, 3975, kAlturaCaixa);
    cmdSim = botao(frEliminacao, "cmdSim", QStringLiteral("&Sim"), false);
    colocaTwips(cmdSim, 840, 600, 1215, kAlturaBotao);
    cmdNao = botao(frEliminacao, "cmdNao", QStringLiteral("&Não"), false);
    colocaTwips(cmdNao, 2160, 600, 1215, kAlturaBotao);

    // Browsing: the record page and its bar out of reach.
    SSTab->setCurrentIndex(0);
    // This is the state mostraPaginaLista gives; the list page and its bar are enabled from the
    // start, so only the record side needs switching off.
    SSTab->setTabEnabled(1, false);
    fraBotoesI->setEnabled(false);

    new KeyPreview(this);

    // The slots are still pure virtual while this constructor runs, so they may be connected here
    // but not called; a later click reaches the derived editor's override.
    connect(cmdAdicionar, &QPushButton::clicked, this, &JanelaTabelaCodigos::cmdAdicionar_Click);
    connect(cmdAlterar, &QPushButton::clicked, this, &JanelaTabelaCodigos::cmdAlterar_Click);
    connect(cmdPesquisar, &QPushButton::clicked, this, &JanelaTabelaCodigos::cmdPesquisar_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &JanelaTabelaCodigos::cmdRefresh_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &JanelaTabelaCodigos::cmdEliminar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &JanelaTabelaCodigos::cmdFechar_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &JanelaTabelaCodigos::cmdGravar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &JanelaTabelaCodigos::cmdCancelar_Click);
    connect(cmdProcurar, &QPushButton::clicked, this, &JanelaTabelaCodigos::cmdProcurar_Click);
    connect(optCodigo, &QRadioButton::clicked, this, &JanelaTabelaCodigos::optCodigo_Click);
    connect(optDescricao, &QRadioButton::clicked, this, &JanelaTabelaCodigos::optDescricao_Click);
    connect(cmdSim, &QPushButton::clicked, this, &JanelaTabelaCodigos::cmdSim_Click);
    connect(cmdNao, &QPushButton::clicked, this, &JanelaTabelaCodigos::cmdNao_Click);
    // The signal's item and column are dropped, so the handler must take the row from the list
    // itself.
    connect(lvwLista, &QTreeWidget::itemDoubleClicked, this, &JanelaTabelaCodigos::lvwLista_DblClick);
    connect(lvwLista->header(), &QHeaderView::sectionClicked, this, &JanelaTabelaCodigos::lvwLista_ColumnClick);
}

JanelaTabelaCodigos::~JanelaTabelaCodigos() = default;

void JanelaTabelaCodigos::mostraPaginaLista()
{
    // The page is enabled before it becomes current and the other disabled only afterwards, so the
    // current page is not a disabled one at any step and Qt has no cause to pick another tab.
    SSTab->setTabEnabled(0, true);
    SSTab->setCurrentIndex(0);
    SSTab->setTabEnabled(1, false);
    fraBotoesC->setEnabled(true);
    fraBotoesI->setEnabled(false);
}

void JanelaTabelaCodigos::mostraPaginaRegisto()
{
    SSTab->setTabEnabled(1, true);
    SSTab->setCurrentIndex(1);
    SSTab->setTabEnabled(0, false);
    fraBotoesC->setEnabled(false);
    fraBotoesI->setEnabled(true);
}

void JanelaTabelaCodigos::mostraPainel(QFrame *painel, QWidget *foco)
{
    // The panels are children of the form, not of SSTab, and so stay usable while it is disabled.
    // This also leaves Alt+P to cmdProcurar, since cmdPesquisar has the same mnemonic.
    SSTab->setEnabled(false);
    painel->raise();
    // The panel's foot lies 120 twips below the form's middle, and the panel 120 left of centre.
    // For a form of 7000 by 5000 and a panel of 4215 by 1335, top is 1285 and left 1273.
    const int top = m_medidas.alturaTwips / 2 - Twips::fromPixels(painel->height()) + 120;
    const int left = m_medidas.larguraTwips / 2 - Twips::fromPixels(painel->width()) / 2 - 120;
    painel->move(Twips::toPixels(left), Twips::toPixels(top));
    painel->show();
    foco->setFocus(Qt::OtherFocusReason);
}

} // namespace wk
