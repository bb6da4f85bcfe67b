#include "dialogs/frmTabelaComum.h"

#include "agency/AgencyChildForm.h"
#include "agency/WMenu.h"
#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "dialogs/LimiteDigitacao.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>

namespace wk {

const QString frmTabelaComum::kColunasLista = QStringLiteral("Núm.Reg.,0/Código,1500/Descrição,5200/");
const QString frmTabelaComum::kMensagemRegistoExistente =
    QStringLiteral(" A T E N Ç Ã O !    Registo já existente.");
const QString frmTabelaComum::kMensagemFalhaGravacao =
    QStringLiteral("Ocorreu um erro ao tentar gravar o registo.\rTente Novamente.");
const QString frmTabelaComum::kMensagemEmUso = QStringLiteral("Registo já inserido em Outras Fichas");

namespace {

constexpr int kLarguraTwips = 7575;
constexpr int kAlturaTwips = 4545;
constexpr int kMargem = 120;        // twips
constexpr int kMargemExterior = 45; // around the tab control
constexpr int kAlturaBarra = 495;
constexpr int kLarguraBotao = 1095;
constexpr int kAlturaBotao = 375;
constexpr int kAlturaSeparadores = 375;

QPointer<frmTabelaComum> &instancia()
{
    static QPointer<frmTabelaComum> form;
    return form;
}

void colocaTwips(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                         Twips::toPixels(height));
}

QPushButton *botao(QWidget *parent, const char *name, const QString &caption, bool comTag = true)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    if (comTag)
        b->setProperty("Tag", QStringLiteral("1"));
    return b;
}

// A box whose typing stops at `largura` characters. The program's own text
// is never cut (QLineEdit::setMaxLength would cut it), so a proposal longer
// than the box stays whole.
QLineEdit *caixa(QWidget *parent, const char *name, int largura)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setProperty("Tag", QStringLiteral("1"));
    LimiteDigitacao::aplica(box, largura);
    return box;
}

// Whether a focus-out event leaves the box for another control of the
// program: a message box or pop-up taking the activation does not.
bool saiuDaCaixa(QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Selects the box's whole text once the focus change that reached it has
// ended, while it still has the focus.
void selecionaDepois(QLineEdit *box)
{
    QPointer<QLineEdit> guarda(box);
    QMetaObject::invokeMethod(
        box,
        [guarda] {
            if (guarda && guarda->hasFocus())
                EDiv::Sel(guarda);
        },
        Qt::QueuedConnection);
}

} // namespace

frmTabelaComum &frmTabelaComum::instance()
{
    QPointer<frmTabelaComum> &form = instancia();
    if (!form) {
        form = new frmTabelaComum;
        WMenu::instance().AdicionaFormFilho(form);
        form->Form_Load();
    }
    return *form;
}

bool frmTabelaComum::isLoaded()
{
    return !instancia().isNull() && LoadedForms::all().contains(instancia().data());
}

frmTabelaComum::frmTabelaComum(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTabelaComum"));
    setFixedSize(Twips::toPixels(kLarguraTwips), Twips::toPixels(kAlturaTwips));
    AgencyChildForm::LetraDesenhada(*this);

    const int tabW = kLarguraTwips - 2 * kMargemExterior;
    const int tabH = kAlturaTwips - 2 * kMargemExterior;
    const int pageW = tabW - 60;
    const int pageH = tabH - kAlturaSeparadores - 60;

    SSTab = new QTabWidget(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    colocaTwips(SSTab, kMargemExterior, kMargemExterior, tabW, tabH);

    // "Consulta": the list and its bar.
    auto *consulta = new QWidget;
    lvwLista = new QTreeWidget(consulta);
    lvwLista->setObjectName(QStringLiteral("lvwLista"));
    lvwLista->setProperty("Tag", QStringLiteral("1"));
    colocaTwips(lvwLista, kMargem, kMargem, pageW - 2 * kMargem, pageH - 3 * kMargem - kAlturaBarra);
    fraBotoesC = new QFrame(consulta);
    fraBotoesC->setObjectName(QStringLiteral("fraBotoesC"));
    colocaTwips(fraBotoesC, kMargem, pageH - kMargem - kAlturaBarra, pageW - 2 * kMargem, kAlturaBarra);
    cmdAdicionar = botao(fraBotoesC, "cmdAdicionar", QStringLiteral("&Adicionar"));
    cmdAlterar = botao(fraBotoesC, "cmdAlterar", QStringLiteral("A&lterar"));
    cmdPesquisar = botao(fraBotoesC, "cmdPesquisar", QStringLiteral("&Pesquisar"));
    cmdRefresh = botao(fraBotoesC, "cmdRefresh", QStringLiteral("&Refresh"));
    cmdEliminar = botao(fraBotoesC, "cmdEliminar", QStringLiteral("&Eliminar"));
    cmdFechar = botao(fraBotoesC, "cmdFechar", QStringLiteral("&Fechar"));
    {
        const QList<QPushButton *> barra{cmdAdicionar, cmdAlterar, cmdPesquisar, cmdRefresh, cmdEliminar, cmdFechar};
        const int passo = (pageW - 2 * kMargem - kLarguraBotao) / int(barra.size() - 1);
        for (int i = 0; i < barra.size(); ++i)
            colocaTwips(barra[i], i * passo, (kAlturaBarra - kAlturaBotao) / 2, kLarguraBotao, kAlturaBotao);
    }

    // "Introdução / Alteração": code, description and the record's bar.
    auto *registo = new QWidget;
    auto *lblCodigo = new QLabel(QStringLiteral("Código"), registo);
    colocaTwips(lblCodigo, 240, 480, 1000, 315);
    txtCodigo = caixa(registo, "txtCodigo", TabelaComumDados::kLarguraCodigo);
    txtCodigo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colocaTwips(txtCodigo, 1320, 480, 855, 315);
    auto *lblDescricao = new QLabel(QStringLiteral("Descrição"), registo);
    colocaTwips(lblDescricao, 240, 840, 1000, 315);
    txtDescricao = caixa(registo, "txtDescricao", TabelaComumDados::kLarguraDescricao);
    colocaTwips(txtDescricao, 1320, 840, 3615, 315);
    fraBotoesI = new QFrame(registo);
    fraBotoesI->setObjectName(QStringLiteral("fraBotoesI"));
    colocaTwips(fraBotoesI, kMargem, pageH - kMargem - kAlturaBarra, pageW - 2 * kMargem, kAlturaBarra);
    cmdGravar = botao(fraBotoesI, "cmdGravar", QStringLiteral("&Gravar"));
    cmdCancelar = botao(fraBotoesI, "cmdCancelar", QStringLiteral("&Cancelar"));
    colocaTwips(cmdGravar, 0, (kAlturaBarra - kAlturaBotao) / 2, kLarguraBotao, kAlturaBotao);
    colocaTwips(cmdCancelar, pageW - 2 * kMargem - kLarguraBotao, (kAlturaBarra - kAlturaBotao) / 2, kLarguraBotao,
                kAlturaBotao);

    SSTab->addTab(consulta, QStringLiteral("Consulta"));
    SSTab->addTab(registo, QStringLiteral("Introdução / Alteração"));

    lblControlo = new QLabel(this);
    lblControlo->setObjectName(QStringLiteral("lblControlo"));
    lblControlo->hide();

    // The deletion panel.
    frEliminacao = new QFrame(this);
    frEliminacao->setObjectName(QStringLiteral("frEliminacao"));
    frEliminacao->setFrameShape(QFrame::Panel);
    frEliminacao->setFrameShadow(QFrame::Raised);
    frEliminacao->setAutoFillBackground(true);
    colocaTwips(frEliminacao, 0, 0, 4215, 1095);
    lblEliminacao = new QLabel(QStringLiteral("Tem a certeza que quer eliminar ?"), frEliminacao);
    lblEliminacao->setObjectName(QStringLiteral("lblEliminacao"));
    lblEliminacao->setAlignment(Qt::AlignCenter);
    lblEliminacao->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    colocaTwips(lblEliminacao, 120, 120, 3975, 315);
    cmdSim = botao(frEliminacao, "cmdSim", QStringLiteral("&Sim"), false);
    colocaTwips(cmdSim, 840, 600, 1215, kAlturaBotao);
    cmdNao = botao(frEliminacao, "cmdNao", QStringLiteral("&Não"), false);
    colocaTwips(cmdNao, 2160, 600, 1215, kAlturaBotao);
    frEliminacao->hide();

    // The search panel.
    frProcura = new QFrame(this);
    frProcura->setObjectName(QStringLiteral("frProcura"));
    frProcura->setFrameShape(QFrame::Panel);
    frProcura->setFrameShadow(QFrame::Raised);
    frProcura->setAutoFillBackground(true);
    colocaTwips(frProcura, 0, 0, 4215, 1335);
    txtPesq = new QLineEdit(frProcura);
    txtPesq->setObjectName(QStringLiteral("txtPesq"));
    txtPesq->setProperty("Tag", QStringLiteral("1"));
    colocaTwips(txtPesq, 120, 120, 3975, 315);
    optCodigo = new QRadioButton(QStringLiteral("&1 Código"), frProcura);
    optCodigo->setObjectName(QStringLiteral("optCodigo"));
    colocaTwips(optCodigo, 120, 540, 1455, 255);
    optDescricao = new QRadioButton(QStringLiteral("&2 Descrição"), frProcura);
    optDescricao->setObjectName(QStringLiteral("optDescricao"));
    colocaTwips(optDescricao, 120, 840, 1455, 255);
    cmdProcurar = botao(frProcura, "cmdProcurar", QStringLiteral("&Procurar"));
    colocaTwips(cmdProcurar, 2880, 720, 1215, kAlturaBotao);
    optCodigo->setChecked(true);
    frProcura->hide();

    new KeyPreview(this);
    for (QWidget *w : {static_cast<QWidget *>(txtCodigo), static_cast<QWidget *>(txtDescricao),
                       static_cast<QWidget *>(txtPesq)})
        w->installEventFilter(this);

    connect(cmdAdicionar, &QPushButton::clicked, this, &frmTabelaComum::cmdAdicionar_Click);
    connect(cmdAlterar, &QPushButton::clicked, this, &frmTabelaComum::cmdAlterar_Click);
    connect(cmdPesquisar, &QPushButton::clicked, this, &frmTabelaComum::cmdPesquisar_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmTabelaComum::cmdRefresh_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &frmTabelaComum::cmdEliminar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmTabelaComum::cmdFechar_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &frmTabelaComum::cmdGravar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmTabelaComum::cmdCancelar_Click);
    connect(cmdSim, &QPushButton::clicked, this, &frmTabelaComum::cmdSim_Click);
    connect(cmdNao, &QPushButton::clicked, this, &frmTabelaComum::cmdNao_Click);
    connect(cmdProcurar, &QPushButton::clicked, this, &frmTabelaComum::cmdProcurar_Click);
    connect(optCodigo, &QRadioButton::clicked, this, &frmTabelaComum::optCodigo_Click);
    connect(optDescricao, &QRadioButton::clicked, this, &frmTabelaComum::optDescricao_Click);
    connect(lvwLista, &QTreeWidget::itemDoubleClicked, this, &frmTabelaComum::lvwLista_DblClick);
    connect(lvwLista->header(), &QHeaderView::sectionClicked, this, &frmTabelaComum::lvwLista_ColumnClick);
}

// --- Opening ---------------------------------------------------------------------

void frmTabelaComum::xTitulo(const QString &texto)
{
    setWindowTitle(texto);
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
        moldura->setWindowTitle(texto);
}

void frmTabelaComum::xTabela(const QString &texto)
{
    m_dados.setTabela(texto);
}

void frmTabelaComum::Mostra()
{
    show();
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        moldura->show();
        if (QMdiArea *area = moldura->mdiArea())
            area->setActiveSubWindow(moldura);
    }
    activateWindow();
}

void frmTabelaComum::Form_Load()
{
    Session &session = Session::instance();
    AgencyChildForm::Posiciona(*this);
    AgencyChildForm::LigaDesactivacao(*this, [this] { Form_Deactivate(); });
    mostraConsulta();
    Orbo::Cria_lvwLISTA(lvwLista, kColunasLista);
    ListView::setSortColumn(lvwLista, 1, Qt::AscendingOrder);
    ListView::setSorted(lvwLista, true);
    ListView::setGridLines(lvwLista, session.blnGridLine);
}

void frmTabelaComum::Form_Deactivate()
{
    BackgroundPicture::sendToBack();
}

bool frmTabelaComum::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            selecionaDepois(box);
    } else if (watched == txtCodigo && saiuDaCaixa(event) && txtCodigo->isVisible()) {
        // Not while the window closes: that is no leaving for another control.
        txtCodigo_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// --- Pages and panels ------------------------------------------------------------

void frmTabelaComum::mostraConsulta()
{
    SSTab->setTabEnabled(0, true);
    SSTab->setCurrentIndex(0);
    SSTab->setTabEnabled(1, false);
    fraBotoesC->setEnabled(true);
    fraBotoesI->setEnabled(false);
}

void frmTabelaComum::mostraRegisto()
{
    SSTab->setTabEnabled(1, true);
    SSTab->setCurrentIndex(1);
    SSTab->setTabEnabled(0, false);
    fraBotoesC->setEnabled(false);
    fraBotoesI->setEnabled(true);
}

void frmTabelaComum::mostraPainel(QFrame *painel, QWidget *foco)
{
    SSTab->setEnabled(false);
    painel->raise();
    const int top = kAlturaTwips / 2 - Twips::fromPixels(painel->height()) + 120;
    const int left = kLarguraTwips / 2 - Twips::fromPixels(painel->width()) / 2 - 120;
    painel->move(Twips::toPixels(left), Twips::toPixels(top));
    painel->show();
    foco->setFocus(Qt::OtherFocusReason);
}

QTreeWidgetItem *frmTabelaComum::linhaSeleccionada() const
{
    if (QTreeWidgetItem *linha = lvwLista->currentItem())
        return linha;
    return ListView::rowCount(lvwLista) > 0 ? lvwLista->topLevelItem(0) : nullptr;
}

// --- The list's bar ------------------------------------------------------------------

void frmTabelaComum::cmdRefresh_Click()
{
    m_dados.CarregaLista(*this);
    lvwLista->setFocus(Qt::OtherFocusReason);
}

void frmTabelaComum::cmdAdicionar_Click()
{
    txtCodigo->setEnabled(true);
    mostraRegisto();
    txtCodigo->setText(m_dados.ProximoCodigo());
    txtDescricao->clear();
    lblControlo->setText(QStringLiteral("N"));
    QCoreApplication::processEvents();
    txtCodigo->setFocus(Qt::OtherFocusReason);
    // The focus may have reached the box while the bar was disabled, before
    // the proposal was written: the proposal is selected, ready to be typed
    // over.
    txtCodigo->selectAll();
}

void frmTabelaComum::cmdAlterar_Click()
{
    QTreeWidgetItem *linha = linhaSeleccionada();
    if (!linha)
        return;
    // Mode and code box first: the page switch may move the focus into the
    // code box, and leaving it must not look the code up as a new one.
    lblControlo->setText(QStringLiteral("A"));
    txtCodigo->setEnabled(false);
    txtCodigo->setText(linha->text(1));
    txtDescricao->setText(linha->text(2));
    mostraRegisto();
    txtDescricao->setFocus(Qt::OtherFocusReason);
}

void frmTabelaComum::cmdPesquisar_Click()
{
    mostraPainel(frProcura, txtPesq);
    txtPesq->selectAll();
}

void frmTabelaComum::cmdEliminar_Click()
{
    if (ListView::rowCount(lvwLista) == 0)
        return;
    mostraPainel(frEliminacao, cmdNao);
}

void frmTabelaComum::cmdFechar_Click()
{
    LoadedForms::unload(this);
}

// --- The record's bar ----------------------------------------------------------------

void frmTabelaComum::cmdGravar_Click()
{
    QCoreApplication::processEvents();
    if (txtCodigo->text().isEmpty()) {
        txtCodigo->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (txtDescricao->text().isEmpty()) {
        txtDescricao->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString modo = lblControlo->text();
    if (!m_dados.Grava(modo, txtCodigo->text(), txtDescricao->text())) {
        Dialogs::message(MessageIcon::Critical, kMensagemFalhaGravacao);
        // Altering, the code box is disabled and holds the row's code: it is
        // kept, so the save can be tried again.
        if (modo == QLatin1String("A")) {
            txtDescricao->setFocus(Qt::OtherFocusReason);
        } else {
            txtCodigo->clear();
            txtCodigo->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    m_dados.CarregaLista(*this);
    mostraConsulta();
    lvwLista->setFocus(Qt::OtherFocusReason);
    if (modo == QLatin1String("N") && Session::instance().blnContinuaAdicionar)
        cmdAdicionar_Click();
}

void frmTabelaComum::cmdCancelar_Click()
{
    mostraConsulta();
    lblControlo->clear();
    lvwLista->setFocus(Qt::OtherFocusReason);
}

void frmTabelaComum::txtCodigo_LostFocus()
{
    const QString aparado = txtCodigo->text().trimmed();
    if (!aparado.isEmpty())
        txtCodigo->setText(EDiv::Zerar(aparado, int(TabelaComumDados::kLarguraCodigo)));
    if (lblControlo->text() == QLatin1String("A"))
        return;
    if (!m_dados.ExisteCodigo(txtCodigo->text().trimmed()))
        return;
    Dialogs::message(MessageIcon::Critical, kMensagemRegistoExistente);
    txtCodigo->setText(m_dados.ProximoCodigo());
    QCoreApplication::processEvents();
    // Back into the box once the focus change that left it has ended, unless
    // that change left the record page (Cancelar).
    QPointer<QLineEdit> box(txtCodigo);
    QMetaObject::invokeMethod(
        this,
        [box] {
            if (box && box->isEnabled() && box->isVisible())
                EDiv::Sel(box);
        },
        Qt::QueuedConnection);
}

// --- The deletion panel ----------------------------------------------------------------

void frmTabelaComum::cmdSim_Click()
{
    if (QTreeWidgetItem *linha = linhaSeleccionada()) {
        const TabelaComumDados::Eliminacao feito = m_dados.Elimina(linha->text(1), linha->text(0).toLongLong());
        if (feito == TabelaComumDados::Eliminacao::EmUso) {
            Dialogs::message(MessageIcon::Critical, kMensagemEmUso);
        } else {
            lblControlo->setText(QStringLiteral("E"));
            m_dados.CarregaLista(*this);
        }
    }
    cmdNao_Click();
}

void frmTabelaComum::cmdNao_Click()
{
    SSTab->setEnabled(true);
    frEliminacao->hide();
    lvwLista->setFocus(Qt::OtherFocusReason);
}

// --- The search panel -----------------------------------------------------------------

void frmTabelaComum::cmdProcurar_Click()
{
    m_dados.PesquisaLista(*this, optCodigo->isChecked() ? QStringLiteral("Codigo") : QStringLiteral("Descricao"),
                          txtPesq->text());
    SSTab->setEnabled(true);
    frProcura->hide();
    QCoreApplication::processEvents();
    lvwLista->setFocus(Qt::OtherFocusReason);
}

void frmTabelaComum::optCodigo_Click()
{
    txtPesq->setFocus(Qt::OtherFocusReason);
}

void frmTabelaComum::optDescricao_Click()
{
    txtPesq->setFocus(Qt::OtherFocusReason);
}

// --- The list ---------------------------------------------------------------------------

void frmTabelaComum::lvwLista_DblClick()
{
    cmdAlterar_Click();
}

void frmTabelaComum::lvwLista_ColumnClick(int column)
{
    m_intOrdem = 1 - m_intOrdem;
    ListView::setSortColumn(lvwLista, column, m_intOrdem == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    ListView::setSorted(lvwLista, true);
    lvwLista->setFocus(Qt::OtherFocusReason);
}

} // namespace wk
