// The company-selection window and the server-credentials editor, driven
// with QTest on both engines.
#include "CompanySelectionEnv.h"

#include "common/Clock.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "common/frmMsgBox.h"
#include "data/ReportRecorder.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "session/CompanyChoice.h"
#include "session/Empresa_Validacoes.h"
#include "session/LegacyCompanyList.h"
#include "session/ServerList.h"
#include "session/frmSelEmpresa.h"
#include "session/frmSelEmpresas_Validacao.h"
#include "startup/UpdateManager.h"
#include "startup/Updates.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace wk {
namespace {

const QString kProgramArea = QStringLiteral("WKelmNavlor");

// Says a newer version is there and installs nothing; counts the runs.
struct QuietManager : UpdateManager
{
    // The list is not owned and must outlive the manager; the fixture's factory passes its own
    // updates member.
    explicit QuietManager(QStringList *log) : log(log) {}
    std::optional<bool> init(const Identity &) override { return true; }
    // Writes the three flags as digits, so a call with (true, false, false) is logged as "process
    // 100". The false returned means nothing was installed; the tests on choosing a company depend
    // on that to get past the update run.
    std::optional<bool> ProcessaUpdates(bool a, bool b, bool c) override
    {
        *log << QStringLiteral("process %1%2%3").arg(int(a)).arg(int(b)).arg(int(c));
        return false;
    }
    bool VerificaNovasActualizacoes(bool &available, bool &, bool &, QString &version) override
    {
        available = true;
        // The window shows major and revision without the middle number, so this text appears in
        // the label as "3.560".
        version = QStringLiteral("3.0.560");
        return true;
    }
    QStringList *log;
};

// Hands out fixed rows in place of a list read from a folder; the true it returns tells the caller
// that reading succeeded.
class LegacyRows : public LegacyCompanyList
{
public:
    explicit LegacyRows(QList<Row> rows) : m_rows(std::move(rows)) {}
    bool rows(QList<Row> &rows) override
    {
        rows = m_rows;
        return true;
    }
    QList<Row> m_rows;
};

// Puts counters where the window would leave for somewhere else. Choosing a company ends in
// loginsOpened, leaving or an installed update in programEnds, and update runs are listed in
// updates; the connections are real. A test opens the window with open(), marks a row with
// select(), presses a control, and reads these together with Session.
class CompanySelection : public CompanySelectionEnv
{
protected:
    void SetUp() override
    {
        CompanySelectionEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The year filter defaults to the current year, so the date is fixed in 2026, the test
        // company's year.
        Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        SettingsStore::removeSection(kProgramArea, QStringLiteral("Config"));
        frmSelEmpresa::setLinhaComando(QString());
        frmSelEmpresa::setAbrirLogin([this] { ++loginsOpened; });
        frmSelEmpresa::setFimPrograma([this] { ++programEnds; });
        // A new manager per call, each writing to the same list, so the order of the runs is kept
        // across managers. The second factory yields a null pointer.
        Updates::setFactories([this] { return std::make_unique<QuietManager>(&updates); },
                              [] { return std::unique_ptr<UpdateManager>(); });
        // Shares its counter with the window's own end, so a 1 means that just one of the two
        // happened.
        Updates::setProgramEnd([this] { ++programEnds; });
    }
    void TearDown() override
    {
        // The window goes first, while the callbacks it may call are still in place.
        delete frmSelEmpresa::instancia();
        frmSelEmpresa::setAbrirLogin({});
        frmSelEmpresa::setFimPrograma({});
        frmSelEmpresa::setLinhaComando(std::nullopt);
        // The import test's factory captures its locals by reference; they no longer exist here,
        // so it must not be called again.
        LegacyCompanyList::setFactory({});
        Updates::setFactories({}, {});
        Updates::setProgramEnd({});
        Clock::clearFixed();
        SettingsStore::removeSection(kProgramArea, QStringLiteral("Config"));
        CompanySelectionEnv::TearDown();
    }

    // Opens the window (the session as a fresh start has it).
    frmSelEmpresa *open()
    {
        // A test may open the window twice; without this the second would start with the first
        // one's company and connection.
        Session::reset();
        frmSelEmpresa::Mostrar();
        frmSelEmpresa *w = frmSelEmpresa::instancia();
        EXPECT_TRUE(w);
        return w;
    }

    // Selects the row of a company code.
    void select(frmSelEmpresa *w, const QString &code)
    {
        QTreeWidgetItem *row = rowOf(w->lvwEmpresas, code);
        // ASSERT leaves only this function, not the calling test: the test goes on with the row
        // unselected and fails at its own checks.
        ASSERT_TRUE(row) << code.toStdString();
        w->lvwEmpresas->setCurrentItem(row);
    }

    int loginsOpened = 0;
    int programEnds = 0;
    QStringList updates;
};

TEST_P(CompanySelection, OpensWithTheYearFilterAndTheVersions)
{
    addServerEntry(1, adminPassword());
    addServerEntry(21, QStringLiteral("never read")); // beyond the 20 entries read
    // A company of 2019 on the same server: hidden while the filter says 2026, listed once the
    // filter is empty.
    const QString older = createSecondCompany(QStringLiteral("Antiga"), QStringLiteral("2019"), 1);
    ReportRecorder reports;
    frmSelEmpresa *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Selecção de Empresas"));
    EXPECT_EQ(w->txtAno->text(), QStringLiteral("2026")) << "the current year on a first start";
    EXPECT_EQ(ownCodes(w->lvwEmpresas), QStringList{code()}) << "companies of other years are not listed";
    // On the shared PostgreSQL cluster other tests' companies come and go
    // (half created, being dropped) while the list opens each one, and those
    // are rightly reported: only the embedded server is ours alone.
    if (!isPostgres()) {
        EXPECT_TRUE(reports.reports().isEmpty());
    }
    EXPECT_EQ(w->lblVersao->text(), QStringLiteral("Versão Actual [%1.%2]    Versão já disponível na Internet [3.560]")
                                        .arg(ProgramInfo::major())
                                        .arg(ProgramInfo::revision()));
    EXPECT_FALSE(w->imgActualizacoes->isHidden()) << "a newer version is shown";

    w->txtAno->clear();
    QTest::mouseClick(w->cmdFiltrar, Qt::LeftButton);
    EXPECT_TRUE(rowOf(w->lvwEmpresas, older));
}

TEST_P(CompanySelection, KeepsTheFiltersAndEndsTheProgramOnEscape)
{
    addServerEntry(1, adminPassword());
    frmSelEmpresa *w = open();
    w->lvwEmpresas->setFocus();
    QTest::keyClick(w->lvwEmpresas, Qt::Key_B);
    EXPECT_EQ(w->txtPescaNomeEmpresa->text(), QStringLiteral("b")) << "a letter typed in the list starts the name filter";
    w->txtAno->setText(QStringLiteral("2025"));
    // Escape unloads the window, so w must not be used below; the second open() makes a new one.
    QTest::keyClick(w->txtAno, Qt::Key_Escape);
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(frmSelEmpresa::instancia());
    EXPECT_EQ(SettingsStore::value(kProgramArea, QStringLiteral("Config"), QStringLiteral("ME_Ano")), QStringLiteral("2025"));
    EXPECT_EQ(SettingsStore::value(kProgramArea, QStringLiteral("Config"), QStringLiteral("ME_Empresa")), QStringLiteral("b"));

    frmSelEmpresa *again = open();
    // open() resets the session but not the settings, so 2025 comes from the store and wins over
    // the clock's 2026.
    EXPECT_EQ(again->txtAno->text(), QStringLiteral("2025"));
    EXPECT_EQ(again->txtPescaNomeEmpresa->text(), QStringLiteral("b"));
}

TEST_P(CompanySelection, ChoosingACompanyOpensTheMainConnectionAndTheLogin)
{
    addServerEntry(1, adminPassword(), QString());
    frmSelEmpresa *w = open();
    select(w, code());
    w->lvwEmpresas->setFocus();
    QTest::keyClick(w->lvwEmpresas, Qt::Key_Return);

    EXPECT_EQ(loginsOpened, 1);
    EXPECT_FALSE(frmSelEmpresa::instancia()) << "the window unloads for the login";
    const Session &s = Session::instance();
    EXPECT_EQ(s.strCodigoEmpresa, code());
    EXPECT_EQ(s.strNomeEmpresa, QStringLiteral("Agência Teste"));
    EXPECT_EQ(s.strNomeEmpresaListagens, QStringLiteral("Agência Teste"));
    EXPECT_EQ(s.strServidorSQL, server());
    EXPECT_EQ(s.strLoginSQL, adminLogin());
    EXPECT_EQ(s.strPasswordSQL, adminPassword()) << "held deciphered";
    EXPECT_EQ(s.strTipoAutenticacao, QStringLiteral("SQL"));
    ASSERT_TRUE(s.connPrincipal);
    EXPECT_TRUE(s.connPrincipal->isOpen());
    // The 100 run comes before the company is opened: if it installs something, as in the
    // InstallingManager test, neither the 001 run nor the login follows. A forced run would show
    // as 010.
    EXPECT_EQ(updates, QStringList({QStringLiteral("process 100"), QStringLiteral("process 001")}))
        << "equal versions: the normal update run only";
}

TEST_P(CompanySelection, EnterPressesTheFocusedButton)
{
    addServerEntry(1, adminPassword(), QString());
    frmSelEmpresa *w = open();
    select(w, code());
    w->cmdOK->setFocus();
    QTest::keyClick(w->cmdOK, Qt::Key_Return);
    EXPECT_EQ(loginsOpened, 1) << "O&K chose the company";

    // The first window unloaded with its choice, so w has to be replaced before it is used again.
    w = open();
    w->cmdCancel->setFocus();
    QTest::keyClick(w->cmdCancel, Qt::Key_Return);
    EXPECT_EQ(programEnds, 1) << "&Fechar ended the program";
    EXPECT_FALSE(frmSelEmpresa::instancia());
}

TEST_P(CompanySelection, RefusesAnUnconvertedCompany)
{
    addServerEntry(1, adminPassword());
    // The last argument is 0 here and 1 for the company of 2019: it marks this one as not
    // converted.
    const QString second = createSecondCompany(QStringLiteral("Por Converter"), QStringLiteral("2026"), 0);
    frmSelEmpresa *w = open();
    select(w, second);
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(CompanyChoice::kNaoConvertida, MessageAnswer::Ok);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(loginsOpened, 0);
    EXPECT_EQ(frmSelEmpresa::instancia(), w);
    EXPECT_TRUE(w->isEnabled());
    const Session &s = Session::instance();
    EXPECT_FALSE(s.connPrincipal && s.connPrincipal->isOpen()) << "the main connection is released";
}

TEST_P(CompanySelection, StaysWhenTheVersionsDiffer)
{
    addServerEntry(1, adminPassword());
    // One revision above the program's own, so a program at revision 559 would meet a database at
    // 560. Major and minor stay equal, which makes the revision alone the reason for refusal.
    setDatabaseVersion(ProgramInfo::versionText(ProgramInfo::major(), ProgramInfo::minor(), ProgramInfo::revision() + 1));
    frmSelEmpresa *w = open();
    select(w, code());
    ScriptedDialogHost dialogs;
    // No text is given, so the two expectations check how many messages come, not their wording.
    dialogs.expectMessage(MessageAnswer::Ok);
    dialogs.expectMessage(MessageAnswer::Ok);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.shown().size(), 2) << "the version check explains it in its own words";
    EXPECT_EQ(loginsOpened, 0);
    EXPECT_EQ(frmSelEmpresa::instancia(), w);
    EXPECT_TRUE(w->isEnabled());
    // Just the first entry is compared; runs that may follow the forced one are left open.
    EXPECT_EQ(updates.first(), QStringLiteral("process 010")) << "a forced update run first";
    ASSERT_TRUE(Session::instance().connPrincipal);
    EXPECT_TRUE(Session::instance().connPrincipal->isOpen()) << "the main connection stays open";
}

TEST_P(CompanySelection, AnUpdateInstalledWhenACompanyIsChosenEndsTheProgramThere)
{
    struct InstallingManager : QuietManager
    {
        using QuietManager::QuietManager;
        // The base call is there for its log entry and its false is dropped; true reports an
        // installed update.
        std::optional<bool> ProcessaUpdates(bool a, bool b, bool c) override
        {
            QuietManager::ProcessaUpdates(a, b, c);
            return true;
        }
    };
    Updates::setFactories([this] { return std::make_unique<InstallingManager>(&updates); },
                          [] { return std::unique_ptr<UpdateManager>(); });
    addServerEntry(1, adminPassword());
    frmSelEmpresa *w = open();
    select(w, code());
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);

    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(updates, QStringList({QStringLiteral("process 100")})) << "nothing runs after the update";
    EXPECT_EQ(loginsOpened, 0);
    EXPECT_FALSE(Session::instance().connPrincipal && Session::instance().connPrincipal->isOpen())
        << "the company is not opened";
}

TEST_P(CompanySelection, RefusedEntryCredentialsLeaveTheUserInTheWindow)
{
    addServerEntry(1, adminPassword());
    frmSelEmpresa *w = open();
    // The entry's password changes after the list was read.
    QTreeWidgetItem *row = rowOf(w->lvwEmpresas, code());
    ASSERT_TRUE(row);
    // Only the row changes, the stored entry stays right. The refusal thus shows that the choice
    // uses the credentials carried by the row, deciphered, and not a second reading of the store.
    row->setText(Empresa_Validacoes::Password, ServerList::encipher(QStringLiteral("wrong")));
    w->lvwEmpresas->setCurrentItem(row);
    ReportRecorder reports;
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(reports.reports().size(), 1);
    EXPECT_EQ(reports.reports()[0].option, QStringLiteral("Abrir Ligação"));
    EXPECT_EQ(loginsOpened, 0);
    EXPECT_TRUE(w->isEnabled());
    // Stricter than for the unconverted company, where a closed connection also passes: here there
    // must be none.
    EXPECT_FALSE(Session::instance().connPrincipal);
}

TEST_P(CompanySelection, ImportsTheLegacyListWhenNoServerIsConfigured)
{
    const QString plain = adminPassword();
    const QString srv = server(), login = adminLogin();
    QString folderSeen;
    LegacyCompanyList::setFactory([&](const QString &folder) {
        folderSeen = folder;
        // The password is in EDiv's encryption, while the server list has its own in
        // ServerList::encipher(). That the company shows up in the window proves the import passed
        // on a password the server accepts.
        LegacyCompanyList::Row row{srv, login, EDiv::instance().Encrypt(plain)};
        return std::unique_ptr<LegacyCompanyList>(std::make_unique<LegacyRows>(QList<LegacyCompanyList::Row>{row}));
    });
    // The folder comes from the first word alone: "C:\Firmas outro" is cut at the blank to
    // "C:\Firmas", loses its drive and has its backslash turned round, giving "/Firmas".
    frmSelEmpresa::setLinhaComando(QStringLiteral("C:\\Firmas outro"));
    frmSelEmpresa *w = open();
    EXPECT_EQ(folderSeen, QStringLiteral("/Firmas"));
    EXPECT_EQ(ownCodes(w->lvwEmpresas), QStringList{code()});
    const QList<ServerList::Entry> entries = ServerList::read(ServerList::kEditorBound);
    ASSERT_EQ(entries.size(), 1);
    // The legacy row names no authentication type; the import fills in SQL.
    EXPECT_EQ(entries[0].tipoAutenticacao, QStringLiteral("SQL"));
}

TEST_P(CompanySelection, NoServerAndNoCommandLineLeaveTheListEmpty)
{
    frmSelEmpresa *w = open();
    EXPECT_EQ(w->lvwEmpresas->topLevelItemCount(), 0);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(loginsOpened, 0);
    EXPECT_TRUE(Session::instance().strCodigoEmpresa.isEmpty());
}

// --- the server-credentials editor ---------------------------------------------

void click(QWidget *button)
{
    // Queued events run before the next check, which may depend on them.
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

TEST_P(CompanySelection, EditorAddsChangesAndRemovesServersAndWritesThemOnClose)
{
    addServerEntry(3, adminPassword()); // renumbered 1 when the editor closes
    frmSelEmpresa *w = open();
    ScriptedDialogHost dialogs;
    QString storedNovo;
    // Runs while trigger() below is still waiting for the editor. The confirmation boxes and the
    // message scripted further down come up in the middle of this handler, so they have to be
    // queued before trigger() is called.
    dialogs.onDialog([&](QDialog &d) {
        auto &e = static_cast<frmSelEmpresas_Validacao &>(d);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Definição de Autenticações"));
        EXPECT_EQ(e.lvwDBases->topLevelItemCount(), 1);

        // A new server under SQL authentication.
        click(e.cmdAdicionar);
        EXPECT_FALSE(e.fraGeral->isEnabled());
        EXPECT_EQ(e.modo(), QStringLiteral("N"));
        // The blanks around the name are cut on saving: the row below reads "novo".
        e.txtServidor->setText(QStringLiteral(" novo "));
        click(e.cmdGravar);
        EXPECT_EQ(e.modo(), QStringLiteral("N")) << "no login: the save waits";
        EXPECT_TRUE(e.txtLogin->hasFocus() || !e.fraDados->isHidden());
        e.txtLogin->setText(QStringLiteral("sa"));
        e.txtPassword->setText(QStringLiteral("pw"));
        click(e.cmdGravar);
        EXPECT_TRUE(e.fraDados->isHidden());
        EXPECT_EQ(e.lvwDBases->topLevelItemCount(), 2);
        // New rows go to the end, so the entry written before the window opened stays at 0. The
        // pointer stays good through the change further down, which rewrites this row in place.
        QTreeWidgetItem *novo = e.lvwDBases->topLevelItem(1);
        EXPECT_EQ(novo->text(0), QStringLiteral("novo"));
        EXPECT_EQ(novo->text(1), QStringLiteral("sa"));
        EXPECT_EQ(ServerList::decipher(novo->text(2)), QStringLiteral("pw"));
        EXPECT_EQ(novo->text(3), QStringLiteral("SQL"));

        // The same name in other letters is refused.
        click(e.cmdAdicionar);
        e.txtServidor->setText(QStringLiteral("NOVO"));
        e.txtLogin->setText(QStringLiteral("x"));
        click(e.cmdGravar);
        EXPECT_EQ(e.lvwDBases->topLevelItemCount(), 2);
        click(e.cmdCancelar);

        // Windows authentication empties login and password.
        e.lvwDBases->setCurrentItem(novo);
        click(e.cmdAlterar);
        EXPECT_EQ(e.modo(), QStringLiteral("A"));
        EXPECT_FALSE(e.txtServidor->isEnabled());
        EXPECT_EQ(e.txtLogin->text(), QStringLiteral("sa"));
        EXPECT_EQ(e.txtPassword->text(), QString()) << "the stored password is never shown";
        click(e.optAutenticaWindows);
        click(e.cmdGravar);
        EXPECT_EQ(novo->text(1), QString());
        EXPECT_EQ(novo->text(2), QString());
        EXPECT_EQ(novo->text(3), QStringLiteral("Win"));
        storedNovo = novo->text(0);

        // Removing asks first; "&Não" keeps the row, "&Sim" removes it.
        e.lvwDBases->setCurrentItem(e.lvwDBases->topLevelItem(0));
        click(e.cmdEliminar);
        EXPECT_EQ(e.lvwDBases->topLevelItemCount(), 2);
        click(e.cmdEliminar);
        EXPECT_EQ(e.lvwDBases->topLevelItemCount(), 1);

        click(e.cmdFechar);
        return d.result();
    });
    dialogs.expectMessage(frmSelEmpresas_Validacao::kServidorExistente, MessageAnswer::Ok);
    // Answered in this order: 2 is "&Não", which leaves two rows, then 1 is "&Sim", which leaves
    // one.
    for (int answer : {2, 1}) {
        dialogs.onDialog([answer](QDialog &d) {
            auto &box = static_cast<frmMsgBox &>(d);
            EXPECT_EQ(box.lblMensagem->text(), QStringLiteral("Confirma a Eliminação?"));
            QTest::mouseClick(box.cmdOpcao[answer], Qt::LeftButton);
            return d.result();
        });
    }
    w->mnuConfigServer->trigger();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // Nothing left over means both confirmations and the duplicate-name message really came up.
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(dialogs.pendingMessages(), 0);

    const QList<ServerList::Entry> entries = ServerList::read(ServerList::kEditorBound);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].number, 1);
    EXPECT_EQ(entries[0].servidor, QStringLiteral("novo"));
    EXPECT_EQ(entries[0].tipoAutenticacao, QStringLiteral("Win"));
    // Renumbering must also delete the old keys: a Servidor3 left behind would be read as a
    // further server.
    EXPECT_FALSE(SettingsStore::contains(QStringLiteral("WKelmGest"), QStringLiteral("Autenticação"), QStringLiteral("Servidor3")));
    EXPECT_FALSE(rowOf(w->lvwEmpresas, code())) << "the list is refreshed from the rewritten entries";
}

WK_DB_ENGINES(CompanySelection);

} // namespace
} // namespace wk
