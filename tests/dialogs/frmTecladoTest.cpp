// The on-screen keyboard, its keys clicked with QTest.
#include "common/Session.h"
#include "common/Twips.h"
#include "dialogs/frmTeclado.h"
#include "lookup/LookupTables.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/ScriptedDialogHost.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace wk {
namespace {

// Clicks the keys named, in order ("Caps" is the caps lock).
void press(frmTeclado &keyboard, const QStringList &keys)
{
    for (const QString &name : keys) {
        // Names are the button names without their "cmd" prefix, so "A" looks up "cmdA"; only the
        // caps lock is reached through its own member.
        QPushButton *button = name == QLatin1String("Caps") ? keyboard.chkCapsLock
                                                             : keyboard.tecla(QStringLiteral("cmd") + name);
        // A fatal assertion returns from this helper only. After a wrong name the remaining keys
        // are not clicked, yet the calling test runs on and also fails on its result.
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

class TecladoWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        keyboard = std::make_unique<frmTeclado>();
        keyboard->show();
        keyboard->activateWindow();
        // Keyboard focus depends on an active window, so the test body runs only once the window
        // has become active; a failure here skips it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(keyboard.get()));
    }

    std::unique_ptr<frmTeclado> keyboard;
};

// Each row clicks its keys and gives the whole text expected. An accent waits for the next key and
// is spent by it: AcentoDir, U, U gives "ÚU". With the caps lock off the vowel comes out plain, so
// Caps, AcentoDir, A gives "a".
TEST_F(TecladoWindow, AccentsCombineWithCapitalVowelsOnly)
{
    const struct
    {
        const char *name;
        QStringList keys;
        QString result;
    } rows[] = {
        {"acute A", {"AcentoDir", "A"}, "Á"},
        {"tilde O", {"Tilo", "O"}, "Õ"},
        {"tilde has no E", {"Tilo", "E"}, "E"},
        {"grave on a consonant", {"AcentoEsq", "B"}, "B"},
        {"accent used once", {"AcentoDir", "U", "U"}, "ÚU"},
        {"caps off loses the accent", {"Caps", "AcentoDir", "A"}, "a"},
        {"caps off types lower case", {"Caps", "Ç", "Q", "Caps", "Ç"}, "çqÇ"},
        {"space drops the accent", {"AcentoDir", "Espaco", "A"}, " A"},
        {"backspace drops the accent", {"Q", "W", "AcentoDir", "Back", "A"}, "QA"},
        {"later accent wins", {"AcentoDir", "AcentoEsq", "A"}, "À"},
        {"backspace on empty", {"Back"}, ""},
        {"digits and symbols", {"7", "Ponto", "0", "Vir", "Percent", "Euro", "BarraEsq", "BarraDir", "ParenEsq",
                                "Menos", "Igual", "Mais", "Ateris", "Cardinal", "Dolar", "Ponto1", "ParenDir"},
         "7.0,%€\\/(-=+*#$.)"},
    };
    for (const auto &row : rows) {
        // The text, the caps state and a waiting accent all live in the window, so each row needs
        // a new one; the window from SetUp or the row before is destroyed by the assignment.
        keyboard = std::make_unique<frmTeclado>();
        keyboard->show();
        press(*keyboard, row.keys);
        EXPECT_EQ(keyboard->txtResultado->text(), row.result) << row.name;
        // The cursor must end behind the last character, also after a deletion or a combined
        // accent, or the next key would insert in the wrong place.
        EXPECT_EQ(keyboard->txtResultado->cursorPosition(), row.result.size()) << row.name;
    }
}

TEST_F(TecladoWindow, CapsLockIsOnAndGreenWhenLoaded)
{
    EXPECT_EQ(keyboard->windowTitle(), QStringLiteral("Teclado"));
    EXPECT_TRUE(keyboard->chkCapsLock->isChecked());
    EXPECT_EQ(keyboard->chkCapsLock->palette().color(QPalette::Button), QColor(0, 255, 0));
    QTest::mouseClick(keyboard->chkCapsLock, Qt::LeftButton);
    EXPECT_FALSE(keyboard->chkCapsLock->isChecked());
    // The colour has to follow the state: green must go as soon as the click unchecks the button.
    EXPECT_NE(keyboard->chkCapsLock->palette().color(QPalette::Button), QColor(0, 255, 0));
    EXPECT_EQ(keyboard->size(), QSize(Twips::toPixels(9030), Twips::toPixels(4440)));
}

// The limit of 100 holds for typed input only. Of 120 typed characters 100 stay, and two clicked
// keys then bring the text to 102.
TEST_F(TecladoWindow, TheComputersKeyboardTypesAtMost100CharactersTheKeysMore)
{
    keyboard->txtResultado->setFocus();
    QTest::keyClicks(keyboard->txtResultado, QString(120, u'x'));
    EXPECT_EQ(keyboard->txtResultado->text().size(), 100);
    press(*keyboard, {"1", "2"});
    EXPECT_EQ(keyboard->txtResultado->text(), QString(100, u'x') + QStringLiteral("12"));
    // A QDialog by default rejects and hides itself on Escape, so the window staying visible shows
    // that the form handles this key differently.
    QTest::keyClick(keyboard->txtResultado, Qt::Key_Escape);
    EXPECT_TRUE(keyboard->isVisible()) << "Escape does not end the keyboard";
}

TEST(frmTeclado, ReturnsTheTextAndStartsEmptyEachCall)
{
    ScriptedDialogHost dialogs;
    QString shown;
    // The handler is registered before the call because Teclado returns only when its dialog has
    // ended. It works on the window while it is open and copies what it needs into `shown` for the
    // checks afterwards.
    dialogs.onDialog([&](QDialog &d) {
        auto &window = static_cast<frmTeclado &>(d);
        EXPECT_EQ(window.txtResultado->text(), QString());
        // AcentoDir and O give "Ó", Caps switches to lower case for "l", then come a space and
        // "5": four characters, hence four asterisks.
        press(window, {"AcentoDir", "O", "Caps", "L", "Espaco", "5"});
        // displayText gives what the field shows, masked in password mode, while the text returned
        // to the caller stays readable.
        shown = window.txtResultado->displayText();
        QTest::mouseClick(window.cmdEnter, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(frmTeclado::Teclado(true), QStringLiteral("Ól 5"));
    EXPECT_EQ(shown, QStringLiteral("****")) << "password mode shows \"*\" for every character";

    dialogs.onDialog([&](QDialog &d) {
        auto &window = static_cast<frmTeclado &>(d);
        EXPECT_EQ(window.txtResultado->text(), QString()) << "a new call starts empty";
        // The call before ended with the caps lock off. A capital "Ç" here shows that the caps
        // state starts afresh too, not just the text.
        press(window, {"Ç"});
        shown = window.txtResultado->displayText();
        QTest::mouseClick(window.cmdEnter, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(frmTeclado::Teclado(false), QStringLiteral("Ç"));
    EXPECT_EQ(shown, QStringLiteral("Ç"));

    dialogs.onDialog([&](QDialog &d) {
        auto &window = static_cast<frmTeclado &>(d);
        press(window, {"1"});
        // Closing the window without cmdEnter discards the "1" already typed.
        window.close();
        return d.result();
    });
    EXPECT_EQ(frmTeclado::Teclado(false), QString()) << "closed otherwise: nothing";

    dialogs.onDialog([&](QDialog &d) {
        QTest::mouseClick(static_cast<frmTeclado &>(d).cmdEnter, Qt::LeftButton);
        return d.result();
    });
    // Confirming an empty field gives the same empty string as closing the window, so a caller
    // cannot tell the two apart by the result.
    EXPECT_EQ(frmTeclado::Teclado(false), QString()) << "nothing typed";
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST(frmTeclado, NumericPadAlone)
{
    ScriptedDialogHost dialogs;
    dialogs.onDialog([&](QDialog &d) {
        auto &window = static_cast<frmTeclado &>(d);
        EXPECT_EQ(window.size(), QSize(Twips::toPixels(2175), Twips::toPixels(4860)));
        // The keys still exist in this mode but lie beyond the right edge: a left edge at or past
        // the window's width leaves nothing of them visible. For cmdEnter the right edge is
        // measured, so the whole button must fit.
        for (const char *name : {"cmdQ", "cmdPercent", "cmdEspaco"})
            EXPECT_GE(window.tecla(QString::fromLatin1(name))->mapTo(&window, QPoint(0, 0)).x(), window.width())
                << name << " lies outside the form";
        EXPECT_LE(window.cmdEnter->mapTo(&window, QPoint(window.cmdEnter->width(), 0)).x(), window.width());
        press(window, {"9", "Ponto", "5"});
        QTest::mouseClick(window.cmdEnter, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(frmTeclado::Teclado(false, true), QStringLiteral("9.5"));
}

// The remarks button, over the remarks table of a company on each engine.
class TecladoObservacoes : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Session::reset();
        conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn, 10));
        Session::instance().connPrincipal = conn;
        createTables(LookupTables::observacoes());
        // The second remark holds a quote, a percent sign and Greek letters. Bound parameters keep
        // the quote from ending the SQL text, and fromUtf8 keeps the letters intact.
        for (const auto &[code, text] : {std::pair{"01", "Entregar no cais 3"}, std::pair{"02", "O'Neil 50% Ωμέγα"}})
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO HistoricoOBS (Codigo, Observa) VALUES (?, ?)"),
                                     {QString::fromUtf8(code), QString::fromUtf8(text)}));
    }
    void TearDown() override
    {
        // The session shares this connection, so both references are given up before the base
        // fixture tears down its database.
        Session::reset();
        conn.reset();
        DbTestEnv::TearDown();
    }

    std::shared_ptr<Connection> conn;
};

// Q is typed and an accent left waiting before the remarks open. A chosen remark takes the place
// of "Q" and the next A adds "Á" to it. Without a choice the "Q" is gone as well, leaving only
// "Á".
TEST_P(TecladoObservacoes, ARemarkReplacesTheResultAndTheAccentStaysPending)
{
    const struct
    {
        const char *name;
        bool choose;
        QString result;
    } rows[] = {
        {"chosen", true, QStringLiteral("O'Neil 50% ΩμέγαÁ")},
        {"closed without a choice", false, QStringLiteral("Á")},
    };
    for (const auto &row : rows) {
        ScriptedDialogHost dialogs;
        // Two dialogs are nested here: clicking cmdTemplates inside this handler opens the picker,
        // which the second handler answers before this one goes on. Both must therefore be
        // registered before Teclado is called.
        dialogs.onDialog([&](QDialog &d) {
            auto &window = static_cast<frmTeclado &>(d);
            window.activateWindow();
            press(window, {"Q", "AcentoDir"});
            QTest::mouseClick(window.cmdTemplates, Qt::LeftButton);
            EXPECT_EQ(window.focusWidget(), window.txtResultado) << row.name;
            press(window, {"A"});
            QTest::mouseClick(window.cmdEnter, Qt::LeftButton);
            return d.result();
        });
        dialogs.onDialog([&](QDialog &d) {
            auto *picker = qobject_cast<WPesquisaNOVA *>(&d);
            EXPECT_NE(picker, nullptr);
            // EXPECT_NE does not stop the handler, and a fatal assertion cannot be used in a
            // lambda that returns a value, so a null picker is left here by hand.
            if (!picker)
                return d.result();
            if (row.choose) {
                // One step down moves to the second remark, code "02", whose text the "chosen" row
                // expects.
                QTest::keyClick(picker->lvwTabela, Qt::Key_Down);
                QTest::mouseClick(picker->Selecionar, Qt::LeftButton);
            } else {
                QTest::mouseClick(picker->Cancelar, Qt::LeftButton);
            }
            return d.result();
        });
        EXPECT_EQ(frmTeclado::Teclado(false), row.result) << row.name;
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

WK_DB_ENGINES(TecladoObservacoes);

} // namespace
} // namespace wk
