// The company-database utilities of the company selection without its
// window, on both engines: the confirmations, the deactivation's tries while
// the database is in use, and the refusals of the import and the reopening.
#include "CompanySelectionEnv.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "session/ServerList.h"
#include "session/SupervisorRoleLock.h"
#include "session/UtilitariosEmpresas.h"
#include "session/frmCaminho.h"
#include "session/frmEmpresaManual.h"
#include "support/JanelasRespostas.h"
#include "support/ProgramDatabaseLock.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace wk {
namespace {

// Both texts end in "\r" and a cause, when there is one, comes right after it. A test that expects
// no cause compares the whole text; one that expects a cause checks this beginning and then that
// the text is longer.
const QString kFalhaDesactivar = QStringLiteral("Não foi possível Desactivar a empresa\r\nTente Novamente\r");
const QString kFalhaReabrir = QStringLiteral("Não foi possivel reabrir a empresa\r");

// Types the folder into the folder prompt and presses "&OK" (or "&Cancelar").
ScriptedDialogHost::DialogHandler respondePasta(const QString &pasta, QString *mostrada = nullptr,
                                                bool cancela = false)
{
    // The captures are copies because the handler runs later, when the dialog opens. `mostrada` is
    // copied as a pointer, so the caller's string must live until the dialog has run.
    return [=](QDialog &d) {
        auto *prompt = qobject_cast<frmCaminho *>(&d);
        EXPECT_NE(prompt, nullptr) << "expected the folder prompt, got " << d.windowTitle().toStdString();
        // An ASSERT cannot be used in a lambda that returns a value, so the EXPECT records the
        // wrong dialog and this return keeps the null pointer from being used. The cast to int
        // gives every return the one type that d.result() has.
        if (!prompt)
            return int(QDialog::Rejected);
        // Read before the field is cleared: this is the folder the prompt offered.
        if (mostrada)
            *mostrada = prompt->txtCaminho->text();
        // Keys are added to what the field holds, so without the clear the typed folder would be
        // mixed with the offered one.
        prompt->txtCaminho->clear();
        QTest::keyClicks(prompt->txtCaminho, pasta);
        // The click runs the button's slot before it returns, so the result read next is already
        // that of the button.
        QTest::mouseClick(cancela ? prompt->cmdCancelar : prompt->cmdOK, Qt::LeftButton);
        return d.result();
    };
}

// Fills the manual chooser and presses "&OK"; an empty server cancels it.
ScriptedDialogHost::DialogHandler respondeEscolha(const QString &servidor, const QString &login,
                                                  const QString &password, const QString &baseDados)
{
    // Copies again, for the same reason as in respondePasta: the strings passed in are often
    // temporaries that are gone when the chooser opens.
    return [=](QDialog &d) {
        auto *chooser = qobject_cast<frmEmpresaManual *>(&d);
        EXPECT_NE(chooser, nullptr) << "expected the company chooser, got " << d.windowTitle().toStdString();
        if (!chooser)
            return int(QDialog::Rejected);
        if (servidor.isEmpty()) {
            QTest::mouseClick(chooser->cmdCancelar, Qt::LeftButton);
            return d.result();
        }
        QTest::keyClicks(chooser->txtServidor, servidor);
        // The chooser hands this text back as `tipo`, which the last test of the file checks.
        chooser->cboAutenticacao->setCurrentText(QStringLiteral("SQL"));
        QTest::keyClicks(chooser->txtLogin, login);
        // Set whole, like the database name below: the chooser test passes a password with Greek
        // letters.
        chooser->txtPassword->setText(password);
        chooser->txtBaseDados->setText(baseDados); // QTest types no letter beyond Latin-1
        QTest::mouseClick(chooser->cmdOK, Qt::LeftButton);
        return d.result();
    };
}

// Call it after the command has run. The two pending counts catch the opposite of an unexpected
// dialog: an answer that was scripted but that the flow never asked for.
void semFalhas(const ScriptedDialogHost &dialogs)
{
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

// Runs UtilitariosEmpresas with no parent window and records what it does to the outside:
// `estados` takes each status text in order, `esperas` the seconds of each wait asked of EDiv, and
// `refrescos` the calls of the refresh callback. With the wait replaced by the hook, a test of
// many tries takes no real time and can still check how long they would have waited.
class CompanyUtilities : public CompanySelectionEnv
{
protected:
    void SetUp() override
    {
        CompanySelectionEnv::SetUp();
        // A skip or a fatal failure in the base's SetUp returns only from that function, so it has
        // to be asked about here before going on without a company.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The session is one object for the whole process, and tests read its company code and
        // last answer afterwards. They must not find those of an earlier test.
        Session::reset();
        SettingsStore::removeSection(SettingsStore::kProgramArea, UtilitariosEmpresas::kSeccaoPasta);
        EDiv::setEsperaHook([this](int segundos) { esperas << segundos; });
        QObject::connect(&utilitarios, &UtilitariosEmpresas::estado,
                         [this](const QString &texto) { estados << texto; });
    }
    void TearDown() override
    {
        // The hook holds `this` and writes into `esperas`, so it has to be gone before the fixture
        // is destroyed.
        EDiv::setEsperaHook({});
        if (isPostgres() && !m_secondCode.isEmpty()) {
            // The dump a deactivation left.
            ServerCatalog catalog;
            if (catalog.open(server(), adminLogin(), adminPassword())) {
                QDir folder(catalog.detachedFolder());
                const QString dump = ServerCatalog::companyDatabaseName(m_secondCode) + QStringLiteral(".dump");
                // The folder is listed and compared without regard to case, since the dump's name
                // on disk may differ in case from the database name built here and a removal by
                // that name could then miss it. Other dumps in the folder are left alone.
                for (const QString &file : folder.entryList({QStringLiteral("*.dump")}, QDir::Files))
                    if (file.compare(dump, Qt::CaseInsensitive) == 0)
                        folder.remove(file);
            }
        }
        SettingsStore::removeSection(SettingsStore::kProgramArea, UtilitariosEmpresas::kSeccaoPasta);
        CompanySelectionEnv::TearDown();
    }

    // Desactivar gets the password enciphered, not as plain text, so each row built in these tests
    // passes it through ServerList::encipher.
    UtilitariosEmpresas::Linha linhaDe(const QString &codigo) const
    {
        return {codigo, server(), adminLogin(), ServerList::encipher(adminPassword())};
    }

    // Each call opens a catalog of its own, so the answer is the server's present state and does
    // not depend on the session's connections, which the utilities release. A failed open is
    // recorded, so its false does not pass for a missing database.
    bool existe(const QString &baseDados)
    {
        ServerCatalog catalog;
        EXPECT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        return catalog.findDatabase(baseDados);
    }

    // Each test of this fixture ends in a refusal or a failure, so each expects this to stay 0. It
    // is declared before `utilitarios`, whose callback counts in it.
    int refrescos = 0;
    UtilitariosEmpresas utilitarios{nullptr, [this] { ++refrescos; }};
    QStringList estados;
    QList<int> esperas;
};

TEST_P(CompanyUtilities, NaoOrACancelledConfirmationDoesNothing)
{
    const QString nome = ServerCatalog::companyDatabaseName(code());
    struct Caso
    {
        const char *nome;
        QString pergunta;
        std::function<bool(UtilitariosEmpresas &)> comando;
    };
    const UtilitariosEmpresas::Linha linha{code(), server(), adminLogin(), ServerList::encipher(adminPassword())};
    const QList<Caso> casos{
        {"deactivate", QStringLiteral("Confirma a Desactivação da Empresa?"),
         [&](UtilitariosEmpresas &u) { return u.Desactivar(linha); }},
        {"import", QStringLiteral("Confirma a Importação da Empresa?"), [](UtilitariosEmpresas &u) { return u.Importar(); }},
        {"reopen", QStringLiteral("Confirma a reabertura da Empresa?"), [](UtilitariosEmpresas &u) { return u.Reabrir(); }},
    };
    for (const Caso &caso : casos) {
        // The options are "Não" and "Sim" in this order: 1 is "Não", 2 is "Sim" and 0 is the
        // dialog cancelled. The other tests script 2 to go ahead. As 1 and 0 alternate over the
        // six runs, an answer left by the run before would show in intRespostaAlert.
        for (const int resposta : {1, 0}) {
            SCOPED_TRACE(std::string(caso.nome) + (resposta ? " Não" : " cancelled"));
            ScriptedDialogHost dialogs;
            dialogs.onDialog(test::respondeAlerta(resposta, caso.pergunta, {QStringLiteral("Não"), QStringLiteral("Sim")}));
            EXPECT_FALSE(caso.comando(utilitarios));
            semFalhas(dialogs);
            // Declining is no failure: the command returns false without a message.
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_EQ(Session::instance().intRespostaAlert, resposta);
        }
    }
    // Checked once for all six runs. The session's company code is still empty too, whereas a
    // confirmed deactivation sets it even when it fails, as the test of the database in use shows.
    EXPECT_TRUE(estados.isEmpty());
    EXPECT_TRUE(esperas.isEmpty());
    EXPECT_EQ(refrescos, 0);
    EXPECT_TRUE(Session::instance().strCodigoEmpresa.isEmpty());
    EXPECT_TRUE(existe(nome));
}

TEST_P(CompanyUtilities, DeactivatingWithAnEmptyListShowsTheFailure)
{
    ScriptedDialogHost dialogs;
    dialogs.onDialog(test::respondeAlerta(2));
    dialogs.expectMessage(kFalhaDesactivar, MessageAnswer::Ok);
    // No row is passed, as when nothing can be selected in the list. The confirmation is asked all
    // the same, and the message is the bare text with no cause after it.
    EXPECT_FALSE(utilitarios.Desactivar(std::nullopt));
    semFalhas(dialogs);
    EXPECT_EQ(dialogs.shown().at(0).icon, MessageIcon::Critical);
    EXPECT_EQ(refrescos, 0);
}

TEST_P(CompanyUtilities, ADatabaseInUseIsTriedTwentyTimesAndStays)
{
    // The company's identity goes through the cluster's program database.
    const ProgramDatabaseLock programLock(isPostgres(), server(), adminLogin(), adminPassword());
    if (isPostgres()) {
        ASSERT_TRUE(programLock.locked());
    }
    const QString second = createSecondCompany(QStringLiteral("Em Uso"), QStringLiteral("2026"), 1);
    // This connection is the other user: it stays open through the whole deactivation and keeps
    // the database in use.
    Connection emUso;
    ASSERT_TRUE(emUso.open(server(), ServerCatalog::companyDatabaseName(second), adminLogin(), adminPassword()));
    // Writes the name over itself: no data changes, but the connection has now worked in the
    // database and not merely been opened.
    ASSERT_TRUE(emUso.execute(QStringLiteral("UPDATE ParamGeral SET NomeEmpresa = NomeEmpresa")));
    // Gives the session a main connection, so that finding it empty after the command proves a
    // release.
    openMainConnection();

    ScriptedDialogHost dialogs;
    dialogs.onDialog(test::respondeAlerta(2));
    dialogs.expectMessage(kFalhaDesactivar, MessageAnswer::Ok);
    EXPECT_FALSE(utilitarios.Desactivar(linhaDe(second)));
    semFalhas(dialogs);

    // The expected texts are "1ª Tentativa" to "20ª Tentativa" and then an empty one that clears
    // the status: 21 in all. The waits asked for add up to 20 x 5 = 100 seconds.
    QStringList tentativas;
    for (int i = 1; i <= 20; ++i)
        tentativas << QStringLiteral("%1ª Tentativa").arg(i);
    tentativas << QString();
    EXPECT_EQ(estados, tentativas);
    EXPECT_EQ(esperas.count(5), 20) << "five seconds before each try, none slept";
    EXPECT_EQ(Session::instance().strCodigoEmpresa, second);
    EXPECT_FALSE(Session::instance().connPrincipal) << "the session's connections are released";
    EXPECT_TRUE(existe(ServerCatalog::companyDatabaseName(second)));
    // Asked on the connection opened before the tries, not on a new one: had a try thrown the
    // other user out, this statement would fail.
    EXPECT_TRUE(emUso.execute(QStringLiteral("SELECT NomeEmpresa FROM ParamGeral"))) << "the other session goes on";
    EXPECT_EQ(refrescos, 0);
}

TEST_P(CompanyUtilities, AFailureOtherThanUseStopsTheTriesAtOnce)
{
    // A company the server does not have: nothing to detach.
    ScriptedDialogHost dialogs;
    dialogs.onDialog(test::respondeAlerta(2));
    // No text is given because the cause is the engine's own; the text is checked in two parts
    // below, its fixed beginning and that something follows it.
    dialogs.expectMessage(MessageAnswer::Ok);
    EXPECT_FALSE(utilitarios.Desactivar(linhaDe(QStringLiteral("Z9Q6"))));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // An ASSERT, since at(0) below needs the message to be there.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().at(0).text.startsWith(kFalhaDesactivar));
    EXPECT_GT(dialogs.shown().at(0).text.size(), kFalhaDesactivar.size()) << "with the cause";
    // One try and the clearing text, 2 entries against the 21 of a database in use: waiting would
    // not bring back a database that does not exist.
    EXPECT_EQ(estados, (QStringList{QStringLiteral("1ª Tentativa"), QString()}));
    EXPECT_EQ(refrescos, 0);
}

TEST_P(CompanyUtilities, TheImportRefusesHostileNamesAndExistingCompaniesAndTheProgramGoesOn)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString existente = ServerCatalog::companyDatabaseName(code());
    // The first name begins like a proper company database, so a check of the beginning alone
    // would let it pass. The long one has 8 + 10000 = 10008 characters. The last is well formed
    // and is refused only because the server already has it.
    const QList<std::pair<const char *, QString>> casos{
        {"statement", QStringLiteral("KelmGest0001; drop")},
        {"path", QStringLiteral("../x")},
        {"quote", QStringLiteral("KelmGest'001")},
        {"greek", QStringLiteral("KelmGestΩμέγ")},
        {"long", QStringLiteral("KelmGest") + QString(10000, u'9')},
        {"existing", existente},
    };
    for (const auto &[nome, baseDados] : casos) {
        SCOPED_TRACE(nome);
        // The signal adds to one list for the whole test. Without the clear, the second name would
        // find the first one's text as well and the comparison with a single empty text would
        // fail.
        estados.clear();
        ScriptedDialogHost dialogs;
        dialogs.onDialog(test::respondeAlerta(2));
        dialogs.onDialog(respondePasta(pasta.path()));
        dialogs.onDialog(respondeEscolha(server(), adminLogin(), adminPassword(), baseDados));
        dialogs.expectMessage(MessageAnswer::Ok);
        EXPECT_FALSE(utilitarios.Importar());
        semFalhas(dialogs);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.shown().at(0).text.startsWith(kFalhaReabrir));
        EXPECT_EQ(dialogs.shown().at(0).icon, MessageIcon::Critical);
        EXPECT_GT(dialogs.shown().at(0).text.size(), kFalhaReabrir.size()) << "with the cause";
        // Only the clearing text was sent: the refusal came before any step that announces itself.
        EXPECT_EQ(estados, QStringList{QString()});
    }
    EXPECT_TRUE(existe(existente)) << "never replaced";
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ParamGeral")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(SettingsStore::value(SettingsStore::kProgramArea, UtilitariosEmpresas::kSeccaoPasta,
                                     UtilitariosEmpresas::kChavePasta)
                    .isEmpty())
        << "only a completed import keeps its folder";
    EXPECT_EQ(refrescos, 0);
}

TEST_P(CompanyUtilities, AnImportWithoutAFolderOrADataFileFailsAndLeavesNothing)
{
    QTemporaryDir vazia;
    ASSERT_TRUE(vazia.isValid());
    // Stands for the folder of an earlier import. The prompt has to offer it, and after the three
    // failures below it must still be the one kept.
    SettingsStore::setValue(SettingsStore::kProgramArea, UtilitariosEmpresas::kSeccaoPasta,
                            UtilitariosEmpresas::kChavePasta, QStringLiteral("/dados/anterior/"));
    {
        SCOPED_TRACE("the prompt cancelled");
        ScriptedDialogHost dialogs;
        QString mostrada;
        dialogs.onDialog(test::respondeAlerta(2));
        dialogs.onDialog(respondePasta(QStringLiteral("/outra"), &mostrada, true));
        // The whole text is compared: cancelling the folder prompt counts as a failure, but one
        // without a cause.
        dialogs.expectMessage(kFalhaReabrir, MessageAnswer::Ok);
        EXPECT_FALSE(utilitarios.Importar());
        semFalhas(dialogs);
        EXPECT_EQ(mostrada, QStringLiteral("/dados/anterior/")) << "the last folder is offered";
    }
    {
        SCOPED_TRACE("an empty folder");
        ScriptedDialogHost dialogs;
        dialogs.onDialog(test::respondeAlerta(2));
        dialogs.onDialog(respondePasta(vazia.path()));
        // The name is well formed and not on the server, so what stops the import is the folder
        // without files.
        dialogs.onDialog(respondeEscolha(server(), adminLogin(), adminPassword(), QStringLiteral("KelmGestZ9Q8")));
        dialogs.expectMessage(MessageAnswer::Ok);
        EXPECT_FALSE(utilitarios.Importar());
        semFalhas(dialogs);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.shown().at(0).text.startsWith(kFalhaReabrir));
        EXPECT_FALSE(existe(QStringLiteral("KelmGestZ9Q8")));
    }
    {
        SCOPED_TRACE("no server chosen");
        ScriptedDialogHost dialogs;
        dialogs.onDialog(test::respondeAlerta(2));
        dialogs.onDialog(respondePasta(vazia.path()));
        dialogs.onDialog(respondeEscolha({}, {}, {}, {}));
        // Cancelling the chooser ends the import in silence, unlike cancelling the folder prompt,
        // which shows the failure.
        EXPECT_FALSE(utilitarios.Importar());
        semFalhas(dialogs);
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, UtilitariosEmpresas::kSeccaoPasta,
                                   UtilitariosEmpresas::kChavePasta),
              QStringLiteral("/dados/anterior/"));
    EXPECT_EQ(refrescos, 0);
}

TEST_P(CompanyUtilities, AnImportThatFailsAfterTheCopyDropsWhatItMadeAndKeepsTheFiles)
{
    // The company's identity goes through the cluster's program database.
    // The company is dropped below: no other test's company selection may
    // hold it open meanwhile (SupervisorRoleLock, taken before the program
    // database's lock, as the flows take them).
    const SupervisorRoleLock supervisorLock(isPostgres(), server(), adminLogin(), adminPassword());
    // Locals are destroyed in reverse order, so this lock is released before the supervisor one,
    // the mirror of how they were taken.
    const ProgramDatabaseLock programLock(isPostgres(), server(), adminLogin(), adminPassword());
    if (isPostgres()) {
        ASSERT_TRUE(programLock.locked());
    }
    const QString second = createSecondCompany(QStringLiteral("Sem Identidade"), QStringLiteral("2026"), 1);
    const QString nome = ServerCatalog::companyDatabaseName(second);
    // Gives the company an identity to keep, so that the import has one to restore and meets the
    // missing table.
    ASSERT_TRUE(executeOnSecond(QStringLiteral("INSERT INTO TarvoComNet_Config (Codigo) VALUES (?)"),
                                {QStringLiteral("T042")}));
    // Its identity is kept in master; then the company loses the table the
    // identity is restored into, and is taken off the server.
    Orbo::instance().TCN_Rasto(true, server(), adminLogin(), adminPassword(), QString(), second);
    ASSERT_TRUE(executeOnSecond(QStringLiteral("DROP TABLE TarvoComNet_Config")));
    QString desanexadas;
    {
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        ASSERT_TRUE(catalog.detachDatabase(nome)) << catalog.lastError().description().toStdString();
        desanexadas = catalog.detachedFolder();
        if (isPostgres()) {
            // An import refuses a name the server already has, as the "existing" case above shows.
            // With the database dropped it gets past that check and as far as the copy.
            ASSERT_TRUE(catalog.dropCompanyDatabase(second)) << "the import reads the dump as another server would";
        }
    }
    const QStringList ficheiros = [&] {
        ServerCatalog catalog;
        EXPECT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        return catalog.importFiles(nome, desanexadas);
    }();
    // With an empty list the loops below would run over nothing and prove nothing.
    ASSERT_FALSE(ficheiros.isEmpty());
    // The files are taken from a folder whose name has blanks and quotes.
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    // The blanks, both kinds of quote and the percent sign would each spoil a path put into a
    // command, an SQL text or a format without being quoted.
    const QString origem = raiz.filePath(QStringLiteral("a pasta \"O'Neil\" 50%"));
    ASSERT_TRUE(QDir().mkpath(origem));
    for (const QString &ficheiro : ficheiros)
        ASSERT_TRUE(QFile::copy(QDir(desanexadas).filePath(ficheiro), QDir(origem).filePath(ficheiro)));
    // From here on the variable names the folder given to the import, so the last loop looks at
    // the files the import itself read.
    desanexadas = origem;

    ScriptedDialogHost dialogs;
    dialogs.onDialog(test::respondeAlerta(2));
    dialogs.onDialog(respondePasta(desanexadas));
    dialogs.onDialog(respondeEscolha(server(), adminLogin(), adminPassword(), nome));
    dialogs.expectMessage(MessageAnswer::Ok);
    EXPECT_FALSE(utilitarios.Importar());
    semFalhas(dialogs);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().at(0).text.startsWith(kFalhaReabrir));
    // This text shows that the failure came at the identity step, after the database was made. An
    // earlier refusal would pass the other checks of this test as well.
    EXPECT_TRUE(estados.contains(QStringLiteral("Actualizando TCN")))
        << estados.join(u'|').toStdString() << " " << dialogs.shown().at(0).text.toStdString();
    EXPECT_EQ(estados.last(), QString());
    EXPECT_FALSE(existe(nome)) << "nothing half-made is left on the server";
    // The clean-up takes the database but not the user's files, so the import can be tried again
    // from the same folder.
    for (const QString &ficheiro : ficheiros)
        EXPECT_TRUE(QFileInfo::exists(QDir(desanexadas).filePath(ficheiro))) << ficheiro.toStdString();
    EXPECT_EQ(refrescos, 0);
}

TEST_P(CompanyUtilities, ReopeningAnAttachedOrUnknownCompanyFails)
{
    const QList<std::pair<const char *, QString>> casos{
        {"attached", ServerCatalog::companyDatabaseName(code())},
        {"unknown", QStringLiteral("KelmGestZ9Q7")},
        {"hostile", QStringLiteral("KelmGest0001; drop")},
        {"path", QStringLiteral("../x")},
    };
    for (const auto &[nome, baseDados] : casos) {
        SCOPED_TRACE(nome);
        ScriptedDialogHost dialogs;
        dialogs.onDialog(test::respondeAlerta(2));
        // The reopening asks for no folder: the chooser follows the confirmation directly.
        dialogs.onDialog(respondeEscolha(server(), adminLogin(), adminPassword(), baseDados));
        dialogs.expectMessage(MessageAnswer::Ok);
        EXPECT_FALSE(utilitarios.Reabrir());
        semFalhas(dialogs);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.shown().at(0).text.startsWith(kFalhaReabrir));
        EXPECT_GT(dialogs.shown().at(0).text.size(), kFalhaReabrir.size());
    }
    // A failed reopening must neither take away the attached company nor leave a database behind
    // under the unknown name.
    EXPECT_TRUE(existe(ServerCatalog::companyDatabaseName(code())));
    EXPECT_FALSE(existe(QStringLiteral("KelmGestZ9Q7")));
    EXPECT_EQ(refrescos, 0);
}

// A plain TEST: the two windows need no database, so it is not repeated for each engine. The
// values have quotes, a percent sign, Greek letters and a server text with ";" and "=", all of
// which must come back unchanged.
TEST(CompanyUtilityWindows, TheChooserHandsBackWhatWasTypedAndNothingWhenCancelled)
{
    ScriptedDialogHost dialogs;
    dialogs.onDialog(respondeEscolha(QStringLiteral("pg:host=srv;port=5433"), QStringLiteral("O'Neil"),
                                     QStringLiteral("50% \"Ωμέγα\""), QStringLiteral("KelmGest0002")));
    QString baseDados, tipo, servidor, login, password;
    frmEmpresaManual::SeleccionarEmpresa_MANUAL(baseDados, tipo, servidor, login, password);
    EXPECT_EQ(baseDados, QStringLiteral("KelmGest0002"));
    EXPECT_EQ(tipo, QStringLiteral("SQL"));
    EXPECT_EQ(servidor, QStringLiteral("pg:host=srv;port=5433"));
    EXPECT_EQ(login, QStringLiteral("O'Neil"));
    EXPECT_EQ(password, QStringLiteral("50% \"Ωμέγα\""));

    dialogs.onDialog(respondeEscolha({}, {}, {}, {}));
    // The five variables still hold the first answers, so finding them empty afterwards proves
    // that a cancel clears them and does not just leave them alone.
    frmEmpresaManual::SeleccionarEmpresa_MANUAL(baseDados, tipo, servidor, login, password);
    EXPECT_TRUE(baseDados.isEmpty() && tipo.isEmpty() && servidor.isEmpty() && login.isEmpty() && password.isEmpty());

    // The folder prompt keeps what was typed, spaces and quotes included.
    const QString pasta = QStringLiteral("/dados/a pasta \"de\" O'Neil");
    dialogs.onDialog(respondePasta(pasta));
    EXPECT_EQ(frmCaminho::Pedir(QStringLiteral("/antes/")), pasta);
    dialogs.onDialog(respondePasta(pasta, nullptr, true));
    // A cancel gives an empty text and not the offered folder; that is how the caller tells the
    // two apart.
    EXPECT_TRUE(frmCaminho::Pedir(QStringLiteral("/antes/")).isEmpty());
    semFalhas(dialogs);
}

} // namespace

// Gives the TEST_P cases above their engines; without it they have no parameter to run with.
WK_DB_ENGINES(CompanyUtilities);

} // namespace wk
