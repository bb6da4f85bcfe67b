// The date box, typed into with QTest; today is fixed at 15 December 2026.
#include "common/Clock.h"
#include "common/EDatas.h"
#include "platform/ScriptedDialogHost.h"
#include "Teclado.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace wk {
namespace {

const QString kInvalid = QStringLiteral("Data Inválida !");

class EDatasBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        auto *layout = new QVBoxLayout(&form);
        box = new EDatas(&form);
        other = new QLineEdit(&form);
        layout->addWidget(box);
        layout->addWidget(other);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void TearDown() override { Clock::clearFixed(); }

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
    void typeAndPress(const QString &keys, Qt::Key key = Qt::Key_Return)
    {
        enter();
        box->Text1->clear();
        QTest::keyClicks(box->Text1, keys);
        QTest::keyClick(box->Text1, key);
        QApplication::processEvents();
    }

    QWidget form;
    EDatas *box = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(EDatasBox, CompletesTypedDates)
{
    const struct
    {
        const char *typed;
        const char *conteudo; // empty: refused with the message
    } rows[] = {
        {"5", "05-12-2026"},        {"123", "12-03-2026"},      {"1-2", ""},
        {"0103", "01-03-2026"},     {"1-12", "01-12-2026"},     {"12-3", "12-03-2026"},
        {"01031", "01-03-2026"},    {"01-03", "01-03-2026"},    {"010311", "01-03-2011"},
        {"01-03-", "01-03-2026"},   {"1-3-11", ""},             {"0103201", ""},
        {"01032011", "01-03-2011"}, {"1-3-2011", "01-03-2011"}, {"1-03-2011", ""},
        {"01-03-2011", "01-03-2011"}, {"311", "31-01-2026"},    {"310", ""},
    };
    for (const auto &row : rows) {
        const QString expected = QString::fromLatin1(row.conteudo);
        ScriptedDialogHost dialogs;
        if (expected.isEmpty())
            dialogs.expectMessage(kInvalid, MessageAnswer::Ok);
        typeAndPress(QString::fromLatin1(row.typed));
        EXPECT_EQ(box->Conteudo(), expected) << row.typed;
        EXPECT_TRUE(dialogs.failures().isEmpty())
            << row.typed << ": " << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0) << row.typed << ": the message was not shown";
        if (expected.isEmpty()) {
            EXPECT_EQ(box->Text1->text(), QString()) << row.typed;
        }
    }
    typeAndPress(QStringLiteral("5"));
    EXPECT_EQ(box->Text1->text(), QStringLiteral("05-dez-2026")) << "shown with the month's abbreviation";
}

TEST_F(EDatasBox, UncheckedDateIsRefusedOnLeaving)
{
    ScriptedDialogHost dialogs;
    typeAndPress(QStringLiteral("3213"));
    EXPECT_EQ(box->Conteudo(), QStringLiteral("32-13-2026"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    dialogs.expectMessage(kInvalid, MessageAnswer::Ok);
    leave();
    EXPECT_EQ(box->Conteudo(), QString());
    EXPECT_EQ(box->Text1->text(), QString());
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.failures().isEmpty());
    EXPECT_TRUE(box->Text1->hasFocus()) << "the focus goes back to the box";
}

TEST_F(EDatasBox, EnteringShowsTheStoredFormAndLeavingKeepsIt)
{
    ScriptedDialogHost dialogs;
    enter();
    QTest::keyClicks(box->Text1, QStringLiteral("01-03-2011"));
    leave();
    EXPECT_EQ(box->Conteudo(), QStringLiteral("01-03-2011"));
    EXPECT_EQ(box->Text1->text(), QStringLiteral("01-mar-2011"));
    enter();
    EXPECT_EQ(box->Text1->text(), QStringLiteral("01-03-2011"));
    EXPECT_EQ(box->Text1->selectedText(), QStringLiteral("01-03-2011"));
    leave();
    EXPECT_EQ(box->Conteudo(), QStringLiteral("01-03-2011"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(EDatasBox, ConteudoWrites)
{
    ScriptedDialogHost dialogs;
    box->setConteudo(QStringLiteral("05-03-2011"));
    EXPECT_EQ(box->LongData(), QStringLiteral("05 de Março de 2011"));
    box->setConteudo(QString());
    EXPECT_EQ(box->Conteudo(), QString());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "an empty text is no error";
    EXPECT_EQ(box->LongData(), QString());

    dialogs.expectMessage(kInvalid, MessageAnswer::Ok);
    box->setConteudo(QStringLiteral("1-03-2011"));
    EXPECT_EQ(box->Conteudo(), QString());
    dialogs.expectMessage(kInvalid, MessageAnswer::Ok);
    box->setConteudo(QStringLiteral("abc"));
    EXPECT_EQ(box->Conteudo(), QString());
    EXPECT_EQ(dialogs.shown().size(), 2) << "one message each";
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

TEST_F(EDatasBox, ArrowsAndSpinnerMoveOneDay)
{
    ScriptedDialogHost dialogs;
    QTest::mouseClick(box->UpButton, Qt::LeftButton);
    EXPECT_EQ(box->Conteudo(), QString()) << "nothing to move";
    box->setConteudo(QStringLiteral("31-12-2026"));
    enter();
    QTest::keyClick(box->Text1, Qt::Key_Up);
    EXPECT_EQ(box->Conteudo(), QStringLiteral("01-01-2027"));
    EXPECT_EQ(box->Text1->text(), QStringLiteral("01-jan-2027"));
    QTest::keyClick(box->Text1, Qt::Key_Down);
    QTest::keyClick(box->Text1, Qt::Key_Down);
    EXPECT_EQ(box->Conteudo(), QStringLiteral("30-12-2026"));
    QTest::mouseClick(box->UpButton, Qt::LeftButton);
    EXPECT_EQ(box->Conteudo(), QStringLiteral("31-12-2026"));
    QTest::mouseClick(box->DownButton, Qt::LeftButton);
    EXPECT_EQ(box->Conteudo(), QStringLiteral("30-12-2026"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(EDatasBox, EscapeCompletesLikeEnterAndReachesTheHost)
{
    QList<int> keys;
    QObject::connect(box, &EDatas::KeyPress, box, [&keys](int &ascii) { keys.append(ascii); });
    typeAndPress(QStringLiteral("7"), Qt::Key_Escape);
    EXPECT_EQ(box->Conteudo(), QStringLiteral("07-12-2026"));
    typeAndPress(QStringLiteral("8"));
    EXPECT_EQ(keys, (QList<int>{27, 13}));
    enter();
    box->Text1->clear();
    QTest::keyClicks(box->Text1, QStringLiteral("1a/2"));
    EXPECT_EQ(box->Text1->text(), QStringLiteral("12")) << "only digits and \"-\" are typed";
}

TEST_F(EDatasBox, TodayWhenDataSys)
{
    box->setDataSys(true);
    EXPECT_EQ(box->Conteudo(), QStringLiteral("15-12-2026"));
    box->setConteudo(QStringLiteral("01-01-2020"));
    box->hide();
    box->show();
    EXPECT_EQ(box->Conteudo(), QStringLiteral("15-12-2026")) << "shown again: today again";
}

TEST_F(EDatasBox, CtrlASelectsTheWholeDateToTypeANewOne)
{
    ScriptedDialogHost dialogs;
    box->setConteudo(QStringLiteral("01-03-2011"));
    leave();
    QTest::mouseClick(box->Text1, Qt::LeftButton);
    Teclado::tecla(Qt::Key_End);
    Teclado::ctrlA();
    EXPECT_EQ(box->Text1->selectedText(), QStringLiteral("01-03-2011"));
    Teclado::escreve(QStringLiteral("5"));
    Teclado::enter();
    EXPECT_EQ(box->Conteudo(), QStringLiteral("05-12-2026"));
    EXPECT_EQ(box->Text1->text(), QStringLiteral("05-dez-2026"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST(EDatasRefusal, DayBeyondTheMonthsEnd)
{
    Clock::setFixed(QDateTime(QDate(2026, 11, 15), QTime(10, 0)));
    EDatas box;
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(kInvalid, MessageAnswer::Ok);
    box.Text1->setText(QStringLiteral("31"));
    box.ValidaData();
    EXPECT_EQ(box.Conteudo(), QString());
    EXPECT_TRUE(dialogs.failures().isEmpty());
    Clock::clearFixed();
}

} // namespace
} // namespace wk
