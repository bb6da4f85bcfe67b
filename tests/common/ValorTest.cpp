// The amount box, typed into with QTest.
#include "common/Valor.h"
#include "platform/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace wk {
namespace {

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
        other->setFocus();
        QApplication::processEvents();
    }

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
        box->Text1->selectAll();
        QTest::keyClicks(box->Text1, keys);
    }
    QString text() const { return box->Text1->text(); }

    QWidget form;
    Valor *box = nullptr;
    QLineEdit *other = nullptr;
};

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
    EXPECT_EQ(text(), QStringLiteral("1234.50"));
}

TEST_F(ValorBox, FormatsByDecimalsAndSeparator)
{
    box->setValor(m("1234.5"));
    EXPECT_EQ(box->Texto().toString(), QStringLiteral("1,234.50"));
    box->setValor(m("1234.6"));
    box->setDecimais(0);
    EXPECT_EQ(text(), QStringLiteral("1,235."));
    box->setSeparador(QString());
    EXPECT_EQ(text(), QStringLiteral("1,235"));
    box->setDecimais(QStringLiteral("abc"));
    EXPECT_EQ(box->Decimais().toInt(), 0) << "not a number counts as 0";
    box->setValor(m("-12.3"));
    box->setDecimais(2);
    box->setSeparador(QStringLiteral("."));
    EXPECT_EQ(text(), QStringLiteral("-12.30"));
}

TEST_F(ValorBox, AcceptsOnlyTheCharactersOfANumber)
{
    box->setValor(m("12"));
    enter();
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
        type(row.typed);
        EXPECT_EQ(text(), row.typed) << row.name;
        EXPECT_EQ(box->heldValue(), m(row.held)) << row.name;
    }
    EXPECT_EQ(box->valor(), m("1.24")) << "read rounded to the decimals";
    EXPECT_EQ(box->Texto().toString(), QStringLiteral("12.00")) << "the last formatting, not the typing";
    box->setTexto(QStringLiteral("99"));
    leave();
    EXPECT_EQ(text(), QStringLiteral("1.24"));
    EXPECT_EQ(box->Texto().toString(), QStringLiteral("1.24"));
}

TEST_F(ValorBox, RefusesANumberAboveTheLargest)
{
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

TEST_F(ValorBox, AClickSelectsTheWholeTextAgain)
{
    box->setValor(m("1234.5"));
    enter();
    box->Text1->setCursorPosition(2);
    QTest::mouseClick(box->Text1, Qt::LeftButton, {}, QPoint(3, box->Text1->height() / 2));
    EXPECT_EQ(box->Text1->selectedText(), QStringLiteral("1234.50"));
}

TEST_F(ValorBox, KeepsItsMinimumHeight)
{
    box->resize(120, 13);
    EXPECT_EQ(box->height(), 21);
}

TEST(ValorProperties, SavedSeparatorDefaultIsTheStandInMark)
{
    Valor box;
    const QVariantMap saved = box.WriteProperties();
    EXPECT_EQ(saved.value(QStringLiteral("separador")).toString(), QStringLiteral("."))
        << "a \".\" separator is always written";
    EXPECT_FALSE(saved.contains(QStringLiteral("Decimais")));

    Valor loaded;
    loaded.ReadProperties({{QStringLiteral("decimais"), 1}, {QStringLiteral("VALOR"), QStringLiteral("2.37")},
                           {QStringLiteral("texto"), QStringLiteral("0.00")}});
    EXPECT_EQ(loaded.heldValue(), m("2.4")) << "held rounded to the decimals after loading";
    EXPECT_EQ(loaded.Text1->text(), QStringLiteral("2.4"));
}

} // namespace
} // namespace wk
