/*
 * Asks a question in a modal box and turns the button pressed into a number. Mensagem_int builds a
 * window, has prepara fill and lay it out, runs it and reads the answer. One field, m_resposta,
 * serves twice: prepara leaves the default button in it for showEvent to focus, and cmdOpcao_Click
 * then overwrites it with the button chosen. The layout is computed in twips and converted to
 * pixels only when a widget is placed or the window sized.
 */
#include "common/frmMsgBox.h"

#include "platform/PointerGuard.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace wk {

namespace {

constexpr int kWidth = 4470;
constexpr int kHeight = 1695;
constexpr int kLabelTop = 120;
constexpr int kLabelDesignedHeight = 855;
constexpr int kButtonWidth = 1335;
constexpr int kButtonHeight = 400;
constexpr int kTallButtonHeight = 680;
// Indexed like cmdOpcao, so Cancelar (0) stands rightmost. The buttons are 105 twips apart: 120 +
// 1335 = 1455, and the next starts at 1560.
constexpr int kButtonLeft[3] = {3000, 120, 1560};

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

QFont sansSerif()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    return font;
}

// The label's height for a message of `length` characters.
int labelHeight(qsizetype length)
{
    // The height is chosen from the character count alone: 44 characters give 400 twips, 45
    // already give 700.
    if (length < 45)
        return 400;
    if (length <= 100)
        return 700;
    if (length <= 200)
        return 1200;
    return kLabelDesignedHeight;
}

} // namespace

frmMsgBox::frmMsgBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMsgBox"));
    setWindowTitle(QStringLiteral("Confirmação"));

    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setTextFormat(Qt::PlainText);
    lblMensagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMensagem->setWordWrap(true);
    lblMensagem->setFont(sansSerif());
    place(lblMensagem, 120, kLabelTop, 4215, kLabelDesignedHeight);

    const QString captions[3] = {QStringLiteral("&Cancelar"), QStringLiteral("&Sim"), QStringLiteral("&Não")};
    for (int index : {1, 2, 0}) { // tab order: the two answers, then Cancelar
        auto *button = new QPushButton(captions[index], this);
        button->setObjectName(QStringLiteral("cmdOpcao%1").arg(index));
        button->setProperty("Tag", QStringLiteral("1"));
        button->setAutoDefault(true);
        place(button, kButtonLeft[index], 1080, kButtonWidth, kButtonHeight);
        // The index is captured by value, so each button reports its own number after the loop has
        // ended.
        connect(button, &QPushButton::clicked, this, [this, index] { cmdOpcao_Click(index); });
        cmdOpcao[index] = button;
    }
    setFixedSize(Twips::toPixels(kWidth), Twips::toPixels(kHeight));

    // While the access rights are being registered the form is only read.
    if (!Session::instance().blnCriandoAcessos) {
        setWindowIcon(Session::instance().imgIconeAplicacao);
        EDiv::CenterForm(this);
    }
}

void frmMsgBox::prepara(const QString &strMensagem, int intBotao_Default, const QString &strCaption_Botao1,
                        const QString &strCaption_Botao2, bool blnApareceBotCancelar)
{
    m_resposta = 0;
    cmdOpcao[1]->setText(strCaption_Botao1);
    cmdOpcao[2]->setText(strCaption_Botao2);
    lblMensagem->setText(strMensagem);

    const int labelTall = labelHeight(strMensagem.size());
    place(lblMensagem, 120, kLabelTop, 4215, labelTall);
    const int buttonTall = strCaption_Botao1.size() > 18 || strCaption_Botao2.size() > 18
        ? kTallButtonHeight : kButtonHeight;
    // A 30-character message with short captions gives a top of 120 + 400 + 50 = 570 and a window
    // of 570 + 400 + 600 = 1570 twips. One caption of 19 characters makes all the buttons 680 tall
    // and the window 1850.
    const int buttonsTop = kLabelTop + labelTall + 50;
    for (int index = 0; index < 3; ++index)
        place(cmdOpcao[index], kButtonLeft[index], buttonsTop, kButtonWidth, buttonTall);

    // The window grows downwards from the top it was centred at.
    const int top = y();
    setFixedSize(Twips::toPixels(kWidth), Twips::toPixels(buttonsTop + buttonTall + 600));
    move(x(), top);

    m_resposta = intBotao_Default;
    // Nothing here shows Cancelar again, so a window prepared once without it stays without it.
    if (!blnApareceBotCancelar) {
        cmdOpcao[0]->hide();
        // The second answer takes the free place at the right, which leaves the two answers at
        // opposite edges.
        place(cmdOpcao[2], kButtonLeft[0], buttonsTop, kButtonWidth, buttonTall);
    }
}

int frmMsgBox::Mensagem_int(const QString &strMensagem, int intBotao_Default, const QString &strCaption_Botao1,
                            const QString &strCaption_Botao2, bool blnApareceBotCancelar)
{
    // A fresh window for every question: each starts from its designed state.
    frmMsgBox window;
    window.prepara(strMensagem, intBotao_Default, strCaption_Botao1, strCaption_Botao2, blnApareceBotCancelar);
    // A named local, so that the guard lives until exec has returned.
    const PointerGuard arrow(Qt::ArrowCursor);
    window.raise();
    const int result = Dialogs::exec(window);
    // Closed other than by its buttons (the dialog layer gave up): no answer.
    return result == QDialog::Accepted ? window.m_resposta : 0;
}

void frmMsgBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The range test must come first because the value indexes the array. A default of 0 with
    // Cancelar hidden falls through to the first answer.
    if (m_resposta >= 0 && m_resposta <= 2 && cmdOpcao[m_resposta]->isVisibleTo(this))
        cmdOpcao[m_resposta]->setFocus();
    else
        cmdOpcao[1]->setFocus();
}

void frmMsgBox::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
}

// QDialog also calls this when the window is asked to close, so that request follows the same rule
// as Escape.
void frmMsgBox::reject()
{
    // Escape is "&Cancelar"; with Cancelar hidden the question must be answered.
    if (cmdOpcao[0]->isVisibleTo(this))
        cmdOpcao_Click(0);
}

void frmMsgBox::cmdOpcao_Click(int index)
{
    m_resposta = index;
    // Cancelar ends with Accepted as well; the stored index, not the dialog code, tells the
    // answers apart.
    done(QDialog::Accepted);
}

} // namespace wk
