/*
 * Prompts for a password and hands back the text typed. Password() builds a window, prepara stores
 * the expected text and the message, and the modal run ends through one of the two buttons or the
 * close box. The answer is not carried by the dialog code: resposta() reads it from the edit
 * field, which cmdFechar_Click empties and which the close box flag overrides. The window is a
 * local, so its field must be read before Password() returns.
 */
#include "common/frmPassword.h"

#include "platform/PointerGuard.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wk {

namespace {

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

QFont boldFont(const QString &family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

frmPassword::frmPassword(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPassword"));

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    txtPassword->setFont(boldFont(QStringLiteral("Arial Black"), 12));
    txtPassword->setProperty("Tag", QStringLiteral("1"));
    place(txtPassword, 1200, 960, 6375, 350);

    cmdValidar = new QPushButton(QStringLiteral("&Validar Password"), this);
    cmdValidar->setObjectName(QStringLiteral("cmdValidar"));
    cmdValidar->setProperty("Tag", QStringLiteral("1"));
    // In a QDialog push buttons are auto-default, and Enter in the edit field would press one.
    // Turning this off on both buttons leaves that key to the form's own handling.
    cmdValidar->setAutoDefault(false);
    place(cmdValidar, 1200, 1800, 1815, 375);

    cmdFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    cmdFechar->setProperty("Tag", QStringLiteral("1"));
    cmdFechar->setAutoDefault(false);
    place(cmdFechar, 3120, 1800, 1815, 375);

    Label1 = new QLabel(QStringLiteral("Password"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(boldFont(QStringLiteral("MS Sans Serif"), 8.25));
    place(Label1, 120, 960, 855, 375);

    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setTextFormat(Qt::PlainText);
    lblMensagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMensagem->setWordWrap(true);
    lblMensagem->setFont(boldFont(QStringLiteral("MS Sans Serif"), 8.25));
    place(lblMensagem, 120, 120, 7455, 735);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    place(line, 1200, 1680, 6360, 15);

    setFixedSize(Twips::toPixels(7725), Twips::toPixels(2400));

    connect(cmdValidar, &QPushButton::clicked, this, &frmPassword::cmdValidar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmPassword::cmdFechar_Click);

    // The form's key conventions first, then Enter on a button chooses it
    // (a filter installed later sees the key first).
    new KeyPreview(this);
    cmdValidar->installEventFilter(this);
    cmdFechar->installEventFilter(this);

    // While the access rights are being registered, the icon and the centring are skipped.
    if (!Session::instance().blnCriandoAcessos) {
        setWindowIcon(Session::instance().imgIconeAplicacao);
        EDiv::CenterForm(this);
    }
}

void frmPassword::prepara(const QString &strMensagem, const QString &strPasswordBase_)
{
    m_passwordBase = strPasswordBase_;
    lblMensagem->setText(strMensagem);
}

// An empty result is ambiguous: it can mean Fechar, the close box, or an empty field accepted
// because no password was expected.
QString frmPassword::resposta() const
{
    return m_fechadoNaCaixa ? QString() : txtPassword->text();
}

QString frmPassword::Password(const QString &strMensagem, const QString &strPasswordBase_)
{
    frmPassword window;
    window.prepara(strMensagem, strPasswordBase_);
    const PointerGuard arrow(Qt::ArrowCursor);
    Dialogs::exec(window);
    return window.resposta();
}

bool frmPassword::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast to QKeyEvent, and the comparison with the two
    // buttons is what makes the later cast to QPushButton valid.
    if (event->type() == QEvent::KeyPress && (watched == cmdValidar || watched == cmdFechar)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<QPushButton *>(watched)->click();
            // Returning true ends the handling here, so the key does not go on to the button or to
            // other filters.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPassword::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
}

void frmPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Typing can start at once, whichever widget comes first in the tab order.
    txtPassword->setFocus();
}

void frmPassword::reject()
{
    // The close box: the window goes at once and answers nothing.
    m_fechadoNaCaixa = true;
    QDialog::reject();
}

void frmPassword::cmdValidar_Click()
{
    // Trimming only decides whether there is anything to check. An expected text of two blanks
    // accepts any input, while " abc " is compared with its blanks, so "abc" is refused. The
    // comparison is case-sensitive.
    if (!m_passwordBase.trimmed().isEmpty() && txtPassword->text() != m_passwordBase) {
        Dialogs::message(MessageIcon::Exclamation, QStringLiteral("Password Inválida!"));
        // The rejected text stays in the field for correction, and the dialog keeps running
        // because done() is not reached.
        txtPassword->setFocus();
        return;
    }
    done(QDialog::Accepted);
}

void frmPassword::cmdFechar_Click()
{
    // Clearing the field is what makes the answer empty, since this button also ends with
    // Accepted.
    txtPassword->clear();
    done(QDialog::Accepted);
}

} // namespace wk
