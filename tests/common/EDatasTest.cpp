// The date box, typed into with QTest; today is fixed at 15 December 2026.
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/DateReader.h"
#include "common/DesignedFont.h"
#include "common/Twips.h"
#include "platform/ScriptedDialogHost.h"
#include "Teclado.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace wk {
namespace {

// The same refusal text serves dates typed, left, assigned or checked directly.
const QString kInvalid = QStringLiteral("Data Inválida !");

// A date box and a plain line edit on one active form. The second field exists so that the focus
// has somewhere to go, since leaving the box is what sets off its check. The form owns both
// widgets, so the raw pointers need no delete.
class EDatasBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixed before the box is made, because missing months and years are completed from today.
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
        // Entering comes before clearing: on entry the box puts the stored date back into the
        // field, which would otherwise mix with the typed keys.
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
    // Missing parts come from 15 December 2026: "5" gets month and year, "0103" the year. Three
    // digits are day and month, so "311" is 31 January and "310" has no month. A lone year digit,
    // as in "01031", is ignored, while two digits give 20xx. Dashes do not make every short form
    // valid: "1-12" passes, "1-2" and "1-3-11" do not.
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
        // A new host for each row, so a message left over from one row cannot satisfy or fail the
        // next.
        ScriptedDialogHost dialogs;
        if (expected.isEmpty())
            dialogs.expectMessage(kInvalid, MessageAnswer::Ok);
        typeAndPress(QString::fromLatin1(row.typed));
        EXPECT_EQ(box->Conteudo(), expected) << row.typed;
        EXPECT_TRUE(dialogs.failures().isEmpty())
            << row.typed << ": " << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0) << row.typed << ": the message was not shown";
        // A refusal empties the visible field as well as the stored date.
        if (expected.isEmpty()) {
            EXPECT_EQ(box->Text1->text(), QString()) << row.typed;
        }
    }
    // The field and the stored value differ on purpose: Conteudo keeps "05-12-2026" while the
    // field shows the month by name.
    typeAndPress(QStringLiteral("5"));
    EXPECT_EQ(box->Text1->text(), QStringLiteral("05-dez-2026")) << "shown with the month's abbreviation";
}

TEST_F(EDatasBox, UncheckedDateIsRefusedOnLeaving)
{
    ScriptedDialogHost dialogs;
    // Enter completes these four digits to day 32 of month 13 without a message; the calendar
    // check waits until the focus leaves.
    typeAndPress(QStringLiteral("3213"));
    EXPECT_EQ(box->Conteudo(), QStringLiteral("32-13-2026"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    dialogs.expectMessage(kInvalid, MessageAnswer::Ok);
    leave();
    EXPECT_EQ(box->Conteudo(), QString());
    EXPECT_EQ(box->Text1->text(), QString());
    // Getting the focus back must not set off a second message.
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.failures().isEmpty());
    EXPECT_TRUE(box->Text1->hasFocus()) << "the focus goes back to the box";
}

TEST_F(EDatasBox, EnteringShowsTheStoredFormAndLeavingKeepsIt)
{
    ScriptedDialogHost dialogs;
    enter();
    QTest::keyClicks(box->Text1, QStringLiteral("01-03-2011"));
    // No Enter is pressed: leaving the box by itself stores the date and changes the display.
    leave();
    EXPECT_EQ(box->Conteudo(), QStringLiteral("01-03-2011"));
    EXPECT_EQ(box->Text1->text(), QStringLiteral("01-mar-2011"));
    enter();
    EXPECT_EQ(box->Text1->text(), QStringLiteral("01-03-2011"));
    // The whole text is selected on entry, so the next key typed replaces the date.
    EXPECT_EQ(box->Text1->selectedText(), QStringLiteral("01-03-2011"));
    // Leaving without an edit must read the stored form back to the same date, with no message.
    leave();
    EXPECT_EQ(box->Conteudo(), QStringLiteral("01-03-2011"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(EDatasBox, ConteudoWrites)
{
    ScriptedDialogHost dialogs;
    box->setConteudo(QStringLiteral("05-03-2011"));
    EXPECT_EQ(box->LongData(), QStringLiteral("05 de Março de 2011"));
    // An empty text is a valid way to clear the box, unlike the malformed texts below.
    box->setConteudo(QString());
    EXPECT_EQ(box->Conteudo(), QString());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "an empty text is no error";
    EXPECT_EQ(box->LongData(), QString());

    dialogs.expectMessage(kInvalid, MessageAnswer::Ok);
    // Assigned texts obey the typed rules: a one-digit day with a two-digit month is refused here
    // too.
    box->setConteudo(QStringLiteral("1-03-2011"));
    EXPECT_EQ(box->Conteudo(), QString());
    dialogs.expectMessage(kInvalid, MessageAnswer::Ok);
    // Letters cannot be typed into the box but can arrive by assignment, so the setter has to
    // refuse them itself.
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
    // The last day of the year makes one step up change day, month and year together.
    box->setConteudo(QStringLiteral("31-12-2026"));
    enter();
    QTest::keyClick(box->Text1, Qt::Key_Up);
    EXPECT_EQ(box->Conteudo(), QStringLiteral("01-01-2027"));
    EXPECT_EQ(box->Text1->text(), QStringLiteral("01-jan-2027"));
    // Two steps down from 01-01-2027 pass 31-12-2026 and end on 30-12-2026, crossing the year in
    // the other direction.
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
    // The host hears of Escape (27) and Enter (13); the digits 7 and 8 typed before them are not
    // reported.
    EXPECT_EQ(keys, (QList<int>{27, 13}));
    enter();
    box->Text1->clear();
    // The letter and the slash are dropped one by one while the digits around them stay, leaving
    // "12".
    QTest::keyClicks(box->Text1, QStringLiteral("1a/2"));
    EXPECT_EQ(box->Text1->text(), QStringLiteral("12")) << "only digits and \"-\" are typed";
}

TEST_F(EDatasBox, TodayWhenDataSys)
{
    // Turning the setting on fills in today at once, without waiting for the box to be shown.
    box->setDataSys(true);
    EXPECT_EQ(box->Conteudo(), QStringLiteral("15-12-2026"));
    box->setConteudo(QStringLiteral("01-01-2020"));
    // Showing the box again overwrites 01-01-2020, so with this setting an assigned date lasts
    // only until the next show.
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
    // End drops the selection made on entering, so the text selected next can only come from
    // Ctrl+A.
    Teclado::tecla(Qt::Key_End);
    Teclado::ctrlA();
    EXPECT_EQ(box->Text1->selectedText(), QStringLiteral("01-03-2011"));
    // If any of the old date stayed unselected, the typed 5 would join it and not complete to
    // 05-12-2026.
    Teclado::escreve(QStringLiteral("5"));
    Teclado::enter();
    EXPECT_EQ(box->Conteudo(), QStringLiteral("05-12-2026"));
    EXPECT_EQ(box->Text1->text(), QStringLiteral("05-dez-2026"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The text area of a line edit: its contents less its text margins and the
// two pixels it keeps each side of the text.
int textArea(const QLineEdit *edit)
{
    // The style option is filled by hand because QLineEdit keeps its own initStyleOption
    // protected.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    // A field without a frame has no line width to subtract, so the style's default applies only
    // when a frame is drawn.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

TEST(EDatasPlaced, ShowsTheWholeDateAtItsFormsWidthWithTheSpinnerAtItsRight)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const QFont designed = DesignedFont::font();
    const struct
    {
        const char *form;
        int width;  // twips
        int height; // twips
        QFont font;
    } placings[] = {
        {"document form: date, arrival, sailing", 1455, 285, designed},
        {"ship ledger: period", 1455, 315, designed},
        {"ship ledger entry", 1455, 315, designed},
        {"document closing", 1575, 315, QApplication::font()},
        {"a larger face", 1455, 285, QFont(QStringLiteral("DejaVu Sans"), 12)},
    };
    for (const auto &placing : placings) {
        SCOPED_TRACE(placing.form);
        // Each placing gets its own form and box, so a width adjusted for one font cannot carry
        // over to the next.
        QWidget form;
        form.setFont(placing.font);
        form.resize(600, 80);
        auto *box = new EDatas(&form);
        const QRect designedAt(Twips::toPixels(120), Twips::toPixels(240), Twips::toPixels(placing.width),
                               Twips::toPixels(placing.height));
        box->setGeometry(designedAt);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

        EXPECT_GE(box->width(), designedAt.width()) << "never narrower than placed";
        // 315 twips is the least height: a box placed at 285 grows to it, while one placed at 315
        // keeps its height.
        EXPECT_EQ(box->height(), std::max(designedAt.height(), Twips::toPixels(315)));
        EXPECT_EQ(box->Text1->geometry(), QRect(0, 0, box->UpButton->x(), box->height()))
            << "the text field takes the height and the width left of the spinner";
        // QRect::right() is the last pixel inside the rectangle, hence the width less one.
        EXPECT_EQ(box->UpButton->geometry().right(), box->width() - 1) << "the spinner stands at the right";
        EXPECT_EQ(box->DownButton->x(), box->UpButton->x());
        // The sum is compared, not two equal halves, because an odd height cannot be split evenly.
        EXPECT_EQ(box->UpButton->height() + box->DownButton->height(), box->height());

        const int area = textArea(box->Text1);
        const QFontMetrics metrics(box->Text1->font());
        // Month abbreviations differ in width, so all twelve are measured; day 28 exists in every
        // month.
        for (int month = 1; month <= 12; ++month) {
            const QDate date(2026, month, 28);
            box->setConteudo(date.toString(QStringLiteral("dd-MM-yyyy")));
            EXPECT_EQ(box->Text1->text(), DateReader::toShortMonthText(date));
            EXPECT_LE(metrics.horizontalAdvance(box->Text1->text()), area) << box->Text1->text().toStdString();
            // On entry the field changes to the numeric form, which therefore has to fit the same
            // area.
            EXPECT_LE(metrics.horizontalAdvance(box->Conteudo()), area) << "the editing form too";
        }
    }
    Clock::clearFixed();
}

TEST(EDatasRefusal, DayBeyondTheMonthsEnd)
{
    // November has 30 days, so "31" completes to a day that does not exist. With the December date
    // used elsewhere in these tests it would be valid.
    Clock::setFixed(QDateTime(QDate(2026, 11, 15), QTime(10, 0)));
    EDatas box;
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(kInvalid, MessageAnswer::Ok);
    // The box is never shown or focused: the text is set directly and ValidaData called by hand,
    // so the check is tested without any key or focus event.
    box.Text1->setText(QStringLiteral("31"));
    box.ValidaData();
    EXPECT_EQ(box.Conteudo(), QString());
    EXPECT_TRUE(dialogs.failures().isEmpty());
    Clock::clearFixed();
}

} // namespace
} // namespace wk
