/*
 * Runs the window of a code table: a list page, a record page, and panels for searching and for
 * confirming a deletion. The first show loads the list; adding or altering fills the record page,
 * and saving hands its contents to m_dados and reloads the list. The mode kept in lblControlo
 * ("N", "A" or "E") tells these steps apart. Checks registered for a box run when the focus leaves
 * it, or earlier when a command starts with the focus still inside, and a note of the last passed
 * check avoids asking twice. Editors supply their own fields through hooks.
 */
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
#include "lookup/PesquisaTabelas.h"
#include "lookup/Tabelas.h"
#include "platform/Dialogs.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <QCloseEvent>
#include <algorithm>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace wk {

namespace {

// Dynamic property that marks the boxes whose text eventFilter selects when they receive the
// focus.
const char kSelTudo[] = "wkSelTudo";

// The width of the fields' column: the description's on a form of the
// usual width, the address lines', the notes'.
constexpr int kLarguraCampo = 6015;

// The sort flag of the editors that keep it between openings, by form name.
QHash<QString, int> &ordensGuardadas()
{
    // Built on first use and shared by all editors, so a flag outlives the window that stored it
    // but not the program.
    static QHash<QString, int> ordens;
    return ordens;
}

// The record page holds a description 6015 twips wide beside its labels,
// less on a narrow form.
JanelaTabelaCodigos::Medidas medidas(int larguraTwips, int alturaTwips)
{
    // A form 8000 twips wide has a page of 7850, which leaves 6410, so the field gets the full
    // 6015. At 7000 the page is 6850 and the field shrinks to 5410. The limit is a form of 7605.
    const int paginaW = larguraTwips - 2 * 45 - 60;
    return {larguraTwips, alturaTwips, std::min(kLarguraCampo, paginaW - 1440), QStringLiteral("Codigo")};
}

} // namespace

// Creates and wires the controls only; the rows are read by Form_Load at the first show.
TabelaEditor::TabelaEditor(const QString &formName, const QString &tabela, int larguraCodigo, const QString &caption,
                           int larguraTwips, int alturaTwips, QWidget *parent)
    : JanelaTabelaCodigos(formName, medidas(larguraTwips, alturaTwips), parent)
    , m_dados(tabela, caption)
    , m_larguraCodigo(larguraCodigo)
{
    setWindowTitle(caption);

    // Never shown: it remembers the record number of the row last chosen, so that
    // lvwLista_GotFocus can find that row again after a reload.
    lblRegLista = new QLabel(paginaLista());
    lblRegLista->setObjectName(QStringLiteral("lblRegLista"));
    lblRegLista->hide();

    // A width of 0 means a code of free length, with no limit here and no padding in the search.
    if (larguraCodigo > 0)
        txtCodigo->setMaxLength(larguraCodigo);
    selecionaAoFocar(txtCodigo);
    verificaAoSair(txtCodigo, [this] { return verificaCodigo(); });
    selecionaAoFocar(txtDescricao);
    lvwLista->installEventFilter(this);
    txtPesq->installEventFilter(this);

    connect(txtPesq, &QLineEdit::returnPressed, this, &TabelaEditor::txtPesq_KeyPress);
    connect(lvwLista, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { lvwLista_ItemClick(current); });
}

TabelaEditor::~TabelaEditor() = default;

QLabel *TabelaEditor::rotulo(const QString &texto, int left, int top, int width)
{
    auto *label = new QLabel(texto, paginaRegisto());
    colocaTwips(label, left, top, width, 315);
    return label;
}

// Fields must be created in the order they are to be visited, since acabaConstrucao takes the tab
// order from the order of creation.
QLineEdit *TabelaEditor::caixaRegisto(const char *name, const QString &caption, int top, int width, int maxLength,
                                      int larguraRotulo)
{
    rotulo(caption, kEsquerdaRotulo, top, larguraRotulo);
    auto *box = new QLineEdit(paginaRegisto());
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    box->setProperty("Tag", QStringLiteral("1"));
    colocaTwips(box, kEsquerdaCampo, top, width, 315);
    selecionaAoFocar(box);
    return box;
}

QPlainTextEdit *TabelaEditor::caixaObservacao(int top, int larguraRotulo)
{
    rotulo(QStringLiteral("Observação"), kEsquerdaRotulo, top, larguraRotulo);
    auto *notas = new QPlainTextEdit(paginaRegisto());
    notas->setObjectName(QStringLiteral("txtObserva"));
    notas->setProperty("Tag", QStringLiteral("1"));
    notas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Otherwise Tab would be typed into the notes and the keyboard could not move on to the next
    // field.
    notas->setTabChangesFocus(true);
    colocaTwips(notas, kEsquerdaCampo, top, kLarguraCampo, 765);
    return notas;
}

TabelaEditor::CodigoPostal TabelaEditor::codigoPostal(int top, int larguraRotulo)
{
    constexpr int kLarguraCaixa = 1455;
    CodigoPostal postal;
    postal.caixa = caixaRegisto("txtCodPost", QStringLiteral("Cód. Postal"), top, kLarguraCaixa, 10, larguraRotulo);
    postal.botao = new QPushButton(QStringLiteral("..."), paginaRegisto());
    postal.botao->setObjectName(QStringLiteral("cmdCodPost"));
    postal.botao->setAutoDefault(false);
    // Clicking the button leaves the focus in the box, and acabaConstrucao passes over it in the
    // tab order.
    postal.botao->setFocusPolicy(Qt::NoFocus);
    colocaTwips(postal.botao, kEsquerdaCampo + kLarguraCaixa + 30, top, 315, 315);
    postal.descricao = new QLabel(paginaRegisto());
    postal.descricao->setObjectName(QStringLiteral("lblCodPost"));
    postal.descricao->setFrameShape(QFrame::Panel);
    postal.descricao->setFrameShadow(QFrame::Sunken);
    // The button ends at 1455 + 30 + 315 = 1800 and the description starts at 1845. Its width of
    // 6015 - 1845 = 4170 makes it end level with the full-width fields.
    colocaTwips(postal.descricao, kEsquerdaCampo + kLarguraCaixa + 390, top, kLarguraCampo - kLarguraCaixa - 390, 315);
    return postal;
}

void TabelaEditor::pesquisaCodigoPostal(QLineEdit *caixa, QLabel *descricao, bool browse)
{
    bool lista = browse;
    PesquisaTabelas::instance().TabPostal(caixa, descricao, lista, QString(), QString());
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

// To be called once the editor has added its record fields: a control created later is missing
// from the chain.
void TabelaEditor::acabaConstrucao()
{
    // The record page's controls in creation order, the record bar last.
    QWidget *anterior = nullptr;
    for (QObject *child : paginaRegisto()->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // Labels and the postal code button take no focus and are skipped. A control that hands
        // its focus to a proxy stays in.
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
    // An empty code stays empty, because padding could make a code out of nothing and let it past
    // the required-field test in cmdGravar_Click.
    if (aparado.isEmpty())
        return texto;
    return EDiv::Zerar(aparado, int(m_larguraCodigo));
}

QTreeWidgetItem *TabelaEditor::linhaSeleccionada() const
{
    return lvwLista->currentItem();
}

void TabelaEditor::verificaAoSair(QWidget *caixa, const std::function<bool()> &verificacao)
{
    // A box has one check; registering another replaces it. The check returns true when the box
    // may be left and does its own reporting when not.
    m_verificacoes.insert(caixa, verificacao);
    // The code box comes here after selecionaAoFocar has already installed the filter. Qt keeps a
    // single installation of the same filter, so the events still arrive once.
    caixa->installEventFilter(this);
}

// A command can start while the focus is still in a checked box, whose check has then not run.
// This runs it first, and false tells the command to stop. Focus in another window, or in a box
// without a check, holds nothing up.
bool TabelaEditor::concluiCaixaComFoco()
{
    QWidget *foco = QApplication::focusWidget();
    if (!foco || !isAncestorOf(foco))
        return true;
    const auto verificacao = m_verificacoes.constFind(foco);
    if (verificacao == m_verificacoes.cend())
        return true;
    if (!(*verificacao)())
        return false;
    // The focus may leave the box in the command's course (a required box
    // takes it): the box is checked already, while its text stays.
    m_caixaVerificada = foco;
    m_textoVerificado = foco->property("text").toString();
    return true;
}

// --- Pages and panels ----------------------------------------------------------

void TabelaEditor::mostraPaginaRegisto(const QString &modo)
{
    JanelaTabelaCodigos::mostraPaginaRegisto();
    // The hook comes after the page switch, so the editor finds the record page already in front.
    entrouNoRegisto(modo);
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
    // Set before the early return below, so the load is tried once even when it is cut short.
    m_carregado = true;
    Session &session = Session::instance();
    // With this flag set the window gets no columns and reads no rows.
    if (session.blnCriandoAcessos)
        return;
    AgencyChildForm::Posiciona(*this, usaIconeAplicacao());
    // The flag matters only to the next column click; the list opens in ascending order of column
    // 1 whatever it holds.
    m_ordemLista = libertaInstanciaAoFechar() ? 0 : ordensGuardadas().value(objectName(), 0);

    mostraPaginaLista();

    Orbo::Cria_lvwLISTA(lvwLista, kColunasLista);
    ListView::setSortColumn(lvwLista, 1, Qt::AscendingOrder);
    ListView::setSorted(lvwLista, true);
    ListView::setGridLines(lvwLista, session.blnGridLine);
    // Runs with the columns in place and the rows still to come, so what the editor prepares here
    // is ready before the first read.
    aoCarregar();
    recarregaLista();
}

void TabelaEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // A window can be shown many times: this flag keeps the frame from being connected twice, as
    // m_carregado does for the load. Without an MDI frame around it there is nothing to connect.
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
        // Any watched box that gains the focus ends the validity of the earlier check, which
        // covered just the one departure that followed it.
        m_caixaVerificada = nullptr;
        if (watched == lvwLista) {
            lvwLista_GotFocus();
        } else if (watched == txtPesq) {
            txtPesq_GotFocus();
        } else if (watched->property(kSelTudo).toBool()) {
            // The cast limits the selection to single-line boxes.
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                edit->selectAll();
        }
    } else if (saiuDaCaixa(event) && m_verificacoes.contains(watched)) {
        // The note counts only for the same box with the same text; a box changed since then is
        // checked again.
        const bool verificada =
            watched == m_caixaVerificada && watched->property("text").toString() == m_textoVerificado;
        m_caixaVerificada = nullptr;
        // The result is dropped because the focus has already gone; the check itself has told the
        // user and changed the box.
        if (!verificada)
            m_verificacoes.value(watched)();
    }
    // The event is passed on, so the box still carries out its own focus handling.
    return QWidget::eventFilter(watched, event);
}

// --- The list bar ----------------------------------------------------------------

void TabelaEditor::cmdAdicionar_Click()
{
    // An earlier alteration leaves the box disabled, and a disabled box could not take the focus
    // further down.
    txtCodigo->setEnabled(true);
    mostraPaginaRegisto(QStringLiteral("N"));
    txtCodigo->setText(propoeCodigo() ? m_dados.ProximoCodigo() : QString());
    txtDescricao->clear();
    limpaCampos();
    // cmdGravar_Click passes this mode to the save, and verificaCodigo looks a code up unless it
    // is "A".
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
    // Column 0 carries the record number as text; a row without a valid number cannot be opened.
    const long long numRegisto = linha->text(0).toLongLong(&numero);
    if (!numero)
        return;
    Recordset rs;
    // The record is read afresh, since the list row may be older than the table and does not carry
    // the editor's own fields.
    if (!m_dados.LeRegisto(numRegisto, rs))
        return; // the row is gone: the editor stays on the list
    txtCodigo->setText(rs.text(QStringLiteral("Codigo")));
    txtDescricao->setText(rs.text(QStringLiteral("Descricao")));
    preencheCampos(rs);
    rs.close();
    // Kept for cmdGravar_Click, which names the row to rewrite by this number.
    m_numRegisto = numRegisto;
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
    // Nothing is deleted yet: cmdSim_Click does that once the user agrees.
    mostraPainel(frEliminacao, cmdNao);
}

void TabelaEditor::cmdFechar_Click()
{
    // Must stay the last statement, as an editor that is released on closing may not outlive it.
    LoadedForms::unload(this);
}

// --- The record bar --------------------------------------------------------------

void TabelaEditor::cmdGravar_Click()
{
    // Pending events, a focus change among them, are handled before the next line asks which box
    // has the focus.
    QCoreApplication::processEvents();
    if (!concluiCaixaComFoco())
        return;
    // Code and description come first, then the editor's own fields; the first empty one takes the
    // focus and nothing is saved.
    QList<QWidget *> obrigatorios{txtCodigo, txtDescricao};
    obrigatorios += camposObrigatorios();
    for (QWidget *campo : std::as_const(obrigatorios)) {
        // A required field must have a "text" property. A QPlainTextEdit has none, so it would
        // count as empty whatever it held.
        const QVariant texto = campo->property("text");
        if (texto.toString().isEmpty()) {
            campo->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    const QString modo = lblControlo->text();
    // A new record has no number yet and passes 0.
    const long long numRegisto = modo == QLatin1String("N") ? 0 : m_numRegisto;
    if (!m_dados.Grava(modo, txtCodigo->text(), txtDescricao->text(), camposGravacao(), numRegisto)) {
        // The record page stays open with the list as it was.
        gravacaoFalhou(m_dados.ultimoErro());
        return;
    }
    recarregaLista();
    mostraPaginaLista();
    focaLista();
    // With continuous adding on, a saved new record leads straight to the next blank one; an
    // alteration always ends on the list.
    if (modo == QLatin1String("N") && Session::instance().blnContinuaAdicionar)
        cmdAdicionar_Click();
}

void TabelaEditor::gravacaoFalhou(const ErrorInfo &)
{
    Dialogs::message(MessageIcon::Critical, kMensagemFalhaGravacao);
    txtCodigo->clear();
    // The code box is disabled while a record is being altered and cannot take the focus then.
    if (txtCodigo->isEnabled() && txtCodigo->isVisible())
        txtCodigo->setFocus(Qt::OtherFocusReason);
}

void TabelaEditor::cmdCancelar_Click()
{
    if (!concluiCaixaComFoco())
        return;
    mostraPaginaLista();
    lblControlo->clear();
    focaLista();
}

// --- The code box --------------------------------------------------------------------

void TabelaEditor::txtCodigo_LostFocus()
{
    verificaCodigo();
}

// Normalises the code in the box first, so that the lookup and the save see the same form of it.
// Returns false only for a new record whose code is taken, after respondeCodigoExistente has dealt
// with the box.
bool TabelaEditor::verificaCodigo()
{
    txtCodigo->setText(normalizaCodigo(txtCodigo->text()));
    // An altered record's code is in the table by definition, so looking it up would report the
    // record against itself.
    if (lblControlo->text() == QLatin1String("A"))
        return true;
    if (!m_dados.ExisteCodigo(txtCodigo->text().trimmed()))
        return true;
    respondeCodigoExistente();
    return false;
}

void TabelaEditor::respondeCodigoExistente()
{
    Dialogs::message(MessageIcon::Critical, kMensagemRegistoExistente);
    // Without proposals the user has to type another code; with them the box gets the next one,
    // which a second user may still take before the save.
    if (!propoeCodigo()) {
        txtCodigo->clear();
        return;
    }
    txtCodigo->setText(m_dados.ProximoCodigo());
    QCoreApplication::processEvents();
    // Back into the box once the focus change that left it has ended.
    QPointer<QLineEdit> caixa(txtCodigo);
    // The editor may be closed before the queued call runs: the call is dropped with its context
    // object, and the guarded pointer covers the box.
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
        // Brings a short entry to the padded form in which codes are kept, or the search would
        // miss it.
        if (m_larguraCodigo > 0)
            txtPesq->setText(EDiv::Zerar(txtPesq->text(), int(m_larguraCodigo)));
        Tabelas::PesquisaListaTabela(*this, tabela(), QStringLiteral("Codigo"), txtPesq->text());
    } else {
        Tabelas::PesquisaListaTabela(*this, tabela(), QStringLiteral("Descricao"), txtPesq->text());
    }
    // The pages are enabled before focaLista, because a list on a disabled page cannot take the
    // focus.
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
        // The list is read again instead of having the row removed, so it shows what the table
        // really holds. `linha` must not be used after this.
        recarregaLista();
    }
    // Both answers close the panel the same way.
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
    // A reload that empties the list reports no current row, and lvwLista_GotFocus selects rows by
    // itself; neither may overwrite the row the user chose.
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
    // One flag serves all columns: from 0 the first click sorts descending, the next one
    // ascending, even when it falls on another column.
    m_ordemLista = 1 - m_ordemLista;
    // Only editors that keep their state store the flag, under the form name that Form_Load looks
    // up.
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
    // The guard keeps this selection out of lblRegLista. With "12" remembered and rows "7" and
    // "30", row "7" is selected but "12" stays remembered, so it is found again if a later reload
    // brings it back.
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
