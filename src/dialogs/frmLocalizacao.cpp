/*
 * Asks for the storage location code of a product line and shows the description the lookup gives
 * for it. Carregar puts a proposed code in the box and then runs the same check that leaving the
 * box runs, so a proposed and a typed code share one path into PesquisaTabelas. The buttons leave
 * their answer in a hidden label and hide the window; no value is returned, so the opener has to
 * read the controls before it calls Unload.
 */
#include "dialogs/frmLocalizacao.h"

#include "common/ControlosTwips.h"
#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/LimiteDigitacao.h"
#include "dialogs/LinhaProdutoAjudas.h"
#include "lookup/PesquisaTabelas.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wk {

const QString frmLocalizacao::kCaption = QStringLiteral("Localização do produto");

namespace {

QPointer<frmLocalizacao> &carregada()
{
    // A QPointer turns null when its window is destroyed, so isLoaded cannot report a dead window
    // and instance then builds a new one.
    static QPointer<frmLocalizacao> janela;
    return janela;
}

} // namespace

// The flags ask for a title bar without a close button. Together with closeEvent and reject, this
// leaves the two buttons as the user's way out.
frmLocalizacao::frmLocalizacao(QWidget *parent)
    : DialogoAjuda(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmLocalizacao"));
    setWindowTitle(kCaption);
    setFixedSize(Twips::toPixels(6990), Twips::toPixels(1485));

    ControlosTwips::rotulo(this, QStringLiteral("Localização"), 120, 150, 1095, Qt::PlainText);
    txtLocalizacao = new QLineEdit(this);
    txtLocalizacao->setObjectName(QStringLiteral("txtLocalizacao"));
    txtLocalizacao->setProperty("Tag", QStringLiteral("1"));
    LimiteDigitacao::aplica(txtLocalizacao, kComprimentoLocalizacao);
    ControlosTwips::coloca(txtLocalizacao, 1260, 120, 855, 315);
    cmdLocalizacao = ControlosTwips::procura(this, "cmdLocalizacao", QStringLiteral("..."), 2145, 120, 315, 315);
    // A click leaves the box's text to the search, not to a check first.
    cmdLocalizacao->setFocusPolicy(Qt::NoFocus);
    lblLocalizacao =
        ControlosTwips::descricao(this, "lblLocalizacao", 2490, 120, 4380, 315, QFrame::Panel | QFrame::Sunken);
    lblCancela = new QLabel(this);
    lblCancela->setObjectName(QStringLiteral("lblCancela"));
    lblCancela->setVisible(false);

    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("C&ontinuar"), true, false);
    ControlosTwips::coloca(cmdFechar, 3810, 600, 1500, 375);
    // In twips the button ends at 5370 + 1500 = 6870, the same right edge as the description (2490
    // + 4380), which leaves a margin of 120 in the width of 6990.
    cmdCancelar = ControlosTwips::botao(this, "cmdCancelar", QStringLiteral("&Cancelar"), true, false);
    ControlosTwips::coloca(cmdCancelar, 5370, 600, 1500, 375);

    setTabOrder(txtLocalizacao, cmdFechar);
    setTabOrder(cmdFechar, cmdCancelar);
    new KeyPreview(this);

    txtLocalizacao->installEventFilter(this);
    connect(cmdLocalizacao, &QPushButton::clicked, this, &frmLocalizacao::cmdLocalizacao_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmLocalizacao::cmdFechar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmLocalizacao::cmdCancelar_Click);
}

frmLocalizacao &frmLocalizacao::instance()
{
    if (!carregada()) {
        carregada() = new frmLocalizacao;
        carregada()->Form_Load();
    }
    return *carregada();
}

bool frmLocalizacao::isLoaded()
{
    return !carregada().isNull();
}

void frmLocalizacao::Unload()
{
    // The pointer is cleared first, so an instance call made during the unloading gets a new
    // window. The hide must come before the unload because closeEvent refuses to close a visible
    // window.
    if (frmLocalizacao *janela = carregada().data()) {
        carregada() = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

void frmLocalizacao::Form_Load()
{
    // Nothing while the program registers its forms for the access rights.
    if (Session::instance().blnCriandoAcessos)
        return;
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
}

void frmLocalizacao::Carregar(const QString &strProduto, const QString &strArmazem, const QString &strTipo)
{
    txtLocalizacao->setText(LinhaProdutoAjudas::Localizacao(strProduto, strArmazem, strTipo));
    // setText moves no focus, so the check is called directly; without it the description would
    // not follow the proposed code.
    txtLocalizacao_LostFocus();
}

void frmLocalizacao::cmdFechar_Click()
{
    // Spaces alone count as blank, and so does a code that the check has just emptied: both keep
    // the dialog open.
    if (txtLocalizacao->text().trimmed().isEmpty()) {
        txtLocalizacao->setFocus(Qt::OtherFocusReason);
        return;
    }
    lblCancela->setText(QStringLiteral("0"));
    hide();
}

void frmLocalizacao::cmdCancelar_Click()
{
    // The description label is not cleared here, so lblCancela, not lblLocalizacao, tells the
    // opener that the user cancelled.
    txtLocalizacao->clear();
    lblCancela->setText(QStringLiteral("1"));
    hide();
}

void frmLocalizacao::cmdLocalizacao_Click()
{
    PesquisaTabelas::instance().Localizacoes(txtLocalizacao, lblLocalizacao);
}

void frmLocalizacao::txtLocalizacao_GotFocus()
{
    EDiv::Sel(txtLocalizacao);
}

void frmLocalizacao::txtLocalizacao_LostFocus()
{
    bool browse = false;
    PesquisaTabelas::instance().Localizacoes(txtLocalizacao, lblLocalizacao, browse);
}

bool frmLocalizacao::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtLocalizacao) {
        if (event->type() == QEvent::FocusIn) {
            QPointer<QLineEdit> caixa(txtLocalizacao);
            // The selection waits for the next turn of the event loop, because a mouse press that
            // gave the focus would otherwise place the cursor and undo it. By then the focus may
            // have moved on, hence the second test.
            QTimer::singleShot(0, this, [this, caixa] {
                if (caixa && caixa->hasFocus())
                    txtLocalizacao_GotFocus();
            });
        } else if (event->type() == QEvent::FocusOut) {
            // Only a focus that went to another control of the window.
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            if (isVisible() && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                txtLocalizacao_LostFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLocalizacao::closeEvent(QCloseEvent *event)
{
    // No close box: while it is shown only its two buttons end it; a hidden
    // one is being unloaded.
    if (isVisible()) {
        event->ignore();
        return;
    }
    if (carregada() == this)
        carregada() = nullptr;
    event->accept();
}

// QDialog calls this on Escape and would hide the window with no answer in lblCancela; the empty
// body prevents that.
void frmLocalizacao::reject()
{
    // Ending the dialog is left to its buttons.
}

} // namespace wk
