/*
 * Shows a message in a modal box whose size follows the text. Informacao builds a window, prepara
 * measures the label in its final font and derives the button position and window size from it,
 * and the box is then run until it is closed. The box is positioned from the main window's size
 * when that window is available, otherwise by EDiv::CenterForm. The flag m_okIsCancel, set by
 * prepara, decides whether reject() may close the box.
 */
#include "common/frmMsgINFORMA.h"

#include "platform/PointerGuard.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace wk {

namespace {

constexpr int kMinimumWidth = 2500;
constexpr int kLabelLeft = 120;
constexpr int kLabelTop = 120;
constexpr int kOkWidth = 1335;
constexpr int kOkHeight = 400;

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

QFont messageFont(const QString &family)
{
    QFont font(family);
    font.setPointSizeF(9.75);
    return font;
}

// The main window, when it is loaded and not minimised: the box is placed
// over its size.
QWidget *mainWindowShown()
{
    QWidget *menu = LoadedForms::find(QStringLiteral("WMenu"));
    return menu && !menu->isMinimized() ? menu : nullptr;
}

} // namespace

frmMsgINFORMA::frmMsgINFORMA(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMsgINFORMA"));
    setWindowTitle(QStringLiteral("Informação"));
    setWindowIcon(Session::instance().imgIconeAplicacao);

    // No click handler is connected to this button, so pressing it has no effect. It stays hidden
    // unless prepara is asked to put the focus on it.
    cmdFocus = new QPushButton(QStringLiteral("< Focus >"), this);
    cmdFocus->setObjectName(QStringLiteral("cmdFocus"));
    place(cmdFocus, 120, 4560, 1095, 255);
    cmdFocus->hide();

    cmdOk = new QPushButton(QStringLiteral("O&K"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setProperty("Tag", QStringLiteral("1"));
    cmdOk->setDefault(true);
    place(cmdOk, 240, 1080, kOkWidth, kOkHeight);
    connect(cmdOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setTextFormat(Qt::PlainText);
    lblMensagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Without wrapping, the label's natural width is that of its longest line, which prepara uses
    // to size the window.
    lblMensagem->setWordWrap(false);
    lblMensagem->move(Twips::toPixels(kLabelLeft), Twips::toPixels(kLabelTop));

    setFixedSize(Twips::toPixels(6465), Twips::toPixels(1560));
    if (QWidget *menu = mainWindowShown())
        move(menu->width() / 2 - width() / 2, menu->height() / 2 - height() / 2);
    else
        EDiv::CenterForm(this);
}

void frmMsgINFORMA::prepara(const QString &strMensagem, const QString &strAlinhamentoTexto_E_C_D,
                            const QString &strCaptionForm, const QString &strFonte, bool blnCursorNo_cmdFocus)
{
    // Line breaks of any kind ("\r" in the error box) make separate lines.
    QString text = strMensagem;
    // The pair has to be replaced first: done the other way round, "a\r\nb" would become two line
    // breaks with an empty line between them.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    lblMensagem->setText(text);
    Qt::Alignment alignment = Qt::AlignHCenter;
    if (strAlinhamentoTexto_E_C_D == QStringLiteral("E"))
        alignment = Qt::AlignLeft;
    else if (strAlinhamentoTexto_E_C_D == QStringLiteral("D"))
        alignment = Qt::AlignRight;
    lblMensagem->setAlignment(alignment | Qt::AlignTop);
    lblMensagem->setFont(messageFont(strFonte));
    // Text and font must both be set by now, since the measurements below are taken from the
    // adjusted label.
    lblMensagem->adjustSize();
    lblMensagem->move(Twips::toPixels(kLabelLeft), Twips::toPixels(kLabelTop));

    const int labelWidth = Twips::fromPixels(lblMensagem->width());
    const int labelHeight = Twips::fromPixels(lblMensagem->height());
    // A label of 1000 by 195 twips needs 1240, so the minimum of 2500 applies. The button then
    // starts at 1250 - 667 = 583, with its top at 120 + 195 + 300 = 615, and the window is 615 +
    // 400 + 600 = 1615 high.
    const int width = std::max(labelWidth + 240, kMinimumWidth);
    const int okTop = kLabelTop + labelHeight + 300;
    place(cmdOk, width / 2 - kOkWidth / 2, okTop, kOkWidth, kOkHeight);
    const int height = okTop + kOkHeight + 600;
    setFixedSize(Twips::toPixels(width), Twips::toPixels(height));

    // Placed again because the size has just changed. The local width and height are in twips and
    // hide the widget's own methods, so this-> is needed to get pixels.
    if (QWidget *menu = mainWindowShown())
        move(menu->width() / 2 - this->width() / 2, menu->height() / 2 - this->height() / 2);
    else
        EDiv::CenterForm(this);

    setWindowTitle(strCaptionForm);
    cmdFocus->setEnabled(false);
    m_okIsCancel = !blnCursorNo_cmdFocus;
    if (blnCursorNo_cmdFocus) {
        // Out of sight below the window, first in the tab order.
        cmdFocus->setEnabled(true);
        cmdFocus->show();
        place(cmdFocus, 120, height + 1000, 1095, 255);
        // Otherwise Enter could still reach cmdOk as the dialog's default button while the focus
        // is elsewhere.
        cmdOk->setDefault(false);
        cmdFocus->setFocus();
    } else {
        cmdOk->setFocus();
    }
}

void frmMsgINFORMA::Informacao(const QString &strMensagem, const QString &strAlinhamentoTexto_E_C_D,
                               const QString &strCaptionForm, const QString &strFonte,
                               bool blnCursorNo_cmdFocus)
{
    // A fresh window for every message: each starts from its designed state.
    frmMsgINFORMA window;
    window.prepara(strMensagem, strAlinhamentoTexto_E_C_D, strCaptionForm, strFonte, blnCursorNo_cmdFocus);
    const PointerGuard arrow(Qt::ArrowCursor);
    Dialogs::exec(window);
}

void frmMsgINFORMA::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event arrives on gaining activation as well as on losing it; only the loss matters here.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
}

// When the flag is false nothing is called, not even QDialog::reject(), so the box stays open.
void frmMsgINFORMA::reject()
{
    // Escape is "O&K" unless the focus was put out of the keys' reach.
    if (m_okIsCancel)
        done(QDialog::Accepted);
}

} // namespace wk
