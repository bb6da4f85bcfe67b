// The direct entry into a company from one command text: the reading of the
// text, and the checks of a company choice and of the login on both engines.
#include "app/ProgramWiring.h"
#include "common/Session.h"
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "data/ReportRecorder.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/ServerCatalog.h"
#include "session/CompanyChoice.h"
#include "session/LoginCheck.h"
#include "session/MainWindowLink.h"
#include "startup/Updates.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

namespace wk {
namespace {

// The command text's fields reach the session; the entry runs only with a
// server and a company.
TEST(EntradaDirectaComando, FieldsGoIntoTheSession)
{
    // One command text with what it must leave behind. The session list is compared in full, so a
    // row states the fields that must not change as well as those that must.
    struct Row
    {
        const char *name;
        QString command;
        bool entered;                   // the installed entry ran
        QStringList session;            // server, company, login, password, type afterwards
    };
    // Every field starts with this value, which tells a field the command left alone ("antes"
    // stays) from one it set to blank (empty afterwards).
    const QString before = QStringLiteral("antes");
    // The bracket opens a field of 200 characters; the row that uses it closes the field and
    // expects the first 150 back.
    const QString longValue = QStringLiteral("[") + QString(200, u'x');
    const Row rows[] = {
        {"the five fields", QStringLiteral("[srv];[0001];[joao];[pw];[SQL];"), true,
         {QStringLiteral("srv"), QStringLiteral("0001"), QStringLiteral("joao"), QStringLiteral("pw"),
          QStringLiteral("SQL")}},
        {"blanks around fields, a blank type becomes SQL", QStringLiteral("  [srv];  [0001];[joao];[pw];[ ];"),
         true,
         {QStringLiteral("srv"), QStringLiteral("0001"), QStringLiteral("joao"), QStringLiteral("pw"),
          QStringLiteral("SQL")}},
        {"missing fields keep their values", QStringLiteral("[srv];[0001];"), true,
         {QStringLiteral("srv"), QStringLiteral("0001"), before, before, before}},
        {"further fields are ignored", QStringLiteral("[srv];[0001];[a];[b];[WIN];[extra];"), true,
         {QStringLiteral("srv"), QStringLiteral("0001"), QStringLiteral("a"), QStringLiteral("b"),
          QStringLiteral("WIN")}},
        {"awkward passwords kept whole", QStringLiteral("[srv];[0001];[O'Neil];[50% \"Ωμέγα\"];[SQL];"), true,
         {QStringLiteral("srv"), QStringLiteral("0001"), QStringLiteral("O'Neil"), QStringLiteral("50% \"Ωμέγα\""),
          QStringLiteral("SQL")}},
        {"a value keeps at most 150 characters", longValue + QStringLiteral("];[0001];"), true,
         {QString(150, u'x'), QStringLiteral("0001"), before, before, before}},
        {"blank server: nothing runs", QStringLiteral("[ ];[0001];[joao];[pw];[SQL];"), false,
         {QString(), QStringLiteral("0001"), QStringLiteral("joao"), QStringLiteral("pw"), QStringLiteral("SQL")}},
        {"blank company: nothing runs", QStringLiteral("[srv];[];[joao];[pw];[];"), false,
         {QStringLiteral("srv"), QString(), QStringLiteral("joao"), QStringLiteral("pw"), QStringLiteral("SQL")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Session is shared by the whole process, so each row starts from a reset one and then
        // seeds the five fields.
        Session::reset();
        Session &s = Session::instance();
        for (QString *value : {&s.strServidorSQL, &s.strCodigoEmpresa, &s.strLoginSQL, &s.strPasswordSQL,
                               &s.strTipoAutenticacao})
            *value = before;
        int runs = 0;
        Orbo::setEntradaDirecta([&runs] {
            ++runs;
            return true;
        });
        EXPECT_EQ(Orbo::EntradaDirectaMenu(row.command), row.entered);
        EXPECT_EQ(runs, row.entered ? 1 : 0);
        EXPECT_EQ(QStringList({s.strServidorSQL, s.strCodigoEmpresa, s.strLoginSQL, s.strPasswordSQL,
                               s.strTipoAutenticacao}),
                  row.session);
        EXPECT_FALSE(s.connPrincipal && s.connPrincipal->isOpen());
    }
    // Nothing installed: no entry.
    Orbo::setEntradaDirecta({});
    EXPECT_FALSE(Orbo::EntradaDirectaMenu(QStringLiteral("[srv];[0001];[joao];[pw];[SQL];")));
    Session::reset();
}

// Runs the real entry against a test company with the main window and the updates replaced. A test
// makes a login, closes its own company connection, sends the command text, then checks the
// result, the dialogs, the window count and that no connection is left. The order matters on the
// embedded engine, where the test's own file handles would be counted with the program's.
class EntradaDirectaEmpresa : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        // The wiring below changes state shared by the process, so it is not touched when the base
        // has skipped or failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The program's wiring installs the session's entry (and the real
        // main window's link, replaced below by a stand-in).
        ProgramWiring::install();
        LoginCheck::EsqueceCredenciaisServidor();
        // Both factories hand out null managers, so no update manager is made while the entry
        // runs.
        Updates::setFactories([] { return std::unique_ptr<UpdateManager>(); },
                              [] { return std::unique_ptr<UpdateManager>(); });
        // A stand-in for the main window.
        MainWindowLink::Operations link;
        // Only show() raises m_shown, the count the tests read to tell whether the main window
        // appeared.
        link.show = [this] {
            ++m_shown;
            m_loaded = true;
        };
        link.hide = [] {};
        link.close = [this] { m_loaded = false; };
        link.isLoaded = [this] { return m_loaded; };
        // A state request marks the window as loaded but is not counted as showing it.
        link.setWindowState = [this](Qt::WindowState) { m_loaded = true; };
        MainWindowLink::install(link);
        // The session as a fresh start has it.
        Session::reset();
    }
    // Undoes what SetUp installed for the process, since the link's lambdas point into this
    // fixture. The PostgreSQL role is dropped by hand because roles belong to the cluster, not to
    // a database, and would outlive the company.
    void TearDown() override
    {
        Orbo::setEntradaDirecta({});
        Updates::setFactories({}, {});
        MainWindowLink::uninstall();
        ErrorReporter::install({});
        LoginCheck::EsqueceCredenciaisServidor();
        if (isPostgres() && !m_login.isEmpty()) {
            Connection maintenance;
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(m_login.toLower()));
        }
        CompanyTestEnv::TearDown();
    }

    // A server login, "joao" on the test's own embedded server, a unique one
    // on the shared cluster, with a user row under the code when one is
    // given.
    QString makeLogin(const QString &code)
    {
        // The number is written in base 36, so it takes at most six characters: 46655 becomes
        // "zzz" and the login "joao_zzz".
        m_login = isPostgres() ? QStringLiteral("joao_%1").arg(QRandomGenerator::global()->bounded(1 << 30), 0, 36)
                               : QStringLiteral("joao");
        ServerCatalog catalog;
        EXPECT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        EXPECT_TRUE(catalog.createLogin(m_login, kPassword, false)) << catalog.lastError().description().toStdString();
        // Without a code the login exists on the server but has no row in Utilizador, which is the
        // case the first test needs to be refused.
        if (!code.isEmpty()) {
            EXPECT_TRUE(company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES (?, ?)"),
                                          {code, m_login}));
        }
        return m_login;
    }
    // Builds the five-field text, such as "[server];[0001];[joao];[Pw-1x];[SQL];". An empty
    // company means the test's own code. All four values go into one arg() call, so a percent sign
    // inside one of them is not taken for a place marker.
    QString command(const QString &login, const QString &password, const QString &company = QString()) const
    {
        return QStringLiteral("[%1];[%2];[%3];[%4];[SQL];")
            .arg(server(), company.isEmpty() ? code() : company, login, password);
    }

    // The test's own connection to the embedded company file is closed
    // while the program's are counted: SQLite keeps the file handles of
    // closed connections while another connection of the process holds a
    // lock on the file.
    void closeOwn()
    {
        // PostgreSQL needs no closing here, because its sessions are counted by the name of the
        // login under test.
        if (!isPostgres())
            company().close();
    }
    void reopenOwn()
    {
        // Does nothing when the connection is still open, so the first row of a loop may call it
        // too.
        if (!isPostgres() && !company().isOpen()) {
            ASSERT_TRUE(openConnection(company()));
        }
    }
    // The connections the program holds on the company: PostgreSQL's
    // sessions of the login (they leave the list a moment after their close),
    // or this process's file handles on the embedded company file.
    int openConnections()
    {
        // A session can still be listed just after its close, so the count is repeated every 20 ms
        // until it is 0. After 5 seconds the last count is returned, so a connection left open
        // fails the test instead of hanging it.
        if (isPostgres()) {
            QElapsedTimer clock;
            clock.start();
            for (;;) {
                const int n = company()
                                  .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE usename = ?"),
                                          {m_login.toLower()})
                                  .toInt();
                if (n == 0 || clock.elapsed() > 5000)
                    return n;
                QThread::msleep(20);
            }
        }
        // File handles are counted once, without waiting.
        return fileHandles();
    }
    // Counts the entries of Linux's /proc/self/fd that link to the company file. The links show
    // resolved paths, hence the canonical path on this side.
    int fileHandles() const
    {
        const QString path =
            QFileInfo(EmbeddedServer(server()).databasePath(ServerCatalog::companyDatabaseName(code())))
                .canonicalFilePath();
        int count = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
            // canonicalFilePath() is empty for a missing file, and symLinkTarget() is empty for an
            // entry that is no link; without the first check the two would match and be counted.
            if (!path.isEmpty() && QFileInfo(fds.filePath(fd)).symLinkTarget() == path)
                ++count;
        }
        return count;
    }
    static bool isOpen(const std::shared_ptr<Connection> &c) { return c && c->isOpen(); }
    // Looks at the session's four connections and then at the engine or the process, so a
    // connection held outside the session is found as well. On the embedded engine closeOwn() must
    // have run before.
    void expectNoConnection()
    {
        const Session &s = Session::instance();
        for (const auto *c : {&s.connPrincipal, &s.connEmpresaSemTimeout, &s.connEmpresaTimeout15,
                              &s.connContabilidade})
            EXPECT_FALSE(isOpen(*c));
        EXPECT_EQ(openConnections(), 0);
    }

    const QString kPassword = QStringLiteral("Pw-1x");
    QString m_login;
    int m_shown = 0;
    bool m_loaded = false;
};

// The login is valid on the server, so the refusal comes from the missing user row alone.
TEST_P(EntradaDirectaEmpresa, ALoginWithoutAUserIsRefusedAndNothingStaysOpen)
{
    const QString login = makeLogin({});
    closeOwn();
    ScriptedDialogHost dialogs;
    // The message shows the login in capitals, while the session must keep it as the command gave
    // it.
    dialogs.expectMessage(QStringLiteral("O Utilizador ") + login.toUpper() + QStringLiteral(" Não está Criado na Empresa ")
                              + code() + QStringLiteral("!"),
                          MessageAnswer::Ok);
    EXPECT_FALSE(Orbo::EntradaDirectaMenu(command(login, kPassword)));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Critical);
    EXPECT_EQ(m_shown, 0);
    expectNoConnection();
    // The values of the command stay in the session.
    EXPECT_EQ(Session::instance().strLoginSQL, login);
    EXPECT_EQ(Session::instance().strCodigoEmpresa, code());
}

TEST_P(EntradaDirectaEmpresa, AKnownUserEntersAndTheMainWindowShows)
{
    const QString login = makeLogin(QStringLiteral("05"));
    // The right to run the program is a row under its file name: 1 lets the user in here, and 0
    // gets the same user refused in the next test.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO acessos (Utilizador, Chave, Value) VALUES (?, ?, 1)"),
                                  {QStringLiteral("05"), ProgramInfo::fileName()}));
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(Orbo::EntradaDirectaMenu(command(login, kPassword)));
    // An entry that succeeds asks and reports nothing; any dialog shown is printed with the
    // failure.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(m_shown, 1);
    const Session &s = Session::instance();
    EXPECT_EQ(s.strCodigoUtilizador, QStringLiteral("05"));
    EXPECT_EQ(s.strNomeEmpresa, QStringLiteral("Agência Teste"));
    EXPECT_EQ(s.strNomeEmpresaListagens, QStringLiteral("Agência Teste"));
    EXPECT_TRUE(isOpen(s.connPrincipal));
    EXPECT_TRUE(isOpen(s.connEmpresaSemTimeout));
    EXPECT_TRUE(isOpen(s.connEmpresaTimeout15));
    EXPECT_EQ(s.connPrincipal->commandTimeout(), 0);
    // Ends the session while the window link is still installed, before TearDown takes it away.
    LoginCheck::TerminaSessao();
}

// What the normal choice of a company and the login refuse, the direct entry
// refuses too, and leaves no connection behind.
TEST_P(EntradaDirectaEmpresa, TheChecksOfTheChoiceAndTheLoginApply)
{
    // One login with a proper user row serves all the rows, so each refusal is due to what its own
    // row changes.
    const QString login = makeLogin(QStringLiteral("05"));
    // The size of messages is also the number of dialogs expected, so two empty texts mean two
    // dialogs of any wording. Error boxes are counted apart, through the error reporter.
    struct Row
    {
        const char *name;
        std::function<void()> prepare;
        QString password;
        QStringList messages; // empty texts: any text
        int errorBoxes;
        QString company = {}; // empty: the test's company
    };
    // The rows share one database and run in this order: a later row first puts back what the one
    // before it changed. Moving or removing a row can make another fail for the wrong reason.
    const Row rows[] = {
        {"a wrong password", [] {}, QStringLiteral("errada"), {}, 1},
        {"a company name that is a statement", [] {}, kPassword, {}, 1, QStringLiteral("0001; drop")},
        {"a company name that is a path", [] {}, kPassword, {}, 1, QStringLiteral("/../x")},
        {"a company not converted",
         [this] { ASSERT_TRUE(company().execute(QStringLiteral("UPDATE ParamGeral SET ConverteuNVARCHAR = 0"))); },
         kPassword, {CompanyChoice::kNaoConvertida}, 0},
        {"a database of another version",
         [this] {
             // Marks the company as converted again, so that the version is the only thing left to
             // refuse.
             ASSERT_TRUE(company().execute(QStringLiteral("UPDATE ParamGeral SET ConverteuNVARCHAR = 1")));
             // One revision above the program's own, so it differs whatever version is built.
             setDatabaseVersion(ProgramInfo::versionText(ProgramInfo::major(), ProgramInfo::minor(),
                                                         ProgramInfo::revision() + 1));
         },
         kPassword, {QString(), QString()}, 0},
        {"the program refused to the user",
         [this] {
             // Restores the matching version; only the access row with 0 then stands in the way.
             setDatabaseVersion(ProgramInfo::versionText());
             ASSERT_TRUE(company().execute(
                 QStringLiteral("INSERT INTO acessos (Utilizador, Chave, Value) VALUES (?, ?, 0)"),
                 {QStringLiteral("05"), ProgramInfo::fileName()}));
         },
         kPassword, {LoginCheck::MensagemAcessoNegado()}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The test's connection is needed by prepare() and must be closed again before the entry,
        // or its handles would count as the program's.
        reopenOwn();
        row.prepare();
        // An ASSERT inside prepare() leaves only the lambda, so its failure is picked up here.
        ASSERT_FALSE(HasFatalFailure());
        closeOwn();
        Session::reset();
        // Recorder and dialog host are made anew for each row, so their counts start at zero, and
        // before the entry, so they catch all it reports.
        ReportRecorder box;
        ScriptedDialogHost dialogs;
        for (const QString &text : row.messages) {
            if (text.isEmpty())
                dialogs.expectMessage(MessageAnswer::Ok);
            else
                dialogs.expectMessage(text, MessageAnswer::Ok);
        }
        EXPECT_FALSE(Orbo::EntradaDirectaMenu(command(login, row.password, row.company)));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        // Also catches a dialog too many or one that never came.
        EXPECT_EQ(dialogs.shown().size(), row.messages.size()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_EQ(box.reports().size(), row.errorBoxes);
        // Whatever goes wrong, the password typed, right or wrong, must not appear in the text of
        // an error box.
        for (const ReportRecorder::Report &r : box.reports())
            EXPECT_FALSE(r.description.contains(row.password));
        // The count is not reset between rows, so the window must have stayed hidden in all rows
        // so far.
        EXPECT_EQ(m_shown, 0);
        expectNoConnection();
    }
}

// Gives the TEST_P cases their engines; without an instantiation GoogleTest has no parameters to
// run them with.
WK_DB_ENGINES(EntradaDirectaEmpresa);

} // namespace
} // namespace wk
