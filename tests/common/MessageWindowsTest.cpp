// The confirmation, information, please-wait and password windows, answered
// through the dialog layer.
#include "common/Session.h"
#include "common/Twips.h"
#include "common/frmAguardar.h"
#include "common/frmMsgBox.h"
#include "common/frmMsgINFORMA.h"
#include "common/frmPassword.h"
#include "platform/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// Expected sizes are added up in twips and converted once at the end, since rounding each part to
// pixels could give a different sum.
int px(int twips)
{
    return Twips::toPixels(twips);
}

// Makes the shown dialog the active window, so that keys moving the focus
// (posted to the focused control) land in it.
void activate(QDialog &d)
{
    d.activateWindow();
    // ASSERT_TRUE returns from this helper only, so the calling handler carries on after a failure
    // here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
}

// Runs the queued events after the key, so that a focus move or a close it caused can be checked
// as soon as this returns.
void pressKey(QWidget *widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
    QApplication::processEvents();
}

// --- frmMsgBox ---------------------------------------------------------------

struct MsgBoxLayout
{
    const char *name;
    // The message is this many "x" characters; the layout is checked against its length and not
    // its content.
    int messageLength;
    QString caption1;
    // Both heights are in twips and are converted by px() when compared.
    int labelHeight;
    int buttonHeight;
};

class MsgBoxLayoutTest : public ::testing::TestWithParam<MsgBoxLayout>
{};

// Rebuilds the expected layout from the row. For short44 the buttons start at 120 + 400 + 50 = 570
// twips and the window is 570 + 400 + 600 = 1570 high, while the width stays at 4470 in all rows.
TEST_P(MsgBoxLayoutTest, GrowsWithTheMessageAndTheCaptions)
{
    const MsgBoxLayout &c = GetParam();
    frmMsgBox box;
    box.prepara(QString(c.messageLength, u'x'), 1, c.caption1, QStringLiteral("&Não"), true);
    const int buttonsTop = 120 + c.labelHeight + 50;
    EXPECT_EQ(box.lblMensagem->height(), px(c.labelHeight));
    // The row of buttons shares one top and one height, so a long first caption makes the others
    // taller as well.
    for (QPushButton *button : box.cmdOpcao) {
        EXPECT_EQ(button->y(), px(buttonsTop)) << button->objectName().toStdString();
        EXPECT_EQ(button->height(), px(c.buttonHeight));
    }
    EXPECT_EQ(box.height(), px(buttonsTop + c.buttonHeight + 600));
    EXPECT_EQ(box.width(), px(4470));
}

// The rows stand on both sides of each step: 44 and 45, 100 and 101 characters for the message, 18
// and 19 for the caption. The label height does not simply grow with the length: 101 characters
// give 1200 twips, but 201 give 855.
INSTANTIATE_TEST_SUITE_P(
    Lengths, MsgBoxLayoutTest,
    ::testing::Values(MsgBoxLayout{"short44", 44, QStringLiteral("&Sim"), 400, 400},
                      MsgBoxLayout{"from45", 45, QStringLiteral("&Sim"), 700, 400},
                      MsgBoxLayout{"upTo100", 100, QStringLiteral("&Sim"), 700, 400},
                      MsgBoxLayout{"from101", 101, QStringLiteral("&Sim"), 1200, 400},
                      MsgBoxLayout{"above200", 201, QStringLiteral("&Sim"), 855, 400},
                      MsgBoxLayout{"caption18", 10, QString(18, u'c'), 400, 400},
                      MsgBoxLayout{"caption19", 10, QString(19, u'c'), 400, 680}),
    [](const auto &info) { return std::string(info.param.name); });

// Answers three dialogs in a row. The number returned is the index of the chosen button in
// cmdOpcao, with 0 for Escape.
TEST(frmMsgBox, AnswersByButtonEnterAndEscape)
{
    ScriptedDialogHost dialogs;
    QStringList captions;
    QString title;
    // The handler has to be registered before Mensagem_int is called, because that call opens the
    // dialog and returns with its answer.
    dialogs.onDialog([&](QDialog &d) {
        // The cast is unchecked and relies on the call below opening a frmMsgBox.
        auto &box = static_cast<frmMsgBox &>(d);
        // The texts are copied into locals here, while the dialog is open, and compared after the
        // call has returned.
        captions = {box.cmdOpcao[1]->text(), box.cmdOpcao[2]->text(), box.lblMensagem->text()};
        title = d.windowTitle();
        EXPECT_TRUE(box.cmdOpcao[2]->hasFocus()) << "the default button has the focus";
        pressKey(box.cmdOpcao[2], Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(frmMsgBox::Mensagem_int(QStringLiteral("Imprimir & Gravar?"), 2, QStringLiteral("&Imprimir"),
                                      QStringLiteral("&Gravar")),
              2);
    // The "&" in the captions marks the shortcut letter, while the one in the message is ordinary
    // text and has to come through as it was passed.
    EXPECT_EQ(captions, (QStringList{"&Imprimir", "&Gravar", "Imprimir & Gravar?"}));
    EXPECT_EQ(title, QStringLiteral("Confirmação"));

    dialogs.onDialog([](QDialog &d) {
        // The focus is on the first button, yet the answer is 0, so Escape does not choose the
        // focused button.
        pressKey(static_cast<frmMsgBox &>(d).cmdOpcao[1], Qt::Key_Escape);
        return d.result();
    });
    EXPECT_EQ(frmMsgBox::Mensagem_int(QStringLiteral("Continuar?")), 0);

    // A default outside 0 to 2 starts on the first button; the answer is
    // still the button chosen.
    dialogs.onDialog([](QDialog &d) {
        auto &box = static_cast<frmMsgBox &>(d);
        EXPECT_TRUE(box.cmdOpcao[1]->hasFocus());
        QTest::mouseClick(box.cmdOpcao[2], Qt::LeftButton);
        return d.result();
    });
    // The default of 7 decides only where the focus starts. The click on the second button gives
    // 2.
    EXPECT_EQ(frmMsgBox::Mensagem_int(QStringLiteral("Continuar?"), 7), 2);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// The last argument of Mensagem_int, false, takes the cancel button away, and Escape must then
// leave the window open.
TEST(frmMsgBox, WithoutCancelOnlyTheTwoAnswersClose)
{
    ScriptedDialogHost dialogs;
    bool cancelShown = true, stillOpen = false;
    int secondLeft = 0;
    dialogs.onDialog([&](QDialog &d) {
        auto &box = static_cast<frmMsgBox &>(d);
        // Index 0 is the cancel button; 1 and 2 are the two answers.
        cancelShown = box.cmdOpcao[0]->isVisible();
        secondLeft = box.cmdOpcao[2]->x();
        pressKey(box.cmdOpcao[1], Qt::Key_Escape);
        // This has to be read between the two inputs, as the click that follows closes the dialog.
        stillOpen = d.isVisible();
        QTest::mouseClick(box.cmdOpcao[1], Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(frmMsgBox::Mensagem_int(QStringLiteral("Original ou Duplicado?"), 1, QStringLiteral("&Original"),
                                      QStringLiteral("&Duplicado"), false),
              1);
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(secondLeft, px(3000)) << "the second button takes Cancelar's place";
    EXPECT_TRUE(stillOpen) << "Escape gives no third answer";
}

// --- frmMsgINFORMA -----------------------------------------------------------

TEST(frmMsgINFORMA, ShortTextGetsTheMinimumWidthAndCentredOk)
{
    frmMsgINFORMA box;
    box.prepara(QStringLiteral("Gravado"), QStringLiteral("C"), QStringLiteral("Informação"),
                QStringLiteral("MS Sans Serif"), false);
    // 2500 twips is the least width, which a word as short as this one does not exceed.
    EXPECT_EQ(box.width(), px(2500));
    // The centres are compared within one pixel, because halving and the conversion from twips can
    // each round.
    EXPECT_NEAR(box.cmdOk->x() + box.cmdOk->width() / 2.0, box.width() / 2.0, 1.0);
    // The label's height depends on the font, so it is measured and turned back into twips before
    // the fixed distances are added.
    const int okTop = 120 + Twips::fromPixels(box.lblMensagem->height()) + 300;
    EXPECT_EQ(box.cmdOk->y(), px(okTop));
    // Below the top of the button come its own 400 twips and another 600.
    EXPECT_EQ(box.height(), px(okTop + 400 + 600));
}

TEST(frmMsgINFORMA, LongTextWidensAndEveryBreakMakesALine)
{
    frmMsgINFORMA one, three;
    // 120 wide letters are enough to push the window past its minimum width.
    const QString line(120, u'M');
    one.prepara(line, QStringLiteral("C"), {}, QStringLiteral("MS Sans Serif"), false);
    // The lines are separated by a lone carriage return, which has to count as a line break.
    three.prepara(line + u'\r' + line + u'\r' + line, QStringLiteral("C"), {}, QStringLiteral("MS Sans Serif"),
                  false);
    EXPECT_GT(one.width(), px(2500));
    // Past the minimum, the width follows the label, with 240 twips added.
    EXPECT_EQ(one.width(), px(Twips::fromPixels(one.lblMensagem->width()) + 240));
    EXPECT_EQ(three.width(), one.width()) << "no wrapping";
    // More than twice one line's height shows that three lines were laid out, without relying on
    // the exact line spacing of the font.
    EXPECT_GT(three.lblMensagem->height(), 2 * one.lblMensagem->height());
}

TEST(frmMsgINFORMA, AlignmentLetters)
{
    // Only the capitals "E" and "D" move the text to a side. Their small letters and an empty
    // string fall back to the centre, as "C" gives.
    const std::pair<QString, Qt::Alignment> cases[] = {
        {QStringLiteral("E"), Qt::AlignLeft},     {QStringLiteral("D"), Qt::AlignRight},
        {QStringLiteral("C"), Qt::AlignHCenter},  {QStringLiteral("e"), Qt::AlignHCenter},
        {QStringLiteral("d"), Qt::AlignHCenter},  {QString(), Qt::AlignHCenter},
    };
    for (const auto &[letter, expected] : cases) {
        frmMsgINFORMA box;
        box.prepara(QStringLiteral("Texto"), letter, {}, QStringLiteral("MS Sans Serif"), false);
        // The mask drops the vertical flags, which the label may also carry and which are not
        // under test.
        EXPECT_EQ(box.lblMensagem->alignment() & Qt::AlignHorizontal_Mask, expected) << letter.toStdString();
    }
}

// The first part lets each key close the window through the focused OK button. The second passes
// true as the last argument, which puts the focus on cmdFocus, where neither key closes it.
TEST(frmMsgINFORMA, EnterAndEscapeCloseUnlessTheFocusIsKeptAway)
{
    ScriptedDialogHost dialogs;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        bool closed = false;
        dialogs.onDialog([&](QDialog &d) {
            pressKey(static_cast<frmMsgINFORMA &>(d).cmdOk, key);
            // Visibility is read inside the handler, while the dialog object is sure to exist.
            closed = !d.isVisible();
            return d.result();
        });
        frmMsgINFORMA::Informacao(QStringLiteral("NOTA INFORMATIVA"), QStringLiteral("C"));
        EXPECT_TRUE(closed) << "key " << key;
    }

    bool openAfterKeys = false;
    QString title;
    dialogs.onDialog([&](QDialog &d) {
        auto &box = static_cast<frmMsgINFORMA &>(d);
        title = d.windowTitle();
        EXPECT_TRUE(box.cmdFocus->hasFocus());
        // A control has to be shown to take the focus, so it is hidden from the user by its place,
        // at or below the window's lower edge.
        EXPECT_GE(box.cmdFocus->y(), box.height()) << "out of sight";
        pressKey(box.cmdFocus, Qt::Key_Return);
        pressKey(box.cmdFocus, Qt::Key_Escape);
        // Taken after both keys and before the click on OK that ends the dialog.
        openAfterKeys = d.isVisible();
        QTest::mouseClick(box.cmdOk, Qt::LeftButton);
        return d.result();
    });
    frmMsgINFORMA::Informacao(QStringLiteral("Observações do Cliente:"), QStringLiteral("E"),
                              QStringLiteral("ATENÇÃO"), QStringLiteral("MS Sans Serif"), true);
    EXPECT_TRUE(openAfterKeys);
    EXPECT_EQ(title, QStringLiteral("ATENÇÃO"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST(frmMsgINFORMA, PlacedOverTheMainWindowsSize)
{
    QWidget menu;
    menu.setObjectName(QStringLiteral("WMenu"));
    menu.resize(900, 600);
    menu.show();
    frmMsgINFORMA box;
    box.prepara(QStringLiteral("Texto"), QStringLiteral("C"), {}, QStringLiteral("MS Sans Serif"), false);
    // The middle of the 900 by 600 menu is (450, 300), less half the box. The menu's own position
    // on the screen does not enter the sum.
    EXPECT_EQ(box.pos(), QPoint(450 - box.width() / 2, 300 - box.height() / 2));
}

// --- frmAguardar -------------------------------------------------------------

class frmAguardarTest : public ::testing::Test
{
protected:
    // The session and the frmAguardar window are shared by the whole process, so each test starts
    // from a reset session and leaves no window loaded for the next.
    void SetUp() override { Session::reset(); }
    void TearDown() override
    {
        frmAguardar::Unload();
        Session::reset();
    }
};

// Loading works in both directions: with no company name it writes its own title into the session,
// and with a name set it takes the title from there.
TEST_F(frmAguardarTest, LoadingBeforeACompanyNamesItInProcessing)
{
    frmAguardar *window = frmAguardar::instance();
    EXPECT_EQ(Session::instance().strNomeEmpresa, QStringLiteral("Em Processamento"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Em Processamento"));
    EXPECT_FALSE(window->isVisible()) << "loading does not show it";

    // The title is checked on a newly loaded window, so the old one has to go before the name is
    // changed. The pointer in window is not used after this.
    frmAguardar::Unload();
    Session::instance().strNomeEmpresa = QStringLiteral("Agência do Norte");
    EXPECT_EQ(frmAguardar::instance()->windowTitle(), QStringLiteral("Agência do Norte"));
}

// Follows one window through several calls: a maximum above 0 shows the bar and sets its range,
// while a maximum of 0 changes the value and keeps the range of the call before.
TEST_F(frmAguardarTest, MessageLinesAndBar)
{
    frmAguardar::A_Mensagem(QStringLiteral("A copiar"), QStringLiteral("Linha 1"), 0, 0);
    frmAguardar *window = frmAguardar::instance();
    EXPECT_EQ(window->lblMensagem->text(), QStringLiteral("A copiar"));
    EXPECT_EQ(window->lblMensagemB->text(), QStringLiteral("Linha 1"));
    // isHidden() tells whether the bar itself was hidden. isVisible() would be false in any case
    // here, because the window around it is not shown.
    EXPECT_TRUE(window->prgBarras->isHidden()) << "a maximum of 0 leaves the bar hidden";
    EXPECT_FALSE(window->isVisible()) << "A_Mensagem does not show the window";

    frmAguardar::A_Mensagem(QStringLiteral("A copiar"), QStringLiteral("Linha 2"), 10, 3);
    EXPECT_FALSE(window->prgBarras->isHidden());
    EXPECT_EQ(window->prgBarras->maximum(), 10);
    EXPECT_EQ(window->prgBarras->value(), 3);
    // The value 7 fits because the maximum of 10 from the second call is still in force.
    frmAguardar::A_Mensagem(QStringLiteral("A copiar"), QStringLiteral("Linha 3"), 0, 7);
    EXPECT_EQ(window->prgBarras->maximum(), 10) << "a maximum of 0 keeps the range";
    EXPECT_EQ(window->prgBarras->value(), 7);

    frmAguardar::Unload();
    EXPECT_FALSE(frmAguardar::isLoaded());
    // Unloading discards the texts and the bar's state, so the next instance() gives a window
    // without any of the values set above.
    frmAguardar *fresh = frmAguardar::instance();
    EXPECT_EQ(fresh->lblMensagem->text(), QStringLiteral("Em processamento")) << "designed state again";
    EXPECT_TRUE(fresh->prgBarras->isHidden());
}

// --- frmPassword -------------------------------------------------------------

enum class Finish { Validate, Close, CloseBox };

struct PasswordCase
{
    const char *name;
    // An empty or blank text means that no password is expected, and then whatever is typed is
    // accepted.
    QString expected;
    QString typed;
    // How the handler ends the dialog: the validate button, the close button, or closing the
    // window itself.
    Finish finish;
    QString result;
};

class PasswordTest : public ::testing::TestWithParam<PasswordCase>
{};

// Password() returns the accepted text, or an empty string when the window is closed without
// validating.
TEST_P(PasswordTest, ReturnsWhatWasTyped)
{
    const PasswordCase &c = GetParam();
    ScriptedDialogHost dialogs;
    QString message;
    dialogs.onDialog([&](QDialog &d) {
        auto &window = static_cast<frmPassword &>(d);
        message = window.lblMensagem->text();
        QTest::keyClicks(window.txtPassword, c.typed);
        // Each of the three ways must close the dialog, which is checked once after the branches.
        if (c.finish == Finish::Validate)
            QTest::mouseClick(window.cmdValidar, Qt::LeftButton);
        else if (c.finish == Finish::Close)
            QTest::mouseClick(window.cmdFechar, Qt::LeftButton);
        else
            d.close();
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    // A null and an empty QString compare equal, so the {} in the rows matches either.
    EXPECT_EQ(frmPassword::Password(QStringLiteral("Password de Serviço"), c.expected), c.result);
    EXPECT_EQ(message, QStringLiteral("Password de Serviço"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// The blank row expects three spaces but accepts "x", so blanks count as no password. The row with
// the close button has a partly typed text, which must not be returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordTest,
    ::testing::Values(PasswordCase{"noExpectedEmpty", {}, {}, Finish::Validate, {}},
                      PasswordCase{"noExpectedAnyText", {}, QStringLiteral("abc 1"), Finish::Validate,
                                   QStringLiteral("abc 1")},
                      PasswordCase{"blankExpectedIsNone", QStringLiteral("   "), QStringLiteral("x"),
                                   Finish::Validate, QStringLiteral("x")},
                      PasswordCase{"exactMatch", QStringLiteral("Tarvo 9"), QStringLiteral("Tarvo 9"),
                                   Finish::Validate, QStringLiteral("Tarvo 9")},
                      PasswordCase{"closeButtonClears", QStringLiteral("Tarvo"), QStringLiteral("Tar"),
                                   Finish::Close, {}},
                      PasswordCase{"closeBoxAnswersNothing", {}, QStringLiteral("abc"), Finish::CloseBox, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// One dialog takes two attempts: the first is refused with a message and leaves the window open,
// the second gives the result.
TEST(frmPassword, WrongPasswordIsRefusedAndTheWindowStays)
{
    ScriptedDialogHost dialogs;
    // The message appears while the dialog handler is running, so its answer has to be in place
    // beforehand.
    dialogs.expectMessage(QStringLiteral("Password Inválida!"), MessageAnswer::Ok);
    bool stayed = false, focusBack = false;
    dialogs.onDialog([&](QDialog &d) {
        auto &window = static_cast<frmPassword &>(d);
        // Needed for the focus check further down, since hasFocus() is false in a window that is
        // not active.
        activate(d);
        // It differs from "Tarvo" only in the first letter, so the refusal shows that case counts.
        QTest::keyClicks(window.txtPassword, QStringLiteral("tarvo"));
        QTest::mouseClick(window.cmdValidar, Qt::LeftButton);
        stayed = d.isVisible();
        focusBack = window.txtPassword->hasFocus();
        // Makes sure that the second attempt holds its own letters and nothing left from the
        // first.
        window.txtPassword->clear();
        QTest::keyClicks(window.txtPassword, QStringLiteral("Tarvo"));
        QTest::mouseClick(window.cmdValidar, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(frmPassword::Password(QStringLiteral("Password"), QStringLiteral("Tarvo")), QStringLiteral("Tarvo"));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(focusBack);
    // A fatal check, because the next line reads element 0 of the list.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).icon, MessageIcon::Exclamation);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Enter in the text box moves the focus to the button without validating, and a second Enter on
// the button presses it.
TEST(frmPassword, EnterMovesToValidateAndChoosesIt)
{
    ScriptedDialogHost dialogs;
    bool onValidar = false, backInBox = false;
    dialogs.onDialog([&](QDialog &d) {
        auto &window = static_cast<frmPassword &>(d);
        activate(d);
        EXPECT_TRUE(window.txtPassword->hasFocus());
        QTest::keyClicks(window.txtPassword, QStringLiteral("segredo"));
        pressKey(window.txtPassword, Qt::Key_Return);
        // Both conditions matter: the focus has moved on and the dialog is still open, so the
        // first Enter has not answered it.
        onValidar = window.cmdValidar->hasFocus() && d.isVisible();
        pressKey(window.cmdValidar, Qt::Key_Escape);
        backInBox = window.txtPassword->hasFocus() && d.isVisible();
        // After Escape the whole way has to be repeated, one Enter to reach the button and one to
        // press it.
        pressKey(window.txtPassword, Qt::Key_Return);
        pressKey(window.cmdValidar, Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(frmPassword::Password(QStringLiteral("Password"), {}), QStringLiteral("segredo"));
    EXPECT_TRUE(onValidar);
    EXPECT_TRUE(backInBox) << "Escape moves the focus back";
}

} // namespace
} // namespace wk
