/*
 * Runs a modal editor for one value. The constructor builds five line edits on the same spot, all
 * hidden; prepara fills and shows those the caller's flags pick, and resposta reads them back once
 * the window has closed. Leaving an editor rewrites its text in standard form through eventFilter
 * and leave, so accepting depends on focus leaving the box first. A refused date travels from
 * leave to cmdAceitar_Click in m_dataRecusada, while m_cancelado or m_fechado turns the answer
 * into kVazio.
 */
#include "dialogs/frmAlterarConteudos.h"

#include "common/ControlosTwips.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/PointerGuard.h"
#include "startup/MainMod.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace wk {

// Callers tell "no value" by comparing the answer with this text; an emptied free-text editor
// answers an empty string instead, which counts as a new value.
const QString frmAlterarConteudos::kVazio = QStringLiteral("*VAZIO*");

namespace {

constexpr int kLargura = 4365;
constexpr int kAltura = 1500;
// Window width when the free-text editor is shown, in twips like the other sizes: the editor
// starts at 1800 and is 4950 wide, so it ends at 6750 and leaves 250 at the right.
constexpr int kLarguraTexto = 7000;

QFont boldFont()
{
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
}

} // namespace

frmAlterarConteudos::frmAlterarConteudos(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAlterarConteudos"));
    setWindowTitle(QStringLiteral("Alterar Conteudo"));

    lblCampoAlterar = new QLabel(QStringLiteral("Campo a Alterar"), this);
    lblCampoAlterar->setObjectName(QStringLiteral("lblCampoAlterar"));
    lblCampoAlterar->setTextFormat(Qt::PlainText);
    lblCampoAlterar->setWordWrap(true);
    lblCampoAlterar->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCampoAlterar->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(lblCampoAlterar, 120, 240, 1695, 675);

    // Creation order is stacking order: a later sibling lies above an earlier one, so txtValor is
    // on top when several are shown. The tests in resposta and the list in showEvent depend on
    // this order.
    evalValor = editor(QStringLiteral("evalValor"), QStringLiteral("0.00"), Qt::AlignRight);
    eintInteiro = editor(QStringLiteral("eintInteiro"), QStringLiteral("1"), Qt::AlignRight);
    edatData = editor(QStringLiteral("edatData"), QString(), Qt::AlignRight);
    txtTexto = editor(QStringLiteral("txtTexto"), QString(), Qt::AlignLeft);
    txtValor = editor(QStringLiteral("txtValor"), QString(), Qt::AlignRight);
    // A refusal no longer stands once the date is typed again.
    connect(edatData, &QLineEdit::textEdited, this, [this] { m_dataRecusada = false; });

    // Gets no geometry here, because resizeEvent derives it from the window width, which prepara
    // may still change.
    lnLinha = new QFrame(this);
    lnLinha->setObjectName(QStringLiteral("lnLinha"));
    lnLinha->setFrameShape(QFrame::HLine);
    lnLinha->setProperty("Tag", QStringLiteral("1"));

    cmdAceitar = new QPushButton(QStringLiteral("&Aceitar"), this);
    cmdAceitar->setObjectName(QStringLiteral("cmdAceitar"));
    cmdAceitar->setFont(boldFont());
    cmdAceitar->setAutoDefault(false);
    cmdAceitar->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(cmdAceitar, 120, 1080, 1575, 315);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setFont(boldFont());
    cmdCancelar->setAutoDefault(false);
    cmdCancelar->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(cmdCancelar, 1800, 1080, 1575, 315);
    connect(cmdAceitar, &QPushButton::clicked, this, &frmAlterarConteudos::cmdAceitar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmAlterarConteudos::cmdCancelar_Click);

    // The form's key conventions: Enter and Escape move between the
    // controls (Escape does not cancel), quotes and accents filtered.
    new KeyPreview(this);

    setFixedSize(Twips::toPixels(kLargura), Twips::toPixels(kAltura));
    if (!Session::instance().blnCriandoAcessos) {
        setWindowIcon(Session::instance().imgIconeAplicacao);
        EDiv::CenterForm(this);
    }
}

// Makes one editor with the common size and filter. The window must be its parent, since
// eventFilter ignores line edits that are not direct children.
QLineEdit *frmAlterarConteudos::editor(const QString &name, const QString &text, Qt::Alignment alignment)
{
    auto *edit = new QLineEdit(text, this);
    edit->setObjectName(name);
    edit->setAlignment(alignment | Qt::AlignVCenter);
    edit->setProperty("Tag", QStringLiteral("1"));
    edit->setMaxLength(32767);
    edit->resize(Twips::toPixels(1575), Twips::toPixels(315));
    // The explicit hide matters twice: without it the editor would appear along with the window,
    // and isHidden is how showEvent and resposta know which editors were picked.
    edit->hide();
    edit->installEventFilter(this);
    return edit;
}

// Shows the picked editors but never hides one, so it expects a freshly built window; on a second
// call the earlier editors would remain and could still answer.
void frmAlterarConteudos::prepara(const QString &strNome_LBL, const QString &strConteudo_G, bool blnValor,
                                  bool blnInteiro, bool blnData, bool blnTexto, const QString &strCaption_Form,
                                  bool blntxtValor, long lngNumDecimais_)
{
    setWindowTitle(strCaption_Form);
    lblCampoAlterar->setText(strNome_LBL);
    // Must be set before the formatted-amount editor is filled below, and leave uses it again
    // whenever an amount is reformatted.
    m_numDecimais = lngNumDecimais_;

    const auto mostra = [](QLineEdit *edit, const QString &text) {
        edit->move(Twips::toPixels(1800), Twips::toPixels(240));
        edit->setText(text);
        edit->show();
    };
    if (blnValor)
        mostra(evalValor, strConteudo_G);
    // The content is reduced to its leading number before it is shown, so "007" appears as "7" and
    // a text without a number as "0".
    if (blnInteiro)
        mostra(eintInteiro, TextoNumero(NumeroInicial(strConteudo_G)));
    if (blnData)
        mostra(edatData, strConteudo_G);
    // Only free text widens the window; the resize that follows also makes resizeEvent stretch the
    // separator line.
    if (blnTexto) {
        mostra(txtTexto, strConteudo_G);
        setFixedWidth(Twips::toPixels(kLarguraTexto));
        txtTexto->resize(Twips::toPixels(4950), txtTexto->height());
    }
    if (blntxtValor)
        mostra(txtValor, Orbo::Formata_Texto_Valor(QVariant(strConteudo_G), m_numDecimais, true));
    m_cancelado = false;
    m_fechado = false;
}

// Each call uses its own window on the stack, so no state carries over from one edit to the next,
// and the answer is taken before the window is destroyed.
QVariant frmAlterarConteudos::Carregar(const QString &strNome_LBL, const QString &strConteudo_G, bool blnValor,
                                       bool blnInteiro, bool blnData, bool blnTexto,
                                       const QString &strCaption_Form, bool blntxtValor, long lngNumDecimais_)
{
    frmAlterarConteudos window;
    window.prepara(strNome_LBL, strConteudo_G, blnValor, blnInteiro, blnData, blnTexto, strCaption_Form,
                   blntxtValor, lngNumDecimais_);
    const PointerGuard arrow(Qt::ArrowCursor);
    Dialogs::exec(window);
    return window.resposta();
}

QVariant frmAlterarConteudos::resposta() const
{
    QVariant answer = kVazio;
    // Checked first because the editors keep their typed text after a cancel.
    if (m_cancelado || m_fechado)
        return answer;
    // isHidden: the editors the call showed, now that the window is hidden.
    if (!evalValor->isHidden())
        answer = MainMod::TextoParaNumero(evalValor->text(), QStringLiteral(","), QStringLiteral("."));
    // Each later test overwrites the answer, so the topmost shown editor wins: with both blnValor
    // and blnTexto set, the double is replaced by the free text.
    if (!eintInteiro->isHidden())
        answer = NumeroInicial(eintInteiro->text());
    if (!edatData->isHidden())
        answer = edatData->text();
    if (!txtTexto->isHidden())
        answer = txtTexto->text();
    if (!txtValor->isHidden())
        answer = txtValor->text();
    return answer;
}

// Filling the whole-number editor, leaving it and answering all go through this function, so the
// number shown and the number returned follow one reading. Tabs and line feeds are dropped before
// parsing, so "1", a tab and "2.5" read as 12.5.
double frmAlterarConteudos::NumeroInicial(const QString &text)
{
    QString plain = text;
    plain.remove(u'\t');
    plain.remove(u'\n');
    return NumberReader::toDouble(plain, true);
}

QString frmAlterarConteudos::TextoNumero(double value)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3". Values from 1e15
    // upwards switch to an exponent, which the replacements below put in capitals, as in "1E+15";
    // the mark is "." in every locale.
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1String("e+"), QLatin1String("E+"));
    text.replace(QLatin1String("e-"), QLatin1String("E-"));
    return text;
}

// Rewrites an editor's text in standard form as the focus goes; a free-text editor matches no
// branch and stays as typed.
void frmAlterarConteudos::leave(QLineEdit *edit)
{
    if (edit == evalValor || edit == txtValor) {
        edit->setText(Orbo::Formata_Texto_Valor(edit, m_numDecimais, true));
    } else if (edit == eintInteiro) {
        edit->setText(TextoNumero(NumeroInicial(edit->text())));
    } else if (edit == edatData) {
        m_dataRecusada = false;
        // Read before the date routine runs, because a refusal clears the box. This is what
        // separates a refused date from a box that was empty from the start, which is accepted.
        const bool typed = !edit->text().trimmed().isEmpty();
        const QString date = Orbo::Formata_Texto_Data(edit);
        // A refused date has been cleared with its message, the focus back
        // in the box.
        if (typed && date.isEmpty())
            m_dataRecusada = true;
        else
            edit->setText(date);
    }
}

// Watches the editors' focus changes and passes each event on, so the line edits still do their
// own handling.
bool frmAlterarConteudos::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && edit->parent() == this) {
        if (event->type() == QEvent::FocusIn) {
            // Queued because the click that gives the focus is handled after this event and would
            // undo a selection made now. The focus is tested again since it may have moved on by
            // then.
            QMetaObject::invokeMethod(
                edit, [edit] { if (edit->hasFocus()) EDiv::Sel(edit); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut) {
            // Not when the user turns to another window, nor as the window
            // closes.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Reformatting on a switch of window or an opened context menu would change a
            // half-typed text, or refuse a half-typed date, while the user is still in the box.
            if (isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                leave(edit);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAlterarConteudos::cmdAceitar_Click()
{
    // A date refused as the click's press left its box keeps the focus there
    // and the window open.
    if (m_dataRecusada) {
        m_dataRecusada = false;
        return;
    }
    // Pressed by its "&A" key the button takes no focus: the editor is left
    // first, as a click leaves it.
    if (focusWidget() != cmdAceitar) {
        // The focus change is delivered at once: eventFilter sees the editor's FocusOut and calls
        // leave before setFocus returns, so the flag tested next already tells whether the date
        // was refused.
        cmdAceitar->setFocus(Qt::OtherFocusReason);
        if (m_dataRecusada) {
            m_dataRecusada = false;
            return;
        }
    }
    m_cancelado = false;
    done(QDialog::Accepted);
}

void frmAlterarConteudos::cmdCancelar_Click()
{
    m_cancelado = true;
    // Goes straight to done, not through reject, so m_fechado stays false here; m_cancelado alone
    // makes the answer kVazio.
    done(QDialog::Rejected);
}

void frmAlterarConteudos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus starts in the editor on top: the last one shown.
    for (QLineEdit *edit : {txtValor, txtTexto, edatData, eintInteiro, evalValor})
        if (!edit->isHidden()) {
            // Gaining the focus also runs the filter's queued EDiv::Sel on this editor.
            edit->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// QDialog's close handling arrives here, so the flag is set before the base call ends the modal
// run and resposta is read.
void frmAlterarConteudos::reject()
{
    // The close box: no value.
    m_fechado = true;
    QDialog::reject();
}

void frmAlterarConteudos::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only the loss acts.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
}

// Keeps the separator 120 twips from the left edge and 260 from the right: about 3985 twips long
// at the normal width of 4365, 6620 at the free-text width of 7000.
void frmAlterarConteudos::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int left = Twips::toPixels(120);
    lnLinha->setGeometry(left, Twips::toPixels(960), width() - Twips::toPixels(260) - left, 2);
}

} // namespace wk
