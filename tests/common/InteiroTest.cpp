// The integer box, typed into and stepped with QTest.
#include "common/Inteiro.h"
#include "common/Valor.h"
#include "common/Twips.h"
#include "support/HostileInputs.h"
#include "Teclado.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace wk {
namespace {

// Shortens the comparisons, since the box gives its value as Money and not as an int.
Money units(int n)
{
    return Money::fromUnits(n);
}

// A form with the integer box and a second field to move the focus to.
class InteiroBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The layout, the box and the second field are all children of the form, which is a member
        // of the fixture, so they are destroyed with it.
        auto *layout = new QVBoxLayout(&form);
        box = new Inteiro(&form);
        other = new QLineEdit(&form);
        layout->addWidget(box);
        layout->addWidget(other);
        form.show();
        form.activateWindow();
        // Focus events arrive only in an active window. Without this wait, enter() and leave()
        // would do nothing and the cases would fail for reasons unrelated to the box.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Starting on the other field makes the first enter() a real change of focus.
        other->setFocus();
        QApplication::processEvents();
    }

    // The box holds an amount box, which in turn holds the line edit; keys and selections have to
    // go to that innermost field.
    QLineEdit *edit() const { return box->Valor1->Text1; }
    void enter()
    {
        edit()->setFocus();
        QApplication::processEvents();
    }
    // Moving the focus away is what makes the box apply its range and show the grouped form, so
    // tests call this before checking either.
    void leave()
    {
        other->setFocus();
        QApplication::processEvents();
    }
    void type(const QString &keys)
    {
        enter();
        // Selecting first makes the keys replace the old text instead of adding to it.
        edit()->selectAll();
        QTest::keyClicks(edit(), keys);
    }
    QString text() const { return edit()->text(); }

    QWidget form;
    Inteiro *box = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(InteiroBox, BringsATypedNumberIntoTheRangeOnLeaving)
{
    // No range is set, so the default of 0 to 10 applies: 25 ends as 10, -3 as 0 and 2.7 as 3. A
    // lone minus sign counts as 0.
    const struct
    {
        const char *name;
        QString typed;
        QString whileTyping;
        int after;
    } rows[] = {
        {"above the highest", "25", "25", 10},
        {"below the lowest", "-3", "-3", 0},
        {"decimals rounded", "2.7", "2.7", 3},
        {"inside", "7", "7", 7},
        {"no number", "-", "-", 0},
    };
    for (const auto &row : rows) {
        type(row.typed);
        EXPECT_EQ(text(), row.whileTyping) << row.name << ": it stays while the focus is there";
        leave();
        EXPECT_EQ(text(), QString::number(row.after)) << row.name;
        EXPECT_EQ(box->valor(), units(row.after)) << row.name;
    }
}

TEST_F(InteiroBox, ShowsGroupedWithoutDecimalsAndEditsPlain)
{
    // The default highest value is 10, so room for 1234 has to be made first.
    box->setMaximo(5000);
    box->setValor(units(1234));
    EXPECT_EQ(text(), QStringLiteral("1,234"));
    enter();
    EXPECT_EQ(text(), QStringLiteral("1234"));
    leave();
    EXPECT_EQ(text(), QStringLiteral("1,234"));
}

TEST_F(InteiroBox, StepsWithinTheRangeAndRaisesChangeOnEveryStep)
{
    // Change follows the user's step and not the value: Down on 0 raises it although nothing
    // moves, while setValor(10) further down raises nothing. That is why the count goes from 2 to
    // 3 on the click alone.
    QSignalSpy changes(box, &Inteiro::Change);
    box->setValor(units(0));
    enter();
    QTest::keyClick(edit(), Qt::Key_Down);
    EXPECT_EQ(box->valor(), units(0)) << "Down on the lowest leaves it";
    EXPECT_EQ(changes.count(), 1);
    QTest::keyClick(edit(), Qt::Key_Up);
    EXPECT_EQ(box->valor(), units(1));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(edit()->selectedText(), text()) << "the arrow's release selects the whole text";

    box->setValor(units(10));
    QTest::mouseClick(box->UpButton, Qt::LeftButton);
    EXPECT_EQ(box->valor(), units(10)) << "Up on the highest leaves it";
    EXPECT_EQ(changes.count(), 3);
    QTest::mouseClick(box->DownButton, Qt::LeftButton);
    EXPECT_EQ(box->valor(), units(9));
    EXPECT_EQ(changes.count(), 4);
}

TEST_F(InteiroBox, SteppingPastAThousandWhileEditingKeepsTheNumber)
{
    box->setMaximo(2000);
    // Two steps from 999 pass the point where grouping would start. The text must stay plain while
    // the focus is there, since the next key reads it again: deleting the last digit of 1001 has
    // to give 100.
    box->setValor(units(999));
    enter();
    QTest::keyClick(edit(), Qt::Key_Up);
    QTest::keyClick(edit(), Qt::Key_Up);
    EXPECT_EQ(text(), QStringLiteral("1001"));
    EXPECT_EQ(box->valor(), units(1001));
    QTest::keyClick(edit(), Qt::Key_End);
    QTest::keyClick(edit(), Qt::Key_Backspace);
    EXPECT_EQ(box->valor(), units(100)) << "the next key reads the plain number";
    leave();
    EXPECT_EQ(text(), QStringLiteral("100"));
}

TEST_F(InteiroBox, EnterRaisesKeyPressWith13)
{
    QList<int> codes;
    // The slot takes the code by reference, as the signal passes it. Typing "4" adds no entry, so
    // the list holds the code of Enter alone.
    QObject::connect(box, &Inteiro::KeyPress, box, [&codes](int &KeyAscii) { codes << KeyAscii; });
    type(QStringLiteral("4"));
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(codes, QList<int>{13});
}

TEST_F(InteiroBox, EnterAndCtrlAKeepTheNumberTyped)
{
    box->setMaximo(5000);
    QList<int> codes;
    QObject::connect(box, &Inteiro::KeyPress, box, [&codes](int &KeyAscii) { codes << KeyAscii; });
    // Focus comes from a real click here, not from enter(). Enter then shows the grouped 1,234
    // while the field still has the focus, and the key's release must read that back as 1234.
    QTest::mouseClick(edit(), Qt::LeftButton);
    Teclado::escreve(QStringLiteral("1234"));
    Teclado::enter();
    EXPECT_EQ(codes, QList<int>{13});
    EXPECT_EQ(text(), QStringLiteral("1,234"));
    EXPECT_EQ(box->valor(), units(1234)) << "the release of Enter reads what Enter showed";

    Teclado::tecla(Qt::Key_Up);
    EXPECT_EQ(box->valor(), units(1235));
    // End drops the selection left by the arrow, so the 7 replaces the whole number only if Ctrl+A
    // selects it again. Otherwise it would be added to the end of 1235.
    Teclado::tecla(Qt::Key_End);
    Teclado::ctrlA();
    Teclado::escreve(QStringLiteral("7"));
    EXPECT_EQ(text(), QStringLiteral("7"));
    EXPECT_EQ(box->valor(), units(7));
    leave();
    EXPECT_EQ(text(), QStringLiteral("7"));
    EXPECT_EQ(box->valor(), units(7));
}

TEST_F(InteiroBox, KeepsAtLeast315TwipsHigh)
{
    // A height of 200 twips is asked for, and the box raises it to 315 by itself.
    box->resize(Twips::toPixels(1200), Twips::toPixels(200));
    EXPECT_EQ(box->height(), Twips::toPixels(315));
    // Sizes in pixels from here on. The amount box takes the width that the buttons leave, and the
    // lower button ends on row 29, the last of 30, because bottom() is the last row inside the
    // rectangle.
    box->resize(120, 30);
    EXPECT_EQ(box->Valor1->geometry(), QRect(0, 0, 120 - box->UpButton->width(), 30));
    EXPECT_EQ(box->UpButton->x(), box->Valor1->width());
    EXPECT_EQ(box->DownButton->geometry().bottom(), 29);
}

TEST_F(InteiroBox, RefusesWhatIsNoNumber)
{
    for (const HostileInput &input : hostileInputs()) {
        // Every input starts from a number inside the range, so one that is refused entirely still
        // leaves a valid value.
        box->setValor(units(4));
        enter();
        edit()->selectAll();
        // Characters are sent one by one as text without a key code, so those that no key stands
        // for reach the field too. Only the first 20 of each input are used.
        for (QChar c : input.text.left(20))
            QTest::sendKeyEvent(QTest::Click, edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        leave();
        EXPECT_GE(box->valor(), units(0)) << input.name;
        EXPECT_LE(box->valor(), units(10)) << input.name;
        // Values up to 10 are never grouped, so the shown text can be compared with the plain
        // number.
        EXPECT_EQ(text(), QString::number(box->valor().toDouble())) << input.name;
    }
}

TEST(InteiroPlaced, TheBoxAndSpinnerFillTheControlAsAFormPlacesIt)
{
    QWidget form;
    form.resize(300, 60);
    auto *box = new Inteiro(&form);
    // The height asked for, 285 twips, is below the minimum of 315, and it is set before the form
    // is shown. The parts are checked only after showing, against the corrected height.
    box->setGeometry(Twips::toPixels(120), Twips::toPixels(120), Twips::toPixels(1215), Twips::toPixels(285));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(box->height(), Twips::toPixels(315));
    EXPECT_EQ(box->Valor1->geometry(), QRect(0, 0, box->UpButton->x(), box->height()));
    EXPECT_EQ(box->Valor1->Text1->geometry(), box->Valor1->rect());
    EXPECT_EQ(box->UpButton->geometry().right(), box->width() - 1);
    // The two buttons share the full height, with no gap or overlap left by halving an odd number.
    EXPECT_EQ(box->UpButton->height() + box->DownButton->height(), box->height());
}

TEST(Inteiro, StoredSettings)
{
    Inteiro box;
    EXPECT_EQ(box.Valor1->Decimais().toInt(), 0);
    EXPECT_EQ(box.Valor1->Separador().toString(), QString());
    EXPECT_EQ(box.Fonte().family(), QStringLiteral("MS Sans Serif"));

    // With nothing stored, every setting takes its default. Writing back then gives just the range
    // and the font; the other settings are written only when they differ from their defaults.
    box.ReadProperties({});
    QVariantMap defaults = box.WriteProperties();
    EXPECT_EQ(defaults.keys(), (QStringList{"Maximo", "Minimo", "fonte"}));
    EXPECT_EQ(defaults.value("Maximo").toInt(), 10);
    EXPECT_EQ(defaults.value("Minimo").toInt(), 0);
    EXPECT_EQ(box.BackCor(), 0xFFFFFF);
    EXPECT_EQ(box.ForeCor(), 0);

    // Names are matched without regard to case. Acesso turned off disables the box, and Enabled,
    // read later, turns it on again.
    box.ReadProperties({{"VALOR", 7}, {"acesso", false}, {"enabled", true}, {"BackCor", 255},
                        {"maximo", 300}, {"MINIMO", -5}});
    EXPECT_EQ(box.valor(), units(7));
    EXPECT_TRUE(box.isEnabled()) << "Enabled is read after Acesso";
    EXPECT_EQ(box.Maximo(), 300);
    EXPECT_EQ(box.Minimo(), -5);
    const QVariantMap written = box.WriteProperties();
    // The map sorts its keys with capitals before small letters, hence Maximo and Minimo ahead of
    // backcor.
    EXPECT_EQ(written.keys(), (QStringList{"Maximo", "Minimo", "backcor", "fonte", "valor"}));
    EXPECT_EQ(written.value("valor").toString(), QStringLiteral("7"));
    EXPECT_EQ(written.value("backcor").toLongLong(), 255);

    // Turning access off disables the widget as well, so both settings now differ from their
    // defaults and both are written.
    box.setAcesso(false);
    EXPECT_FALSE(box.isEnabled());
    EXPECT_TRUE(box.WriteProperties().contains("Acesso"));
    EXPECT_TRUE(box.WriteProperties().contains("Enabled"));
}

} // namespace
} // namespace wk
