// The one-value editor, typed into with QTest through the dialog layer;
// today is fixed at 15 December 2026.
#include "common/Clock.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "dialogs/frmAlterarConteudos.h"
#include "platform/ScriptedDialogHost.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace wk {
namespace {

using Drive = std::function<void(frmAlterarConteudos &)>;

// Bit flags, so one call can ask for several editors: Data | TxtValor is 4 + 16 = 20. run() takes
// them apart again, one bit for each of Carregar's editor arguments.
enum Editor { Valor = 1, Inteiro = 2, Data = 4, Texto = 8, TxtValor = 16 };

// The arguments of Carregar that change from test to test; run() fixes the rest. It stays an
// aggregate so that a table row can write {"", Valor, 3}.
struct Call
{
    QString content;
    // With 0 no editor is asked for, and the answer is then "*VAZIO*" even when the dialog is
    // accepted.
    int editors = 0;
    // Decimals for the two amount editors: at 2, "12.5" is shown as "12.50"; at 0, "99.6" becomes
    // "100".
    long decimals = 2;
};

class AlterarConteudos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Session::reset();
        // Short dates are completed from this clock: "7" becomes 07-12-2026 and "3112" becomes
        // 31-12-2026. Without a fixed day the expected texts would change with the calendar.
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    }
    void TearDown() override
    {
        Clock::clearFixed();
        Session::reset();
        // Whatever the dialog host noted as a failure during a test fails it here, so the tests
        // don't check for it one by one.
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }

    // Calls the editor, drives it with `drive` once shown and returns its
    // answer.
    QVariant run(const Call &call, const Drive &drive)
    {
        // The handler has to be queued before Carregar is called, because Carregar returns only
        // once the dialog has been worked and ended. `drive` is captured by copy.
        dialogs.onDialog([drive](QDialog &d) {
            d.activateWindow();
            // Typing and focus changes need an active window; without the wait, setFocus() might
            // not bring the focus-in and focus-out events that the tests rely on.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            // The cast is unchecked, so run() expects the next dialog shown to be the editor.
            drive(static_cast<frmAlterarConteudos &>(d));
            return d.result();
        });
        // Each masked bit reaches Carregar as zero or not zero. The TxtValor argument stands apart
        // from the other four, after the window title.
        return frmAlterarConteudos::Carregar(QStringLiteral("Valor Unitário"), call.content, call.editors & Valor,
                                             call.editors & Inteiro, call.editors & Data, call.editors & Texto,
                                             QStringLiteral("Alterar Conteúdo"), call.editors & TxtValor,
                                             call.decimals);
    }

    // Replaces the editor's text by typing, then leaves it with a click on
    // a button.
    static void type(QLineEdit *edit, const QString &keys)
    {
        // The focus events are let through before selectAll(), so that anything entering the box
        // does to its selection is over and the typed keys replace the whole text.
        edit->setFocus();
        QApplication::processEvents();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }
    // A real mouse click rather than a call to click(): the press first moves the focus to the
    // button, so the editor is left, and its text checked and formatted, before the release
    // accepts.
    static void aceitar(frmAlterarConteudos &w) { QTest::mouseClick(w.cmdAceitar, Qt::LeftButton); }

    ScriptedDialogHost dialogs;
};

// Each row opens the dialog once, types if there is something to type, accepts, and compares both
// the text left in the editor and the answer.
TEST_F(AlterarConteudos, EachEditorAnswersItsValue)
{
    const struct
    {
        const char *name;
        Call call;
        QString typed;       // typed into the shown editor (none when empty)
        QString shownAfter;  // the editor's text when the answer is read
        QVariant answer;
    } rows[] = {
        {"amount grouped", {"0", Valor}, "1,234.50", "1234.50", 1234.5},
        {"amount as given", {"12.5", Valor}, "", "12.50", 12.5},
        {"amount rounded to the decimals", {"", Valor, 3}, "2.4567", "2.457", 2.457},
        {"amount no number", {"", Valor}, "abc", "0.00", 0.0},
        {"whole number with letters", {"12abc", Inteiro}, "", "12", 12.0},
        {"whole number none", {"abc", Inteiro}, "", "0", 0.0},
        {"whole number typed with decimals", {"1", Inteiro}, "7.5x", "7.5", 7.5},
        {"whole number with an exponent", {"1", Inteiro}, "2e3", "2000", 2000.0},
        {"date completed", {"", Data}, "05032026", "05-03-2026", QStringLiteral("05-03-2026")},
        {"date day only", {"", Data}, "7", "07-12-2026", QStringLiteral("07-12-2026")},
        {"date as given", {"01-02-2026", Data}, "", "01-02-2026", QStringLiteral("01-02-2026")},
        {"text unchanged", {"O'Neil", Texto}, "", "O'Neil", QStringLiteral("O'Neil")},
        {"text typed quote becomes grave", {"", Texto}, "d'Água 50%", "d`Água 50%", QStringLiteral("d`Água 50%")},
        {"formatted amount", {"1234.5", TxtValor}, "", "1234.50", QStringLiteral("1234.50")},
        {"formatted amount typed", {"1", TxtValor, 0}, "99.6", "100", QStringLiteral("100")},
        {"date and formatted amount: the last", {"3", Data | TxtValor}, "", "3.00", QStringLiteral("3.00")},
    };
    for (const auto &row : rows) {
        QString shown;
        const QVariant answer = run(row.call, [&](frmAlterarConteudos &w) {
            QLineEdit *edit = nullptr;
            // A later editor replaces an earlier one, so when Data and TxtValor are asked for
            // together it is txtValor that is worked and read.
            for (QLineEdit *e : {w.evalValor, w.eintInteiro, w.edatData, w.txtTexto, w.txtValor})
                if (!e->isHidden())
                    edit = e;
            // ASSERT_NE leaves this lambda only; the dialog still ends and the table goes on with
            // the next row.
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->pos(), QPoint(Twips::toPixels(1800), Twips::toPixels(240))) << row.name;
            if (!row.typed.isEmpty())
                type(edit, row.typed);
            aceitar(w);
            // Read after the click, because leaving the editor is what rewrites the text: with 3
            // decimals "2.4567" has become "2.457" by now.
            shown = edit->text();
        });
        EXPECT_EQ(shown, row.shownAfter) << row.name;
        EXPECT_EQ(answer, row.answer) << row.name;
        // QVariant finds an int and a double of the same value equal, so the type is compared
        // apart: the whole-number editor answers a double, and the formatted amount a string.
        EXPECT_EQ(answer.typeId(), row.answer.typeId()) << row.name;
    }
}

// "*VAZIO*" tells a caller that there is no answer. It differs from an empty string, which is what
// an accepted empty date gives.
TEST_F(AlterarConteudos, CancelOrNoEditorAnswersVazio)
{
    const struct
    {
        const char *name;
        int editors;
        bool cancel;
    } rows[] = {
        {"cancel amount", Valor, true},
        {"cancel text", Texto, true},
        {"no editor accepted", 0, false},
    };
    for (const auto &row : rows) {
        const QVariant answer = run({"5", row.editors}, [&](frmAlterarConteudos &w) {
            // The typed 77 must not come through on cancelling; without it the row could not tell
            // a dropped change from an untouched box.
            if (row.editors)
                type(row.editors == Valor ? w.evalValor : w.txtTexto, QStringLiteral("77"));
            QTest::mouseClick(row.cancel ? w.cmdCancelar : w.cmdAceitar, Qt::LeftButton);
        });
        EXPECT_EQ(answer, QVariant(QStringLiteral("*VAZIO*"))) << row.name;
    }
    EXPECT_EQ(run({"5", Inteiro}, [](frmAlterarConteudos &w) { w.close(); }), QVariant(QStringLiteral("*VAZIO*")))
        << "the close box";
}

// Day 32 of month 13 is refused as the click leaves the box: the box is emptied, the focus goes
// back to it and the dialog stays up. The short date typed next is completed and accepted.
TEST_F(AlterarConteudos, InvalidDateIsClearedAndTheFocusStays)
{
    dialogs.expectMessage(QStringLiteral("Data Inválida!"), MessageAnswer::Ok);
    const QVariant answer = run({"", Data}, [&](frmAlterarConteudos &w) {
        type(w.edatData, QStringLiteral("32132026"));
        aceitar(w);
        EXPECT_TRUE(w.isVisible()) << "the click that left the refused date accepts nothing";
        EXPECT_EQ(w.edatData->text(), QString());
        EXPECT_EQ(w.focusWidget(), w.edatData);
        type(w.edatData, QStringLiteral("3112"));
        aceitar(w);
    });
    EXPECT_EQ(answer, QVariant(QStringLiteral("31-12-2026")));
    // One message for two clicks: the second date passed without any.
    EXPECT_EQ(dialogs.shownTexts(), QStringList{QStringLiteral("Data Inválida!")});
}

// With Alt+A the key goes to the button while the editor holds the focus, so this path has to
// refuse the date separately from the mouse path above.
TEST_F(AlterarConteudos, MnemonicKeepsARefusedDate)
{
    dialogs.expectMessage(QStringLiteral("Data Inválida!"), MessageAnswer::Ok);
    const QVariant answer = run({"", Data}, [&](frmAlterarConteudos &w) {
        // Day 30 of month 13, a date that no year can complete.
        type(w.edatData, QStringLiteral("3013"));
        QTest::keyClick(w.edatData, Qt::Key_A, Qt::AltModifier);
        // The button's click comes a moment after its key.
        EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.cmdAceitar->isDown(); }));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.focusWidget(), w.edatData);
        // The refusal emptied the box, and an empty date is accepted: the second Alt+A closes the
        // dialog with an empty string.
        QTest::keyClick(w.edatData, Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }));
    });
    EXPECT_EQ(answer, QVariant(QString())) << "accepted again, the box is empty";

    // No second message is scripted: Alt+C has to end the dialog without checking the bad date,
    // and the count below still stands at the one message of the first run.
    const QVariant cancelled = run({"", Data}, [&](frmAlterarConteudos &w) {
        type(w.edatData, QStringLiteral("3013"));
        QTest::keyClick(w.edatData, Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }));
    });
    EXPECT_EQ(cancelled, QVariant(QStringLiteral("*VAZIO*")));
    EXPECT_EQ(dialogs.shown().size(), 1) << "closing checks no date";
}

// Alt+A must take the value as it reads after the box is left: "1,000.129" loses its grouping
// comma and is rounded to 2 decimals, giving 1000.13 and not 1000.129.
TEST_F(AlterarConteudos, MnemonicAcceptsWhatTheEditorShowsAfterLeaving)
{
    const QVariant answer = run({"", Valor}, [&](frmAlterarConteudos &w) {
        type(w.evalValor, QStringLiteral("1,000.129"));
        QTest::keyClick(w.evalValor, Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }));
    });
    EXPECT_EQ(answer, QVariant(1000.13));
}

TEST_F(AlterarConteudos, WindowAndKeys)
{
    run({"Ωμέγα", Texto}, [&](frmAlterarConteudos &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Alterar Conteúdo"));
        EXPECT_EQ(w.lblCampoAlterar->text(), QStringLiteral("Valor Unitário"));
        EXPECT_EQ(w.width(), Twips::toPixels(7000)) << "free text widens the window";
        EXPECT_EQ(w.txtTexto->width(), Twips::toPixels(4950));
        // QRect::right() is left + width - 1, so 1 is added to get the true edge of the line,
        // which ends 260 twips short of the window's.
        EXPECT_EQ(w.lnLinha->geometry().right() + 1, w.width() - Twips::toPixels(260));
        EXPECT_EQ(w.cmdAceitar->text(), QStringLiteral("&Aceitar"));
        EXPECT_EQ(w.cmdCancelar->text(), QStringLiteral("&Cancelar"));

        w.txtTexto->setFocus();
        QApplication::processEvents();
        // A second pass, so that work which the first one puts off to a later event is also done
        // before the selection is read.
        QApplication::processEvents();
        EXPECT_EQ(w.txtTexto->selectedText(), QStringLiteral("Ωμέγα")) << "entering selects all";
        QTest::keyClick(w.txtTexto, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w.focusWidget(), w.cmdAceitar) << "Enter moves to the next control, not "
                                                  << w.focusWidget()->objectName().toStdString();
        // Escape steps back to the previous control, from the button to the text box, where many
        // dialogs would close.
        QTest::keyClick(w.cmdAceitar, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(w.isVisible()) << "Escape does not cancel";
        EXPECT_EQ(w.focusWidget(), w.txtTexto);
        aceitar(w);
    });

    Session::instance().blnCriandoAcessos = false;
    // Built directly, without Carregar, to see the dialog's own starting state: the caption
    // without its accent, the narrow size and the initial editor texts.
    frmAlterarConteudos plain;
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Alterar Conteudo"));
    EXPECT_EQ(plain.size(), QSize(Twips::toPixels(4365), Twips::toPixels(1500)));
    EXPECT_EQ(plain.evalValor->text(), QStringLiteral("0.00"));
    EXPECT_EQ(plain.eintInteiro->text(), QStringLiteral("1"));
}

// Text that the program hands in comes back untouched, quotes included, since the quote is
// replaced on typing and not on setting. The same inputs in the amount editor count as no number
// and give 0.
TEST_F(AlterarConteudos, HostileContentComesBackAsItWent)
{
    for (const HostileInput &input : hostileInputs()) {
        EXPECT_EQ(run({input.text, Texto}, aceitar), QVariant(input.text)) << input.name;
        EXPECT_EQ(run({input.text, Valor}, aceitar), QVariant(0.0)) << input.name;
    }
}

// A plain TEST without the fixture, as the two static functions need no dialog. Blanks, tabs and
// line feeds are skipped even between digits, so " 1\t2\n3 .5" reads as 123.5, while a comma ends
// the number.
TEST(frmAlterarConteudos, LeadingNumber)
{
    const struct
    {
        const char *name;
        QString text;
        double number;
        QString written;
    } rows[] = {
        {"digits then letters", "12abc", 12, "12"},
        {"blanks tabs and line feeds skipped", " 1\t2\n3 .5", 123.5, "123.5"},
        {"sign", "-4.25kg", -4.25, "-4.25"},
        {"exponent", "1.5E3x", 1500, "1500"},
        {"large", "1E20", 1e20, "1E+20"},
        {"none", "x12", 0, "0"},
        {"empty", "", 0, "0"},
        {"comma ends it", "1,5", 1, "1"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(frmAlterarConteudos::NumeroInicial(row.text), row.number) << row.name;
        // Given the expected number and not the parsed one, so that a fault in reading does not
        // also show up as one in writing.
        EXPECT_EQ(frmAlterarConteudos::TextoNumero(row.number), row.written) << row.name;
    }
}

} // namespace
} // namespace wk
