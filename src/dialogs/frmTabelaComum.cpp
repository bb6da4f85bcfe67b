#include "dialogs/frmTabelaComum.h"

#include "agency/AgencyChildForm.h"
#include "agency/WMenu.h"
#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "common/LimiteDigitacao.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace wk {

const QString frmTabelaComum::kMensagemEmUso = QStringLiteral("Registo já inserido em Outras Fichas");

namespace {

QPointer<frmTabelaComum> &instancia()
{
    static QPointer<frmTabelaComum> form;
    return form;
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
    : JanelaTabelaCodigos(QStringLiteral("frmTabelaComum"), {7575, 4545, 3615, QStringLiteral("Código")}, parent)
{
    // Typing stops at the columns' widths; the program's own text is never
    // cut (QLineEdit::setMaxLength would cut it), so a proposal longer than
    // the box stays whole.
    LimiteDigitacao::aplica(txtCodigo, TabelaComumDados::kLarguraCodigo);
    LimiteDigitacao::aplica(txtDescricao, TabelaComumDados::kLarguraDescricao);
    for (QWidget *w : {static_cast<QWidget *>(txtCodigo), static_cast<QWidget *>(txtDescricao),
                       static_cast<QWidget *>(txtPesq)})
        w->installEventFilter(this);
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
    mostraPaginaLista();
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
    mostraPaginaRegisto();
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
    mostraPaginaRegisto();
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
    mostraPaginaLista();
    lvwLista->setFocus(Qt::OtherFocusReason);
    if (modo == QLatin1String("N") && Session::instance().blnContinuaAdicionar)
        cmdAdicionar_Click();
}

void frmTabelaComum::cmdCancelar_Click()
{
    mostraPaginaLista();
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
