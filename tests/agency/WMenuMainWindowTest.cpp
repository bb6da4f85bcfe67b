// The main window's load, status bar, version watch and background picture.
#include "agency/WMenu.h"
#include "agency/frmImagem.h"
#include "app/CompanySchema.h"
#include "common/BackgroundPicture.h"
#include "common/Clock.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "platform/Dialogs.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/PasswordHash.h"
#include "session/MainWindowLink.h"
#include "session/frmLogin.h"
#include "startup/MainMod.h"
#include "startup/Updates.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace wk {
namespace {

// An update manager that records the calls and installs nothing.
struct RecordingManager : UpdateManager
{
    // The log belongs to the fixture. Managers are created by a factory and owned by the caller,
    // so what they record has to outlive them.
    explicit RecordingManager(QStringList *log) : log(log) {}
    std::optional<bool> init(const Identity &) override
    {
        *log << QStringLiteral("init");
        return true;
    }
    std::optional<bool> ProcessaUpdates(bool a, bool b, bool c) override
    {
        *log << QStringLiteral("process %1%2%3").arg(int(a)).arg(int(b)).arg(int(c));
        return false;
    }
    bool VerificaNovasActualizacoes(bool &, bool &, bool &, QString &) override { return false; }
    QStringList *log;
};

// Answers every message box, running a tick of the version watch while the
// box is up (as a timer would inside its event loop).
struct TickingDialogHost : DialogHost
{
    MessageAnswer message(const MessageRequest &request) override
    {
        texts << request.text;
        // The text is added before the tick runs, so the size is 1 for the first box only. A
        // second box raised by the nested tick would be recorded and answered without starting yet
        // another tick.
        if (menu && texts.size() == 1)
            menu->tmrVersao_Timer();
        return MessageAnswer::Ok;
    }
    int execDialog(QDialog &) override { return 0; }
    WMenu *menu = nullptr;
    QStringList texts;
};

// Replaces the program end, the update managers and, in some tests, the clock, so that the version
// watch can run its full course inside the test process. The tests call the timer methods
// directly, which makes the ticks independent of real time.
class WMenuMainWindow : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        WMenu::InstalaLigacao();
        // Counts the calls instead of ending the process. Tests compare the count to see whether
        // and how often the end was asked for.
        WMenu::setFimPrograma([this] { ++programEnds; });
        // The first factory hands out a recorder, the second a null pointer.
        Updates::setFactories([this] { return std::make_unique<RecordingManager>(&updates); },
                              [] { return std::unique_ptr<UpdateManager>(); });
        Updates::setProgramEnd([this] { updates << QStringLiteral("END"); });
        Session &s = Session::instance();
        // Company name, user code and login are what the status panels show right after the load,
        // so they are set before a window exists.
        s.strNomeEmpresa = QStringLiteral("Agência Teste");
        s.strCodigoUtilizador = QStringLiteral("01");
        s.strLoginUtilizador = QStringLiteral("SUPERVISOR");
        openMainConnection();
    }
    void TearDown() override
    {
        if (WMenu::isLoaded())
            delete &WMenu::instance();
        if (frmLogin::isLoaded())
            delete &frmLogin::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowLink::uninstall();
        // These functions capture the fixture. They are taken out before it is destroyed, but
        // after the windows that could still call them.
        WMenu::setFimPrograma({});
        Updates::setFactories({}, {});
        Updates::setProgramEnd({});
        // A fixed time would otherwise stay in force for later tests.
        Clock::clearFixed();
        if (Session::instance().connPrincipal)
            Session::instance().connPrincipal->close();
        CompanyTestEnv::TearDown();
    }

    int programEnds = 0;
    QStringList updates;
};

TEST_P(WMenuMainWindow, StatusPanelsAtLoadAndAtEachTick)
{
    ScriptedDialogHost dialogs; // the configuration check may have advice
    // Day, month, hour, minute and second have one digit each, so the expected "07-03-2026
    // 09:05:04" also shows the padding with zeros.
    Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4)));
    WMenu &menu = WMenu::instance();
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Menu Principal - Agência Marítima"));
    EXPECT_TRUE(menu.windowState() & Qt::WindowMaximized);

    // Before the first tick: company and user only.
    EXPECT_EQ(menu.Painel(1), QStringLiteral("Agência Teste"));
    EXPECT_EQ(menu.Painel(2), QString());
    EXPECT_EQ(menu.Painel(3), QStringLiteral("01 - SUPERVISOR"));
    EXPECT_EQ(menu.Painel(4), QString());
    EXPECT_EQ(menu.Painel(5), QString());
    // The timers are running but are not waited for: the test checks their intervals in
    // milliseconds and calls Timer1_Timer() itself.
    EXPECT_TRUE(menu.Timer1()->isActive());
    EXPECT_EQ(menu.Timer1()->interval(), 1000);
    EXPECT_TRUE(menu.tmrVersao()->isActive());
    EXPECT_EQ(menu.tmrVersao()->interval(), 10000);

    // The load read the supervisor's warehouse and cash box.
    menu.Timer1_Timer();
    EXPECT_EQ(menu.Painel(2), QStringLiteral("07-03-2026 09:05:04"));
    EXPECT_EQ(menu.Painel(4), QStringLiteral("Arm.-> ") + QLatin1String(CompanySchema::kWarehouseCode));
    EXPECT_EQ(menu.Painel(5), QStringLiteral("Cx.-> ") + QLatin1String(CompanySchema::kCashBoxCode));

    // Each tick reads the session again; a user without either shows none.
    Session::instance().strArmazemUtilizador.clear();
    Session::instance().strCaixaUtilizador.clear();
    Clock::setFixed(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    menu.Timer1_Timer();
    EXPECT_EQ(menu.Painel(2), QStringLiteral("31-12-2026 23:59:59"));
    EXPECT_EQ(menu.Painel(4), QStringLiteral("Arm.-> "));
    EXPECT_EQ(menu.Painel(5), QStringLiteral("Cx.-> "));
    EXPECT_EQ(programEnds, 0);
}

TEST_P(WMenuMainWindow, ACompanyWithoutParametersEndsTheProgramWithoutLoggingOff)
{
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM ParamGeral")));
    // Set to 1 so that a log-off would leave a trace. The test expects it to be still 1 at the
    // end.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE Utilizador SET usoTransit = 1 WHERE Codigo = '01'")));
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Empresa não está devidamente configurada!"), MessageAnswer::Ok);

    MainWindowLink::Show();

    ASSERT_EQ(dialogs.shown().size(), 1) << "no configuration advice after it";
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
    EXPECT_EQ(programEnds, 1);
    // The window object still exists after the failed load, but hidden and with both timers
    // stopped, so no tick can run on a session that has ended.
    ASSERT_TRUE(WMenu::isLoaded());
    WMenu &menu = WMenu::instance();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(menu.Timer1()->isActive());
    EXPECT_FALSE(menu.tmrVersao()->isActive());

    // Whatever closes the window afterwards, no closing step runs.
    menu.close();
    EXPECT_FALSE(frmLogin::isLoaded()) << "no login window comes back";
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT usoTransit FROM Utilizador WHERE Codigo = '01'")).toInt(), 1);
    // A log-off would have released this connection. That it is still open is the second sign that
    // none took place; TearDown closes it.
    ASSERT_TRUE(Session::instance().connPrincipal);
    EXPECT_TRUE(Session::instance().connPrincipal->isOpen());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WMenuMainWindow, TheVersionWatchIsSilentUnlessANewerProgramUpgradedTheDatabase)
{
    ScriptedDialogHost dialogs;
    WMenu &menu = WMenu::instance();
    // The load may have shown advice, so silence is measured against this count.
    const int messagesAfterLoad = int(dialogs.shown().size());
    struct Case
    {
        const char *name;
        QString version;
    };
    // The database version is compared with the program's own. The equal, the lower and the
    // missing version must all pass without a message, an update or a program end.
    const Case silent[] = {
        {"equal", ProgramInfo::versionText()},
        {"database older", QStringLiteral("000000000001")},
        {"no version", QString()},
    };
    for (const Case &c : silent) {
        SCOPED_TRACE(c.name);
        setDatabaseVersion(c.version);
        menu.tmrVersao_Timer();
        EXPECT_EQ(int(dialogs.shown().size()), messagesAfterLoad);
        EXPECT_TRUE(updates.isEmpty());
        EXPECT_EQ(programEnds, 0);
    }

    // Never inside another form's transaction: the tick is skipped.
    setDatabaseVersion(QStringLiteral("999900000000"));
    // The newer version is already in the database, so the flag alone keeps this tick silent. The
    // same version raises the message below once the flag is off.
    Session::instance().blnEmTransaccao = true;
    menu.tmrVersao_Timer();
    Session::instance().blnEmTransaccao = false;
    EXPECT_EQ(int(dialogs.shown().size()), messagesAfterLoad);
    EXPECT_EQ(programEnds, 0);

    menu.show();
    // Minimised on purpose: the tick has to bring the window back maximised for the message to be
    // seen.
    menu.setWindowState(Qt::WindowMinimized);
    dialogs.expectMessage(QStringLiteral("Atenção que a base de dados foi actualizada por uma versão do aplicativo "
                                         "superior à sua !"),
                          MessageAnswer::Ok);
    menu.tmrVersao_Timer();
    EXPECT_FALSE(menu.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(menu.windowState() & Qt::WindowMaximized);
    ASSERT_EQ(int(dialogs.shown().size()), messagesAfterLoad + 1);
    EXPECT_EQ(dialogs.shown().back().icon, MessageIcon::Critical);
    // Only the second of the three flags is set. No "END" follows, so the update run did not call
    // its own program end, and the one counted below comes from the main window.
    EXPECT_EQ(updates, (QStringList{QStringLiteral("init"), QStringLiteral("process 010")})) << "forced mode";
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(menu.tmrVersao()->isActive());

    // Ended: no further check, and closing runs no log-off.
    menu.tmrVersao_Timer();
    EXPECT_EQ(programEnds, 1);
    menu.close();
    EXPECT_FALSE(frmLogin::isLoaded());
    EXPECT_TRUE(Session::instance().connPrincipal && Session::instance().connPrincipal->isOpen());
}

TEST_P(WMenuMainWindow, TheVersionWatchChecksOnAConnectionItKeeps)
{
    ScriptedDialogHost dialogs;
    WMenu &menu = WMenu::instance();
    const int messagesAfterLoad = int(dialogs.shown().size());
    Session &session = Session::instance();

    menu.tmrVersao_Timer();
    // Holding a copy keeps the first connection alive, so a new one cannot be created at the same
    // address. Comparing the pointers later is therefore reliable.
    const std::shared_ptr<Connection> kept = session.connVersao;
    ASSERT_TRUE(kept && kept->isOpen()) << "opened by the first check";

    // Later checks open nothing and check no password.
    const int derivations = PasswordHash::derivations();
    for (int tick = 0; tick < 3; ++tick)
        menu.tmrVersao_Timer();
    EXPECT_EQ(session.connVersao, kept);
    EXPECT_EQ(PasswordHash::derivations(), derivations);
    EXPECT_EQ(int(dialogs.shown().size()), messagesAfterLoad);

    // A newer version written by another workstation is seen through it.
    struct Case
    {
        const char *name;
        QString version;
        int result;
    };
    // The four possible results. VigiaVersaoBD returns true for 1 alone, so a missing version
    // gives false just as an older or a newer one does.
    const Case cases[] = {
        {"newer program", QStringLiteral("999900000000"), -2},
        {"database older", QStringLiteral("000000000001"), -1},
        {"no version", QString(), 0},
        {"equal", ProgramInfo::versionText(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setDatabaseVersion(c.version);
        // 99 is none of the four results, so it would show if the call left the variable unset.
        int result = 99;
        EXPECT_EQ(MainMod::VigiaVersaoBD(result), c.result == 1);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(session.connVersao, kept);
    }

    // Broken under it: opened again once, and kept again. A session the
    // server ended gets a new link on the same connection; one closed under
    // it, a new connection.
    QVariant pid;
    if (isPostgres()) {
        pid = kept->scalar(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(pid.isValid());
        // Sent over another connection, because the one being ended cannot report on itself
        // afterwards.
        ASSERT_TRUE(db().execute(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}));
        // The session ends a moment after it is told to: the watch's next
        // look comes once it is gone, as after a restart.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // No row for the process gives an invalid value, which means the session has gone.
                // The wait gives up after 10000 milliseconds.
                return !db().scalar(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ?"), {pid}).isValid();
            },
            10000));
    } else {
        // Closes the Qt database underneath, so the watch finds a Connection it still holds but
        // can no longer use.
        kept->sqlDatabase().close();
    }
    // The last case left the versions equal, with result 1. Getting -2 now shows that the version
    // was really read again after the break.
    setDatabaseVersion(QStringLiteral("999900000000"));
    int result = 99;
    EXPECT_FALSE(MainMod::VigiaVersaoBD(result));
    EXPECT_EQ(result, -2);
    const std::shared_ptr<Connection> reopened = session.connVersao;
    ASSERT_TRUE(reopened && reopened->isOpen());
    if (isPostgres()) {
        // The object is the same, but a different server process answers, so the link below it is
        // new.
        EXPECT_EQ(reopened, kept);
        EXPECT_NE(reopened->scalar(QStringLiteral("SELECT pg_backend_pid()")), pid);
    } else {
        EXPECT_NE(reopened, kept);
    }
    setDatabaseVersion(ProgramInfo::versionText());
    EXPECT_TRUE(MainMod::VigiaVersaoBD(result));
    // The reopened connection is kept in turn and not opened anew at each check.
    EXPECT_EQ(session.connVersao, reopened);
    EXPECT_EQ(int(dialogs.shown().size()), messagesAfterLoad);
    EXPECT_EQ(programEnds, 0);

    // The log-off closes it with the session's other connections.
    menu.close();
    EXPECT_FALSE(session.connVersao);
}

TEST_P(WMenuMainWindow, TheBackgroundPictureStaysCentredBehindTheForms)
{
    ScriptedDialogHost dialogs;
    WMenu &menu = WMenu::instance();
    // The load maximises the window. It has to be in the normal state for the size below to apply.
    menu.setWindowState(Qt::WindowNoState);
    menu.show();
    menu.resize(900, 700);
    QCoreApplication::processEvents();

    frmImagem *picture = menu.Imagem();
    auto *frame = qobject_cast<QMdiSubWindow *>(picture->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(BackgroundPicture::get(), frame);
    // The sizes are kept in twips. At 15 twips to the pixel, 7305 by 5250 comes to 487 by 350
    // pixels.
    EXPECT_EQ(frame->size(), QSize(Twips::toPixels(7305), Twips::toPixels(5250)));
    EXPECT_FALSE(frame->windowState() & Qt::WindowMaximized);
    const QRect outer = menu.frameGeometry();
    // Half of the free space, moved up by 370 and left by 90 twips. With an outer size of 900 by
    // 700 pixels at 15 twips each, top is (10500 - 5250) / 2 - 370 = 2255 and left is (13500 -
    // 7305) / 2 - 90 = 3007. The outer frame is measured, not the document area.
    const int top = (Twips::fromPixels(outer.height()) - 5250) / 2 - 370;
    const int left = (Twips::fromPixels(outer.width()) - 7305) / 2 - 90;
    EXPECT_EQ(frame->pos(), QPoint(Twips::toPixels(left), Twips::toPixels(top)));

    // Activated, the picture goes behind the working forms.
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("frmQualquer"));
    QMdiSubWindow *child = menu.AdicionaFormFilho(form);
    child->show();
    // Activating a subwindow normally raises it, so the picture has to be sent back in answer to
    // its own activation.
    menu.mdiArea()->setActiveSubWindow(frame);
    QCoreApplication::processEvents();
    const QList<QMdiSubWindow *> stacking = menu.mdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_FALSE(stacking.isEmpty());
    // StackingOrder lists the windows from the bottom up, so the first one is the lowest.
    EXPECT_EQ(stacking.front(), frame) << "lowest of all";
}

TEST_P(WMenuMainWindow, TheVersionWatchPausesWhileItsMessageIsUp)
{
    {
        // The load gets its own host, so its advice does not count among the texts of the ticking
        // host.
        ScriptedDialogHost loading; // the configuration check may have advice
        WMenu::instance();
    }
    // Written after the load, so the newer version is first met by the tick below.
    setDatabaseVersion(QStringLiteral("999900000000"));
    TickingDialogHost ticking;
    ticking.menu = &WMenu::instance();
    DialogHost *previous = Dialogs::host();
    Dialogs::setHost(&ticking);
    WMenu::instance().tmrVersao_Timer();
    // ticking is local to the test, so the previous host has to be back before it goes out of
    // scope.
    Dialogs::setHost(previous);
    // The outer tick shows its message, and the host runs a second tick while it is up. Had that
    // one checked the version too, there would be two texts here, and the update run and the
    // program end could have happened twice.
    EXPECT_EQ(ticking.texts.size(), 1) << "no second message";
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(updates.count(QStringLiteral("init")), 1);
}

WK_DB_ENGINES(WMenuMainWindow);

} // namespace
} // namespace wk
