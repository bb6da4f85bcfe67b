#include "agency/TabelaEditor.h"

#include "agency/AgencyChildForm.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "lookup/Tabelas.h"
#include "platform/Dialogs.h"
#include "platform/db/Recordset.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace wk {

const QString TabelaEditor::kColunasLista = QStringLiteral("Núm.Reg.,0/Código,1500/Descrição,5200/");
const QString TabelaEditor::kMensagemFalhaGravacao =
    QStringLiteral("Ocorreu um erro ao tentar gravar o registo.\rTente Novamente.");
const QString TabelaEditor::kMensagemRegistoExistente = QStringLiteral(" A T E N Ç Ã O !    Registo já existente.");

namespace {

constexpr int kMargem = 120;        // twips
constexpr int kMargemExterior = 45; // twips, around the tab control
constexpr int kAlturaBarra = 495;   // a button bar
constexpr int kLarguraBotao = 1095; // a bar's button
constexpr int kAlturaBotao = 375;
constexpr int kAlturaSeparadores = 375; // the tab control's captions

const char kSelTudo[] = "wkSelTudo";

// The sort flag of the editors that keep it between openings, by form name.
QHash<QString, int> &ordensGuardadas()
{
    static QHash<QString, int> ordens;
    return ordens;
}

QPushButton *botao(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setProperty("Tag", QStringLiteral("1"));
    return b;
}

} // namespace

void TabelaEditor::colocaTwips(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                         Twips::toPixels(height));
}

TabelaEditor::TabelaEditor(const QString &formName, const QString &tabela, int larguraCodigo, const QString &caption,
                           int larguraTwips, int alturaTwips, QWidget *parent)
    : QWidget(parent)
    , m_dados(tabela, caption)
    , m_larguraCodigo(larguraCodigo)
    , m_larguraTwips(larguraTwips)
    , m_alturaTwips(alturaTwips)
{
    setObjectName(formName);
    setWindowTitle(caption);
    setFixedSize(Twips::toPixels(larguraTwips), Twips::toPixels(alturaTwips));
    AgencyChildForm::LetraDesenhada(*this);

    // The tab control fills the form but for a thin border, so the record
    // page holds a field 6015 twips wide beside its labels.
    const int tabW = larguraTwips - 2 * kMargemExterior;
    const int tabH = alturaTwips - 2 * kMargemExterior;
    const int pageW = tabW - 60;
    const int pageH = tabH - kAlturaSeparadores - 60;

    SSTab = new QTabWidget(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    colocaTwips(SSTab, kMargemExterior, kMargemExterior, tabW, tabH);

    // Page 0: the list and its bar.
    m_paginaLista = new QWidget;
    m_paginaLista->setObjectName(QStringLiteral("Pagina0"));
    lvwLista = new QTreeWidget(m_paginaLista);
    lvwLista->setObjectName(QStringLiteral("lvwLista"));
    lvwLista->setProperty("Tag", QStringLiteral("1"));
    colocaTwips(lvwLista, kMargem, kMargem, pageW - 2 * kMargem, pageH - 3 * kMargem - kAlturaBarra);
    lblRegLista = new QLabel(m_paginaLista);
    lblRegLista->setObjectName(QStringLiteral("lblRegLista"));
    lblRegLista->hide();

    fraBotoesC = new QFrame(m_paginaLista);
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
        const int largura = pageW - 2 * kMargem;
        const int passo = (largura - kLarguraBotao) / int(barra.size() - 1);
        for (int i = 0; i < barra.size(); ++i)
            colocaTwips(barra[i], i * passo, (kAlturaBarra - kAlturaBotao) / 2, kLarguraBotao, kAlturaBotao);
    }

    // Page 1: code, description, the editor's fields and the record bar.
    m_paginaRegisto = new QWidget;
    m_paginaRegisto->setObjectName(QStringLiteral("Pagina1"));
    lblCodigo = rotulo(QStringLiteral("Codigo"), 240, 480);
    txtCodigo = new QLineEdit(m_paginaRegisto);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    txtCodigo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (larguraCodigo > 0)
        txtCodigo->setMaxLength(larguraCodigo);
    txtCodigo->setProperty("Tag", QStringLiteral("1"));
    colocaTwips(txtCodigo, 1320, 480, 855, 315);
    selecionaAoFocar(txtCodigo);
    txtCodigo->installEventFilter(this);
    lblDescricao = rotulo(QStringLiteral("Descrição"), 240, 840);
    txtDescricao = new QLineEdit(m_paginaRegisto);
    txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    txtDescricao->setProperty("Tag", QStringLiteral("1"));
    colocaTwips(txtDescricao, 1320, 840, 6015 < pageW - 1440 ? 6015 : pageW - 1440, 315);
    selecionaAoFocar(txtDescricao);

    fraBotoesI = new QFrame(m_paginaRegisto);
    fraBotoesI->setObjectName(QStringLiteral("fraBotoesI"));
    cmdGravar = botao(fraBotoesI, "cmdGravar", QStringLiteral("&Gravar"));
    cmdCancelar = botao(fraBotoesI, "cmdCancelar", QStringLiteral("&Cancelar"));
    {
        const int largura = pageW - 2 * kMargem;
        colocaTwips(fraBotoesI, kMargem, pageH - kMargem - kAlturaBarra, largura, kAlturaBarra);
        colocaTwips(cmdGravar, 0, (kAlturaBarra - kAlturaBotao) / 2, kLarguraBotao, kAlturaBotao);
        colocaTwips(cmdCancelar, largura - kLarguraBotao, (kAlturaBarra - kAlturaBotao) / 2, kLarguraBotao,
                    kAlturaBotao);
    }

    SSTab->addTab(m_paginaLista, QStringLiteral("Consulta"));
    SSTab->addTab(m_paginaRegisto, QStringLiteral("Introdução / Alteração"));

    lblControlo = new QLabel(this);
    lblControlo->setObjectName(QStringLiteral("lblControlo"));
    lblControlo->hide();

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

    // The delete-confirmation panel.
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
    cmdSim = new QPushButton(QStringLiteral("&Sim"), frEliminacao);
    cmdSim->setObjectName(QStringLiteral("cmdSim"));
    cmdSim->setAutoDefault(false);
    colocaTwips(cmdSim, 840, 600, 1215, kAlturaBotao);
    cmdNao = new QPushButton(QStringLiteral("&Não"), frEliminacao);
    cmdNao->setObjectName(QStringLiteral("cmdNao"));
    cmdNao->setAutoDefault(false);
    colocaTwips(cmdNao, 2160, 600, 1215, kAlturaBotao);
    frEliminacao->hide();

    // Browsing: the record page and its bar out of reach.
    SSTab->setCurrentIndex(0);
    SSTab->setTabEnabled(1, false);
    fraBotoesI->setEnabled(false);

    new KeyPreview(this);
    lvwLista->installEventFilter(this);
    txtPesq->installEventFilter(this);

    connect(cmdAdicionar, &QPushButton::clicked, this, &TabelaEditor::cmdAdicionar_Click);
    connect(cmdAlterar, &QPushButton::clicked, this, &TabelaEditor::cmdAlterar_Click);
    connect(cmdPesquisar, &QPushButton::clicked, this, &TabelaEditor::cmdPesquisar_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &TabelaEditor::cmdRefresh_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &TabelaEditor::cmdEliminar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &TabelaEditor::cmdFechar_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &TabelaEditor::cmdGravar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &TabelaEditor::cmdCancelar_Click);
    connect(cmdProcurar, &QPushButton::clicked, this, &TabelaEditor::cmdProcurar_Click);
    connect(optCodigo, &QRadioButton::clicked, this, &TabelaEditor::optCodigo_Click);
    connect(optDescricao, &QRadioButton::clicked, this, &TabelaEditor::optDescricao_Click);
    connect(txtPesq, &QLineEdit::returnPressed, this, &TabelaEditor::txtPesq_KeyPress);
    connect(cmdSim, &QPushButton::clicked, this, &TabelaEditor::cmdSim_Click);
    connect(cmdNao, &QPushButton::clicked, this, &TabelaEditor::cmdNao_Click);
    connect(lvwLista, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { lvwLista_ItemClick(current); });
    connect(lvwLista, &QTreeWidget::itemDoubleClicked, this, &TabelaEditor::lvwLista_DblClick);
    connect(lvwLista->header(), &QHeaderView::sectionClicked, this, &TabelaEditor::lvwLista_ColumnClick);
}

TabelaEditor::~TabelaEditor() = default;

QLabel *TabelaEditor::rotulo(const QString &texto, int left, int top, int width)
{
    auto *label = new QLabel(texto, m_paginaRegisto);
    colocaTwips(label, left, top, width, 315);
    return label;
}

void TabelaEditor::selecionaAoFocar(QWidget *box)
{
    box->setProperty(kSelTudo, true);
    box->installEventFilter(this);
}

void TabelaEditor::colocaBotoesRegisto(int topTwips)
{
    const QRect r = fraBotoesI->geometry();
    fraBotoesI->move(r.x(), Twips::toPixels(topTwips));
}

void TabelaEditor::acabaConstrucao()
{
    // The record page's controls in creation order, the record bar last.
    QWidget *anterior = nullptr;
    for (QObject *child : m_paginaRegisto->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w == fraBotoesI || (w->focusPolicy() == Qt::NoFocus && !w->focusProxy()))
            continue;
        if (anterior)
            QWidget::setTabOrder(anterior, w);
        anterior = w;
    }
    if (anterior)
        QWidget::setTabOrder(anterior, cmdGravar);
    QWidget::setTabOrder(cmdGravar, cmdCancelar);
}

QString TabelaEditor::normalizaCodigo(const QString &texto) const
{
    const QString aparado = texto.trimmed();
    if (aparado.isEmpty())
        return texto;
    return EDiv::Zerar(aparado, int(m_larguraCodigo));
}

QTreeWidgetItem *TabelaEditor::linhaSeleccionada() const
{
    return lvwLista->currentItem();
}

// --- Pages and panels ----------------------------------------------------------

void TabelaEditor::mostraPaginaLista()
{
    SSTab->setTabEnabled(0, true);
    SSTab->setCurrentIndex(0);
    SSTab->setTabEnabled(1, false);
    fraBotoesC->setEnabled(true);
    fraBotoesI->setEnabled(false);
}

void TabelaEditor::mostraPaginaRegisto(const QString &modo)
{
    SSTab->setTabEnabled(1, true);
    SSTab->setCurrentIndex(1);
    SSTab->setTabEnabled(0, false);
    fraBotoesC->setEnabled(false);
    fraBotoesI->setEnabled(true);
    entrouNoRegisto(modo);
}

void TabelaEditor::mostraPainel(QFrame *painel, QWidget *foco)
{
    SSTab->setEnabled(false);
    painel->raise();
    const int top = m_alturaTwips / 2 - Twips::fromPixels(painel->height()) + 120;
    const int left = m_larguraTwips / 2 - Twips::fromPixels(painel->width()) / 2 - 120;
    painel->move(Twips::toPixels(left), Twips::toPixels(top));
    painel->show();
    foco->setFocus(Qt::OtherFocusReason);
}

void TabelaEditor::focaLista()
{
    // A list that has the focus already takes it again (a reload cleared
    // its selection).
    if (lvwLista->hasFocus())
        lvwLista_GotFocus();
    else
        lvwLista->setFocus(Qt::OtherFocusReason);
}

void TabelaEditor::recarregaLista()
{
    Tabelas::CarregaListaTabela(*this, tabela());
}

// --- Form events ---------------------------------------------------------------

void TabelaEditor::Form_Load()
{
    m_carregado = true;
    Session &session = Session::instance();
    if (session.blnCriandoAcessos)
        return;
    AgencyChildForm::Posiciona(*this, usaIconeAplicacao());
    m_ordemLista = libertaInstanciaAoFechar() ? 0 : ordensGuardadas().value(objectName(), 0);

    mostraPaginaLista();

    Orbo::Cria_lvwLISTA(lvwLista, kColunasLista);
    ListView::setSortColumn(lvwLista, 1, Qt::AscendingOrder);
    ListView::setSorted(lvwLista, true);
    ListView::setGridLines(lvwLista, session.blnGridLine);
    aoCarregar();
    recarregaLista();
}

void TabelaEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && !m_ligadoMoldura) {
        m_ligadoMoldura = true;
        if (libertaInstanciaAoFechar())
            sub->setAttribute(Qt::WA_DeleteOnClose);
        AgencyChildForm::LigaDesactivacao(*this, [this] { Form_Deactivate(); });
    }
    if (!m_carregado)
        Form_Load();
}

void TabelaEditor::closeEvent(QCloseEvent *event)
{
    // Form_QueryUnload: a released editor goes with its window (a child
    // window's frame is released with it, see showEvent). An editor that
    // keeps its state has stored its sort flag at each column click.
    if (libertaInstanciaAoFechar() && !parentWidget())
        setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

void TabelaEditor::Form_Deactivate()
{
    if (enviaImagemParaTras())
        BackgroundPicture::sendToBack();
}

bool TabelaEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == lvwLista) {
            lvwLista_GotFocus();
        } else if (watched == txtPesq) {
            txtPesq_GotFocus();
        } else if (watched->property(kSelTudo).toBool()) {
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                edit->selectAll();
        }
    } else if (watched == txtCodigo && saiuDaCaixa(event)) {
        txtCodigo_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

bool TabelaEditor::saiuDaCaixa(QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// --- The list bar ----------------------------------------------------------------

void TabelaEditor::cmdAdicionar_Click()
{
    txtCodigo->setEnabled(true);
    mostraPaginaRegisto(QStringLiteral("N"));
    txtCodigo->setText(propoeCodigo() ? m_dados.ProximoCodigo() : QString());
    txtDescricao->clear();
    limpaCampos();
    lblControlo->setText(QStringLiteral("N"));
    QCoreApplication::processEvents();
    txtCodigo->setFocus(Qt::OtherFocusReason);
    // Disabling the list bar that held the focus has already moved it into
    // the code box, before the proposal was written: no focus event selects
    // the proposal then, so it is selected here, ready to be typed over.
    txtCodigo->selectAll();
}

void TabelaEditor::cmdAlterar_Click()
{
    if (ListView::rowCount(lvwLista) == 0)
        return;
    QTreeWidgetItem *linha = linhaSeleccionada();
    if (!linha)
        return;
    bool numero = false;
    const long long numRegisto = linha->text(0).toLongLong(&numero);
    if (!numero)
        return;
    Recordset rs;
    if (!m_dados.LeRegisto(numRegisto, rs))
        return; // the row is gone: the editor stays on the list
    txtCodigo->setText(rs.text(QStringLiteral("Codigo")));
    txtDescricao->setText(rs.text(QStringLiteral("Descricao")));
    preencheCampos(rs);
    rs.close();
    // Mode and code box first: the page switch may move the focus into the
    // code box, and leaving it must not look the code up as a new one.
    lblControlo->setText(QStringLiteral("A"));
    txtCodigo->setEnabled(false);
    mostraPaginaRegisto(QStringLiteral("A"));
    txtDescricao->setFocus(Qt::OtherFocusReason);
}

void TabelaEditor::cmdPesquisar_Click()
{
    mostraPainel(frProcura, txtPesq);
}

void TabelaEditor::cmdRefresh_Click()
{
    recarregaLista();
    focaLista();
}

void TabelaEditor::cmdEliminar_Click()
{
    if (ListView::rowCount(lvwLista) == 0)
        return;
    mostraPainel(frEliminacao, cmdNao);
}

void TabelaEditor::cmdFechar_Click()
{
    LoadedForms::unload(this);
}

// --- The record bar --------------------------------------------------------------

void TabelaEditor::cmdGravar_Click()
{
    QCoreApplication::processEvents();
    QList<QWidget *> obrigatorios{txtCodigo, txtDescricao};
    obrigatorios += camposObrigatorios();
    for (QWidget *campo : std::as_const(obrigatorios)) {
        const QVariant texto = campo->property("text");
        if (texto.toString().isEmpty()) {
            campo->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    const QString modo = lblControlo->text();
    if (!m_dados.Grava(modo, txtCodigo->text(), txtDescricao->text(), camposGravacao())) {
        gravacaoFalhou(m_dados.ultimoErro());
        return;
    }
    recarregaLista();
    mostraPaginaLista();
    focaLista();
    if (modo == QLatin1String("N") && Session::instance().blnContinuaAdicionar)
        cmdAdicionar_Click();
}

void TabelaEditor::gravacaoFalhou(const ErrorInfo &)
{
    Dialogs::message(MessageIcon::Critical, kMensagemFalhaGravacao);
    txtCodigo->clear();
    if (txtCodigo->isEnabled() && txtCodigo->isVisible())
        txtCodigo->setFocus(Qt::OtherFocusReason);
}

void TabelaEditor::cmdCancelar_Click()
{
    mostraPaginaLista();
    lblControlo->clear();
    focaLista();
}

// --- The code box --------------------------------------------------------------------

void TabelaEditor::txtCodigo_LostFocus()
{
    txtCodigo->setText(normalizaCodigo(txtCodigo->text()));
    if (lblControlo->text() == QLatin1String("A"))
        return;
    if (!m_dados.ExisteCodigo(txtCodigo->text().trimmed()))
        return;
    Dialogs::message(MessageIcon::Critical, kMensagemRegistoExistente);
    if (!propoeCodigo()) {
        txtCodigo->clear();
        return;
    }
    txtCodigo->setText(m_dados.ProximoCodigo());
    QCoreApplication::processEvents();
    // Back into the box once the focus change that left it has ended.
    QPointer<QLineEdit> caixa(txtCodigo);
    QMetaObject::invokeMethod(
        this,
        [caixa] {
            if (caixa)
                EDiv::Sel(caixa);
        },
        Qt::QueuedConnection);
}

// --- The search panel ----------------------------------------------------------------

void TabelaEditor::cmdProcurar_Click()
{
    if (optCodigo->isChecked()) {
        if (m_larguraCodigo > 0)
            txtPesq->setText(EDiv::Zerar(txtPesq->text(), int(m_larguraCodigo)));
        Tabelas::PesquisaListaTabela(*this, tabela(), QStringLiteral("Codigo"), txtPesq->text());
    } else {
        Tabelas::PesquisaListaTabela(*this, tabela(), QStringLiteral("Descricao"), txtPesq->text());
    }
    SSTab->setEnabled(true);
    frProcura->hide();
    QCoreApplication::processEvents();
    focaLista();
}

void TabelaEditor::optCodigo_Click()
{
    txtPesq->setFocus(Qt::OtherFocusReason);
}

void TabelaEditor::optDescricao_Click()
{
    txtPesq->setFocus(Qt::OtherFocusReason);
}

void TabelaEditor::txtPesq_GotFocus()
{
    txtPesq->selectAll();
}

void TabelaEditor::txtPesq_KeyPress()
{
    // Enter that reached the box (the key convention takes it first).
    cmdProcurar_Click();
}

// --- The confirmation panel ------------------------------------------------------------

void TabelaEditor::cmdSim_Click()
{
    QTreeWidgetItem *linha = linhaSeleccionada();
    if (linha) {
        lblControlo->setText(QStringLiteral("E"));
        m_dados.Elimina(linha->text(1), linha->text(2), linha->text(0).toLongLong());
        recarregaLista();
    }
    cmdNao_Click();
}

void TabelaEditor::cmdNao_Click()
{
    SSTab->setEnabled(true);
    frEliminacao->hide();
    focaLista();
}

// --- The list ------------------------------------------------------------------------------

void TabelaEditor::lvwLista_ItemClick(QTreeWidgetItem *item)
{
    if (!item || m_seleccionando)
        return;
    lblRegLista->setText(item->text(0));
}

void TabelaEditor::lvwLista_DblClick()
{
    cmdAlterar_Click();
}

void TabelaEditor::lvwLista_ColumnClick(int column)
{
    m_ordemLista = 1 - m_ordemLista;
    if (!libertaInstanciaAoFechar())
        ordensGuardadas().insert(objectName(), m_ordemLista);
    ListView::setSortColumn(lvwLista, column, m_ordemLista == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    ListView::setSorted(lvwLista, true);
    focaLista();
}

void TabelaEditor::lvwLista_GotFocus()
{
    const int linhas = ListView::rowCount(lvwLista);
    if (linhas == 0)
        return;
    // The remembered row, by its exact record number; else the first row.
    QTreeWidgetItem *escolhida = nullptr;
    const QString lembrado = lblRegLista->text();
    if (!lembrado.isEmpty()) {
        for (int i = 0; i < linhas; ++i) {
            QTreeWidgetItem *linha = ListView::row(lvwLista, i);
            if (linha->text(0) == lembrado) {
                escolhida = linha;
                break;
            }
        }
    }
    m_seleccionando = true;
    if (escolhida) {
        lvwLista->scrollToItem(escolhida);
        lvwLista->setCurrentItem(escolhida);
    } else {
        lvwLista->setCurrentItem(ListView::row(lvwLista, 0));
    }
    m_seleccionando = false;
}

} // namespace wk
