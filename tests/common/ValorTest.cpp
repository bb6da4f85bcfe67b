// The amount box, typed into with QTest.
#include "common/KeyPreview.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "platform/ScriptedDialogHost.h"
#include "Teclado.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace wk {
namespace {

// Amounts are written as text with "." as the decimal point, which keeps them exact where a
// floating-point literal might not be.
Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

// A form with the amount box and a second field to move the focus to.
class ValorBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        box = new Valor(&form);
        other = new QLineEdit(&form);
        layout->addWidget(box);
        layout->addWidget(other);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The tests begin with the focus outside the box, so that their first enter() is a real
        // change of focus and switches the text to its editing form.
        other->setFocus();
        QApplication::processEvents();
    }

    // The focus goes to the inner Text1, which receives the keys. The events are run so that the
    // box has reacted before the test goes on.
    void enter()
    {
        box->Text1->setFocus();
        QApplication::processEvents();
    }
    void leave()
    {
        other->setFocus();
        QApplication::processEvents();
    }
    // Types into the box, replacing its text.
    void type(const QString &keys)
    {
        enter();
        // enter() does nothing new when the box already has the focus, so the old text is selected
        // here to be replaced.
        box->Text1->selectAll();
        QTest::keyClicks(box->Text1, keys);
    }
    QString text() const { return box->Text1->text(); }

    QWidget form;
    Valor *box = nullptr;
    QLineEdit *other = nullptr;
};

// On leaving, the text is grouped; on entering, the grouping goes and the whole text is selected.
TEST_F(ValorBox, ShowsGroupedAndEditsPlain)
{
    box->setValor(m("1234567.8"));
    EXPECT_EQ(text(), QStringLiteral("1,234,567.80"));
    enter();
    EXPECT_EQ(text(), QStringLiteral("1234567.80"));
    EXPECT_EQ(box->Text1->selectedText(), text());
    leave();
    EXPECT_EQ(text(), QStringLiteral("1,234,567.80"));

    box->setSeparador(QStringLiteral(","));
    box->setSepMilhares(QStringLiteral("."));
    box->setValor(m("1234.5"));
    EXPECT_EQ(text(), QStringLiteral("1.234,50"));
    enter();
    // The editing form keeps "." as its decimal point even though this box shows "," when it is
    // left.
    EXPECT_EQ(text(), QStringLiteral("1234.50"));
}

TEST_F(ValorBox, FormatsByDecimalsAndSeparator)
{
    box->setValor(m("1234.5"));
    EXPECT_EQ(box->Texto().toString(), QStringLiteral("1,234.50"));
    box->setValor(m("1234.6"));
    box->setDecimais(0);
    // 1234.6 is rounded to 1235, and the separator stays at the end although no decimals follow
    // it. With an empty separator it is gone.
    EXPECT_EQ(text(), QStringLiteral("1,235."));
    box->setSeparador(QString());
    EXPECT_EQ(text(), QStringLiteral("1,235"));
    box->setDecimais(QStringLiteral("abc"));
    EXPECT_EQ(box->Decimais().toInt(), 0) << "not a number counts as 0";
    // The amount is set while the decimals are 0, yet "-12.30" appears once they are 2 again, so
    // setting it did not round it away.
    box->setValor(m("-12.3"));
    box->setDecimais(2);
    box->setSeparador(QStringLiteral("."));
    EXPECT_EQ(text(), QStringLiteral("-12.30"));
}

TEST_F(ValorBox, AcceptsOnlyTheCharactersOfANumber)
{
    box->setValor(m("12"));
    enter();
    // With the caret at the start, its move to the end after a refused key can be seen.
    box->Text1->setCursorPosition(0);
    QTest::keyClick(box->Text1, Qt::Key_A);
    EXPECT_EQ(text(), QStringLiteral("12.00")) << "a letter is refused";
    QApplication::processEvents(); // the End key the box sends
    EXPECT_EQ(box->Text1->cursorPosition(), text().size()) << "the caret goes to the end";
    QTest::keyClick(box->Text1, Qt::Key_Comma);
    EXPECT_EQ(text(), QStringLiteral("12.00")) << "\",\" is never the decimal point";

    const struct
    {
        const char *name;
        QString typed;
        const char *held;
    } rows[] = {
        {"second point ends the number", "12.5.7", "12.5"},
        {"minus inside ends it", "5-3", "5"},
        {"minus alone", "-", "0"},
        {"negative", "-7.25", "-7.25"},
        {"more decimals than shown", "1.237", "1.237"},
    };
    for (const auto &row : rows) {
        // The typed text stays as it is, while the held amount is read up to the first character
        // that cannot belong to the number: "5-3" is held as 5.
        type(row.typed);
        EXPECT_EQ(text(), row.typed) << row.name;
        EXPECT_EQ(box->heldValue(), m(row.held)) << row.name;
    }
    // The last row left 1.237 in the box. heldValue() keeps all its decimals, whereas valor()
    // rounds to the two that are shown.
    EXPECT_EQ(box->valor(), m("1.24")) << "read rounded to the decimals";
    EXPECT_EQ(box->Texto().toString(), QStringLiteral("12.00")) << "the last formatting, not the typing";
    // This text does not survive: leaving the box formats the held amount again, which gives 1.24
    // and not 99.
    box->setTexto(QStringLiteral("99"));
    leave();
    EXPECT_EQ(text(), QStringLiteral("1.24"));
    EXPECT_EQ(box->Texto().toString(), QStringLiteral("1.24"));
}

// The largest amount is typed without a message. One more digit goes over it, which brings up the
// message and sets the text and the amount back to zero.
TEST_F(ValorBox, RefusesANumberAboveTheLargest)
{
    // Makes room for the sixteenth digit, so that the size of the number is what stops it and not
    // the length.
    box->setComprimento(18);
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Número demasiado Grande !") + QChar(13)
                              + QStringLiteral("o Máximo é 922,337,203,685,477.00"),
                          MessageAnswer::Ok);
    type(QStringLiteral("922337203685477"));
    EXPECT_EQ(box->heldValue(), m("922337203685477")) << "the largest is still taken";
    EXPECT_TRUE(dialogs.shown().isEmpty());
    QTest::keyClick(box->Text1, Qt::Key_0);
    EXPECT_EQ(text(), QStringLiteral("0"));
    EXPECT_EQ(box->heldValue(), Money());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.shown().size(), 1);
}

// A digit raises KeyUp alone, the Up key raises KeyDown and KeyUp with 38, and Enter raises
// KeyPress with 13, the Enter signal and KeyUp.
TEST_F(ValorBox, RaisesItsEventsForTheirKeys)
{
    QSignalSpy enterSpy(box, &Valor::Enter);
    QList<int> pressed, down, up;
    QObject::connect(box, &Valor::KeyPress, box, [&](int &a) { pressed.append(a); });
    QObject::connect(box, &Valor::KeyDown, box, [&](int &k, int &) { down.append(k); });
    QObject::connect(box, &Valor::KeyUp, box, [&](int &k, int &) { up.append(k); });
    type(QStringLiteral("5"));
    QTest::keyClick(box->Text1, Qt::Key_Up);
    QTest::keyClick(box->Text1, Qt::Key_Return);
    EXPECT_EQ(enterSpy.count(), 1);
    EXPECT_EQ(pressed, QList<int>{13});
    EXPECT_EQ(down, QList<int>{38});
    EXPECT_EQ(up, (QList<int>{'5', 38, 13}));
    EXPECT_EQ(text(), QStringLiteral("5.00")) << "Enter formats the text";
}

// The amount box placed as the forms place it (length 18, 2 decimals, "."
// separator, marked to move on with Enter) between the form's key preview
// and a next field: the preview is made before the box, as the table editors
// make it, so the box sees Enter first, or after it, as the document forms do.
class AmountForm
{
public:
    explicit AmountForm(bool previewFirst)
    {
        auto *layout = new QVBoxLayout(&form);
        if (previewFirst)
            new KeyPreview(&form);
        box = new Valor(&form);
        box->setComprimento(18);
        box->setDecimais(2);
        box->setSeparador(QStringLiteral("."));
        box->setProperty("Tag", QStringLiteral("1"));
        // Key events go to Text1, the widget that holds the focus, so it carries the tag as well
        // as the box around it.
        box->Text1->setProperty("Tag", QStringLiteral("1"));
        next = new QLineEdit(&form);
        next->setProperty("Tag", QStringLiteral("1"));
        layout->addWidget(box);
        layout->addWidget(next);
        if (!previewFirst)
            new KeyPreview(&form);
        form.show();
        form.activateWindow();
        // Fatal gtest assertions cannot be used in a constructor, so the result is kept for the
        // test to check.
        active = QTest::qWaitForWindowActive(&form);
    }

    QWidget form;
    Valor *box = nullptr;
    QLineEdit *next = nullptr;
    bool active = false;
};

// Runs each amount through three ways of typing and three of leaving, 7 × 3 × 3 = 63 rounds for
// each place of the preview. In each round the typed text, the shown text and the held amount have
// to agree.
TEST(ValorTyped, ShowsHoldsAndGivesTheSameAmountHoweverItIsTypedAndLeft)
{
    const struct
    {
        const char *typed;
        const char *shown;
    } amounts[] = {
        {"0.5", "0.50"},
        {"999.99", "999.99"},
        {"1000", "1,000.00"},
        {"1200.50", "1,200.50"},
        {"1234567.89", "1,234,567.89"},
        {"-1500.25", "-1,500.25"},
        {"922337203685477", "922,337,203,685,477.00"},
    };
    enum class Typing { AfterFocus, AfterCtrlA, EditingTheMiddle };
    enum class Leaving { Enter, Tab, Click };
    const char *const typingNames[] = {"after the focus", "after Ctrl+A", "editing the middle"};
    const char *const leavingNames[] = {"Enter", "Tab", "a click elsewhere"};

    for (const bool previewFirst : {true, false}) {
        AmountForm f(previewFirst);
        ASSERT_TRUE(f.active);
        for (const auto &amount : amounts) {
            for (const Typing typing : {Typing::AfterFocus, Typing::AfterCtrlA, Typing::EditingTheMiddle}) {
                for (const Leaving leaving : {Leaving::Enter, Leaving::Tab, Leaving::Click}) {
                    const QString typed = QString::fromLatin1(amount.typed);
                    SCOPED_TRACE(testing::Message()
                                 << typed.toStdString() << ", preview " << (previewFirst ? "first" : "last")
                                 << ", typed " << typingNames[int(typing)] << ", left by "
                                 << leavingNames[int(leaving)]);
                    // The form is reused between rounds, so a different amount is put in first;
                    // otherwise a value left from the round before could pass the checks.
                    f.box->setValor(m("77.7"));
                    f.next->setFocus();
                    QApplication::processEvents();

                    // The click gives the box the focus and selects its text, so the first key
                    // typed replaces 77.70.
                    QTest::mouseClick(f.box->Text1, Qt::LeftButton);
                    ASSERT_TRUE(f.box->Text1->hasFocus());
                    switch (typing) {
                    case Typing::AfterFocus:
                        Teclado::escreve(typed);
                        break;
                    case Typing::AfterCtrlA:
                        // End drops the selection made by the click, which leaves it to Ctrl+A to
                        // select the text again.
                        Teclado::tecla(Qt::Key_End);
                        Teclado::ctrlA();
                        Teclado::escreve(typed);
                        break;
                    case Typing::EditingTheMiddle: {
                        // One character left out, then put back in its place.
                        const qsizetype middle = typed.size() / 2;
                        Teclado::escreve(typed.left(middle) + typed.mid(middle + 1));
                        // For "1234567.89" middle is 5, so "123457.89" is typed without the 6.
                        // Moving 10 - 1 - 5 = 4 places left puts the caret before the 7, where the
                        // 6 then goes in. For "0.5" the character left out is the point itself.
                        Teclado::esquerda(int(typed.size() - 1 - middle));
                        Teclado::escreve(typed.mid(middle, 1));
                        break;
                    }
                    }
                    EXPECT_EQ(f.box->Text1->text(), typed) << "what was typed";
                    EXPECT_EQ(f.box->heldValue(), m(amount.typed)) << "held while typing";

                    switch (leaving) {
                    case Leaving::Enter:
                        Teclado::enter();
                        break;
                    case Leaving::Tab:
                        Teclado::tab();
                        break;
                    case Leaving::Click:
                        QTest::mouseClick(f.next, Qt::LeftButton);
                        break;
                    }
                    EXPECT_TRUE(f.next->hasFocus()) << "the box was left";
                    EXPECT_EQ(f.box->Text1->text(), QString::fromLatin1(amount.shown));
                    EXPECT_EQ(f.box->Texto().toString(), QString::fromLatin1(amount.shown));
                    // Formatting changes the text alone: the amount held after leaving is still
                    // the one typed.
                    EXPECT_EQ(f.box->heldValue(), m(amount.typed));
                    EXPECT_EQ(f.box->valor(), m(amount.typed));
                }
            }
        }
    }
}

// Enter leaves a grouped text in a box that still has the focus, so typing goes on in the shown
// form and the box has to read its own separators back.
TEST_F(ValorBox, EnterFormatsAndTheBoxReadsWhatItShows)
{
    box->setComprimento(18);
    enter();
    Teclado::escreve(QStringLiteral("1200.50"));
    Teclado::enter();
    ASSERT_TRUE(box->Text1->hasFocus()) << "a box without a key preview keeps the focus";
    EXPECT_EQ(text(), QStringLiteral("1,200.50"));
    EXPECT_EQ(box->heldValue(), m("1200.5"));

    Teclado::escreve(QStringLiteral("7"));
    EXPECT_EQ(text(), QStringLiteral("1,200.507")) << "typed on after the shown text";
    // The "," in "1,200.507" is read as grouping, giving 1200.507, which valor() rounds to
    // 1200.51.
    EXPECT_EQ(box->heldValue(), m("1200.507"));
    EXPECT_EQ(box->valor(), m("1200.51"));

    box->setSeparador(QStringLiteral(","));
    box->setSepMilhares(QStringLiteral("."));
    box->setValor(m("2500"));
    Teclado::enter();
    EXPECT_EQ(text(), QStringLiteral("2.500,00"));
    EXPECT_EQ(box->heldValue(), m("2500"));
    Teclado::escreve(QStringLiteral("5"));
    // Here "," is the decimal mark and "." the grouping, so "2.500,005" is read as 2500.005. Two
    // decimals make it 2500.01 on leaving.
    EXPECT_EQ(box->heldValue(), m("2500.005"));
    leave();
    EXPECT_EQ(text(), QStringLiteral("2.500,01"));
    enter();
    EXPECT_EQ(text(), QStringLiteral("2500.01"));
    // In the editing form "." is the decimal point, although it is also this box's grouping mark.
    // Taking it for grouping would turn 2500.01 into 250001.
    QTest::mouseClick(box->Text1, Qt::LeftButton, {}, QPoint(3, box->Text1->height() / 2));
    EXPECT_EQ(text(), QStringLiteral("2500.01")) << "a click in the editing form keeps the point";
    EXPECT_EQ(box->valor(), m("2500.01"));
}

TEST_F(ValorBox, CtrlASelectsTheWholeTextAndOtherCtrlKeysAreStillRefused)
{
    box->setValor(m("10"));
    enter();
    // Entering has already selected the text, so End clears that before Ctrl+A is tried.
    Teclado::tecla(Qt::Key_End);
    Teclado::ctrlA();
    EXPECT_EQ(box->Text1->selectedText(), QStringLiteral("10.00"));
    Teclado::escreve(QStringLiteral("5"));
    EXPECT_EQ(text(), QStringLiteral("5"));
    EXPECT_EQ(box->heldValue(), m("5"));

    // QTest's own Ctrl+A carries "a" in place of the control character.
    QTest::keyClick(box->Text1, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(box->Text1->selectedText(), QStringLiteral("5"));

    // The 5 is still selected, so the first key typed replaces it.
    Teclado::escreve(QStringLiteral("1234.50"));
    Teclado::tecla(Qt::Key_Home);
    // Home and two steps to the right put the caret at 2, away from both ends, so that a jump to
    // the end would show.
    Teclado::tecla(Qt::Key_Right);
    Teclado::tecla(Qt::Key_Right);
    Teclado::tecla(Qt::Key_Control, {}, Qt::ControlModifier);
    EXPECT_EQ(box->Text1->cursorPosition(), 2) << "Ctrl alone types nothing";
    Teclado::tecla(Qt::Key_Shift, {}, Qt::ShiftModifier);
    EXPECT_EQ(box->Text1->cursorPosition(), 2) << "nor does Shift";

    Teclado::carrega(Qt::Key_Control, {}, Qt::ControlModifier);
    // Ctrl+V arrives with the control character 22, and V is released before Ctrl as on a real
    // keyboard.
    Teclado::tecla(Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    Teclado::larga(Qt::Key_Control);
    EXPECT_EQ(text(), QStringLiteral("1234.50")) << "paste is refused";
    EXPECT_EQ(box->Text1->cursorPosition(), text().size()) << "and sends the caret to the end";
    EXPECT_EQ(box->heldValue(), m("1234.5"));
}

TEST_F(ValorBox, ShowsAnAmountBetweenTwoRoundingsAsItIsRead)
{
    const struct
    {
        int decimals;
        const char *typed;
        const char *shown;
        const char *read;
    } rows[] = {
        {2, "1.237", "1.24", "1.24"},
        {2, "1.125", "1.13", "1.13"},
        {2, "-1.125", "-1.12", "-1.12"},
        {0, "-2.5", "-2.", "-2"},
        {0, "2.5", "3.", "3"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        // Set before typing, since the decimals decide how the text is formatted on leaving.
        box->setDecimais(row.decimals);
        type(QString::fromLatin1(row.typed));
        leave();
        EXPECT_EQ(text(), QString::fromLatin1(row.shown));
        EXPECT_EQ(box->valor(), m(row.read));
        EXPECT_EQ(box->heldValue(), m(row.typed));
    }
}

TEST_F(ValorBox, AClickSelectsTheWholeTextAgain)
{
    box->setValor(m("1234.5"));
    enter();
    // Placing the caret drops the selection made on entering, so the click alone has to bring it
    // back.
    box->Text1->setCursorPosition(2);
    QTest::mouseClick(box->Text1, Qt::LeftButton, {}, QPoint(3, box->Text1->height() / 2));
    EXPECT_EQ(box->Text1->selectedText(), QStringLiteral("1234.50"));
}

TEST_F(ValorBox, KeepsItsMinimumHeight)
{
    box->resize(120, 13);
    // The height asked for was 13 pixels; a smaller one than 21 is raised to 21.
    EXPECT_EQ(box->height(), 21);
}

TEST(ValorPlaced, TheTextFieldFillsTheBoxAsTheFormsPlaceIt)
{
    // The amounts of the document forms: 1815 by 285 twips, before the form
    // is shown.
    QWidget form;
    form.resize(300, 60);
    auto *box = new Valor(&form);
    box->setGeometry(Twips::toPixels(120), Twips::toPixels(120), Twips::toPixels(1815), Twips::toPixels(285));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The width is taken as asked, but 285 twips is below the minimum height, so the box ends up
    // 315 twips high.
    EXPECT_EQ(box->size(), QSize(Twips::toPixels(1815), Twips::toPixels(315)));
    // Text1 has to follow the raised height as well, or a strip of the box would stay uncovered.
    EXPECT_EQ(box->Text1->geometry(), box->rect());
}

TEST(ValorProperties, SavedSeparatorDefaultIsTheStandInMark)
{
    Valor box;
    const QVariantMap saved = box.WriteProperties();
    EXPECT_EQ(saved.value(QStringLiteral("separador")).toString(), QStringLiteral("."))
        << "a \".\" separator is always written";
    // The decimals still have their default value, so they are left out of the saved properties.
    EXPECT_FALSE(saved.contains(QStringLiteral("Decimais")));

    Valor loaded;
    // The names are matched in any case. With one decimal 2.37 is held as 2.4, and the shown text
    // comes from that amount and not from the stored "0.00".
    loaded.ReadProperties({{QStringLiteral("decimais"), 1}, {QStringLiteral("VALOR"), QStringLiteral("2.37")},
                           {QStringLiteral("texto"), QStringLiteral("0.00")}});
    EXPECT_EQ(loaded.heldValue(), m("2.4")) << "held rounded to the decimals after loading";
    EXPECT_EQ(loaded.Text1->text(), QStringLiteral("2.4"));
}

} // namespace
} // namespace wk
