// The company-database utilities of the company selection end to end through
// the program's wiring, on both engines: a second company still in use is
// tried until its other connection closes and then leaves the list; reopened
// it is back with its rows; deactivated again it is imported from the
// deactivated companies' folder with its data-exchange identity brought back
// from the server's master; an import over it is refused.
#include "AppFlowFixture.h"

#include "app/CompanySchema.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"
#include "session/UtilitariosEmpresas.h"
#include "session/frmCaminho.h"
#include "session/frmEmpresaManual.h"
#include "session/frmSelEmpresa.h"
#include "support/JanelasRespostas.h"
#include "support/ProgramDatabaseLock.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTreeWidget>

namespace wk {
namespace {

// Sets up a second company beside the one the base fixture provides, then drives the hidden menu
// entries and answers each dialog they open from a script. The wait hook is the link between test
// and program: it runs test code while a deactivation is between two tries. The test body is one
// chain of steps, each starting from the state the previous one left on the server, in the list
// and in the session.
class AppCompanyUtilitiesFlow : public AppFlow
{
protected:
    void SetUp() override
    {
        AppFlow::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be looked for here before anything is created on a server.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The hook records every wait but calls aoEsperar only for waits of the length used
        // between tries, so other pauses do not disturb a step that counts tries.
        EDiv::setEsperaHook([this](int segundos) {
            esperas << segundos;
            if (segundos == UtilitariosEmpresas::kEsperaTentativa && aoEsperar)
                aoEsperar();
        });
        createSecond();
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is cleared first; left in place it would point at
        // a destroyed object when a later test waits.
        EDiv::setEsperaHook({});
        // The code stays empty when SetUp stopped before createSecond chose one, and then there is
        // no database name to clean up.
        if (isPostgres() && !m_second.isEmpty()) {
            Connection maintenance;
            // Connects to the postgres database because PostgreSQL refuses to drop the database a
            // session is connected to.
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword())) {
                const QString nome = ServerAddress::postgresDatabaseName(secondDatabase());
                // Both results are ignored: when the test has already dropped the database the
                // ALTER fails, and the DROP with IF EXISTS still runs without harm.
                maintenance.execute(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(nome));
                maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome));
            }
            // The dumps the deactivations left.
            ServerCatalog catalog;
            if (catalog.open(server(), adminLogin(), adminPassword())) {
                QDir folder(catalog.detachedFolder());
                // Names are compared without regard to case, and only this company's dump is
                // removed, so dumps of other companies in the shared folder stay.
                for (const QString &dump : folder.entryList({QStringLiteral("*.dump")}, QDir::Files))
                    if (dump.compare(secondDatabase() + QStringLiteral(".dump"), Qt::CaseInsensitive) == 0)
                        folder.remove(dump);
            }
        }
        // The import stores the chosen folder in this section; removing it keeps one run's folder
        // from being found by the next.
        SettingsStore::removeSection(SettingsStore::kProgramArea, UtilitariosEmpresas::kSeccaoPasta);
        AppFlow::TearDown();
    }

    QString secondDatabase() const { return ServerCatalog::companyDatabaseName(m_second); }

    // The second company, listed in the year the selection filters.
    void createSecond()
    {
        // Four characters out of 36 give 1,679,616 possible codes, so runs sharing a cluster
        // rarely meet on one name. The loop appends, so it relies on the code starting empty.
        if (isPostgres()) {
            static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
            for (int i = 0; i < 4; ++i)
                m_second += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
        } else {
            m_second = QStringLiteral("0002");
        }
        ServerCatalog catalog;
        // The fatal assertions leave only this helper, but a fatal failure during SetUp also makes
        // GoogleTest skip the test body, so no step runs on a half-built company.
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        ASSERT_TRUE(catalog.createCompanyDatabase(m_second)) << catalog.lastError().description().toStdString();
        Connection conn;
        ASSERT_TRUE(conn.open(server(), secondDatabase(), adminLogin(), adminPassword()));
        ASSERT_TRUE(CompanySchema::create(conn, CompanySchema::initialRows(m_second, QStringLiteral("Segunda Agência"),
                                                                           QStringLiteral("2026"),
                                                                           ProgramInfo::versionText())));
        ASSERT_TRUE(conn.execute(QStringLiteral("UPDATE ParamGeral SET ConverteuNVARCHAR = 1")));
        // The apostrophe goes in as a bound value and must come back unchanged after the reopening
        // and the import, which would show up any quoting error on the way.
        ASSERT_TRUE(conn.execute(QStringLiteral("INSERT INTO TabGrupoCli (Codigo, Descricao) VALUES (?, ?)"),
                                 {QStringLiteral("001"), QStringLiteral("Grossistas O'Neil")}));
        // T042 and vendedor are the two values step 4 expects to see replaced; S001, the server
        // and the password are expected back as written here.
        ASSERT_TRUE(conn.execute(
            QStringLiteral("INSERT INTO TarvoComNet_Config (Codigo, CodigoSEDE, Servidor, Login, Password) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral("T042"), QStringLiteral("S001"), QStringLiteral("tcn.exemplo.pt"),
             QStringLiteral("vendedor"), QStringLiteral("0A1B2C")}));
    }

    // Each row becomes one string with its fields joined by a bar, such as 001|Grossistas O'Neil.
    // A failed open or read returns a marker that matches no expected row, so the comparison fails
    // and shows which of the two went wrong.
    QStringList secondRows(const QString &select)
    {
        Connection conn;
        if (!conn.open(server(), secondDatabase(), adminLogin(), adminPassword()))
            return {QStringLiteral("<not open>")};
        QStringList result;
        Recordset rs;
        if (!rs.open(conn, select))
            return {QStringLiteral("<no read>")};
        for (; !rs.isEOF(); rs.moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fields << rs.value(i).toString();
            result << fields.join(u'|');
        }
        return result;
    }

    // Uses the non-fatal check because GoogleTest's fatal ones need a void function; the test body
    // therefore asserts the pointer itself before relying on it.
    frmSelEmpresa *selection()
    {
        frmSelEmpresa *w = frmSelEmpresa::instancia();
        EXPECT_NE(w, nullptr);
        return w;
    }

    bool listed(const QString &codigo)
    {
        QTreeWidget *list = selection()->lvwEmpresas;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0).compare(codigo, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // If the code is not listed the previous current item stays current, so the text is checked as
    // well as the pointer; otherwise a step could act on the wrong company.
    void select(const QString &codigo)
    {
        QTreeWidget *list = selection()->lvwEmpresas;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0).compare(codigo, Qt::CaseInsensitive) == 0)
                list->setCurrentItem(list->topLevelItem(i));
        ASSERT_NE(list->currentItem(), nullptr);
        ASSERT_EQ(list->currentItem()->text(0).toLower(), codigo.toLower());
    }

    // The manual chooser answered with the test's server and a database.
    ScriptedDialogHost::DialogHandler escolhe(const QString &baseDados)
    {
        // Runs later, when the program opens the chooser inside a menu trigger, so the database
        // name is captured by value. Every return must be an int, hence the cast, because a
        // lambda's return type is deduced from all of them.
        return [this, baseDados](QDialog &d) {
            auto *chooser = qobject_cast<frmEmpresaManual *>(&d);
            EXPECT_NE(chooser, nullptr) << d.windowTitle().toStdString();
            if (!chooser)
                return int(QDialog::Rejected);
            QTest::keyClicks(chooser->txtServidor, server());
            QTest::keyClicks(chooser->txtLogin, adminLogin());
            chooser->txtPassword->setText(adminPassword());
            QTest::keyClicks(chooser->txtBaseDados, baseDados);
            // The result is read only after the click, so the chooser's own handling of OK decides
            // it and not the script.
            QTest::mouseClick(chooser->cmdOK, Qt::LeftButton);
            return d.result();
        };
    }

    // Sets the folder text outright, replacing whatever the prompt offered, and needs no fixture
    // state.
    static ScriptedDialogHost::DialogHandler pasta(const QString &caminho)
    {
        return [caminho](QDialog &d) {
            auto *prompt = qobject_cast<frmCaminho *>(&d);
            EXPECT_NE(prompt, nullptr) << d.windowTitle().toStdString();
            if (!prompt)
                return int(QDialog::Rejected);
            prompt->txtCaminho->setText(caminho);
            QTest::mouseClick(prompt->cmdOK, Qt::LeftButton);
            return d.result();
        };
    }

    // Meant to be called once the trigger has returned. Zero pending answers proves that each
    // scripted dialog and message really appeared, so a prompt the program skipped fails the step
    // too.
    static void semFalhas(const ScriptedDialogHost &dialogs)
    {
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }

    QString m_second;
    QList<int> esperas;
    // Empty means do nothing during a wait. The test gives it a lambda over its own locals, so it
    // is reset once the step that needs it is over.
    std::function<void()> aoEsperar;
};

TEST_P(AppCompanyUtilitiesFlow, DeactivateReopenImportAndRefuseAnImportOverACompany)
{
    // The company's identity goes through the cluster's program database.
    const ProgramDatabaseLock programLock(isPostgres(), server(), adminLogin(), adminPassword());
    // The lock object lives until the end of the test body, covering every step; only PostgreSQL
    // requires it to have been obtained.
    if (isPostgres()) {
        ASSERT_TRUE(programLock.locked());
    }
    showSelection();
    frmSelEmpresa *w = selection();
    ASSERT_NE(w, nullptr);
    // Since the entries are hidden, the steps below fire the actions directly instead of clicking
    // through the menu.
    for (QAction *entry : {w->mnuDESACTIVAR, w->mnuIMPORTAR, w->mnuREABRIR})
        EXPECT_FALSE(entry->isVisible()) << "another product's utilities: " << entry->text().toStdString();
    EXPECT_EQ(w->mnuDESACTIVAR->text(), QStringLiteral("DESACTIVAR a Empresa Seleccionada"));
    EXPECT_EQ(w->mnuIMPORTAR->text(), QStringLiteral("IMPORTAR Dados do Servidor"));
    EXPECT_EQ(w->mnuREABRIR->text(), QStringLiteral("REABRIR a Empresa Seleccionada"));
    ASSERT_TRUE(listed(m_second));
    QStringList estados;
    // Collects the progress texts in the order they are emitted; the steps that compare them clear
    // the list first.
    QObject::connect(w->utilitarios, &UtilitariosEmpresas::estado,
                     [&estados](const QString &texto) { estados << texto; });
    const QStringList grupo{QStringLiteral("001|Grossistas O'Neil")};

    // 1. Another connection keeps the company in use: the tries go on until
    //    it closes, during the second try's wait.
    auto emUso = std::make_shared<Connection>();
    ASSERT_TRUE(emUso->open(server(), secondDatabase(), adminLogin(), adminPassword()));
    // Assigns the name to itself, so the session does real work in the database while the
    // company's data stays as it was.
    ASSERT_TRUE(emUso->execute(QStringLiteral("UPDATE ParamGeral SET NomeEmpresa = NomeEmpresa")));
    QStringList vistos;
    // Runs inside the deactivation, with the try's number already on the label. The first wait
    // records 1ª Tentativa and leaves the connection open; the second records 2ª Tentativa and
    // closes it. A third wait would add a third entry and break the comparison below.
    aoEsperar = [&] {
        vistos << w->lblStatuss->text();
        if (w->lblStatuss->text() == QStringLiteral("2ª Tentativa"))
            emUso->close();
    };
    select(m_second);
    {
        ScriptedDialogHost dialogs;
        dialogs.onDialog(test::respondeAlerta(2, QStringLiteral("Confirma a Desactivação da Empresa?"),
                                              {QStringLiteral("Não"), QStringLiteral("Sim")}));
        dialogs.expectMessage(QStringLiteral("A empresa já está Desactivada"), MessageAnswer::Ok);
        w->mnuDESACTIVAR->trigger();
        semFalhas(dialogs);
        EXPECT_EQ(dialogs.shown().at(0).icon, MessageIcon::Information);
    }
    // 2. Closed, it is deactivated and leaves the list.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("1ª Tentativa"), QStringLiteral("2ª Tentativa")}));
    EXPECT_TRUE(w->lblStatuss->text().isEmpty());
    EXPECT_FALSE(listed(m_second));
    EXPECT_TRUE(listed(code()));
    // The reopening below is triggered without selecting anything, as the company is no longer
    // listed; the session still holds its code.
    EXPECT_EQ(Session::instance().strCodigoEmpresa, m_second);
    EXPECT_FALSE(esperas.isEmpty());
    {
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        // On PostgreSQL the database still exists at this point, as step 4 has to drop it, so a
        // closed company must count as not found.
        EXPECT_FALSE(catalog.findDatabase(secondDatabase()));
    }

    // 3. Reopened, it is back with its rows.
    {
        ScriptedDialogHost dialogs;
        dialogs.onDialog(test::respondeAlerta(2, QStringLiteral("Confirma a reabertura da Empresa?"),
                                              {QStringLiteral("Não"), QStringLiteral("Sim")}));
        // Handlers are queued in the order the dialogs appear: the confirmation, then the chooser.
        dialogs.onDialog(escolhe(secondDatabase()));
        dialogs.expectMessage(QStringLiteral("Em condições normais, a empresa já está Operacional\r"),
                              MessageAnswer::Ok);
        estados.clear();
        w->mnuREABRIR->trigger();
        semFalhas(dialogs);
    }
    // The final empty text is the status being cleared once the work is done.
    EXPECT_EQ(estados, (QStringList{QStringLiteral("Passo 1/5"), QStringLiteral("Passo 2/5"),
                                    QStringLiteral("Passo 3/5"), QStringLiteral("Passo 4/5"), QString()}));
    EXPECT_TRUE(listed(m_second));
    EXPECT_EQ(secondRows(QStringLiteral("SELECT Codigo, Descricao FROM TabGrupoCli")), grupo);

    // 4. Deactivated again, it is imported from the deactivated companies'
    //    folder, its identity from master.
    aoEsperar = {};
    select(m_second);
    {
        ScriptedDialogHost dialogs;
        dialogs.onDialog(test::respondeAlerta(2));
        dialogs.expectMessage(QStringLiteral("A empresa já está Desactivada"), MessageAnswer::Ok);
        w->mnuDESACTIVAR->trigger();
        semFalhas(dialogs);
    }
    ASSERT_FALSE(listed(m_second));
    {
        // The identity kept in master has changed since.
        Connection master;
        ASSERT_TRUE(master.open(server(), ServerCatalog::programDatabaseName(server()), adminLogin(), adminPassword()));
        qint64 changed = 0;
        // The test never inserts this row, so one changed row shows the program had stored the
        // identity. T777 and outro differ from what the company's own table held, so finding them
        // after the import proves they came from here.
        ASSERT_TRUE(master.execute(QStringLiteral("UPDATE VendedoresTCN SET TCN = ?, Login = ? WHERE CodigoEmpresa = ?"),
                                   {QStringLiteral("T777"), QStringLiteral("outro"), m_second}, &changed));
        EXPECT_EQ(changed, 1);
    }
    QString desanexadas;
    {
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        desanexadas = catalog.detachedFolder();
        // A PostgreSQL server keeps a deactivated company closed; the import
        // reads its dump as another server would, with no such database.
        if (isPostgres()) {
            ASSERT_TRUE(catalog.dropCompanyDatabase(m_second)) << catalog.lastError().description().toStdString();
        }
    }
    ASSERT_FALSE(desanexadas.isEmpty());
    // Trailing separators are removed so that the later check on the stored folder proves the
    // import added one itself: a folder typed as /x/y must be kept as /x/y/.
    while (desanexadas.endsWith(u'/'))
        desanexadas.chop(1);
    {
        ScriptedDialogHost dialogs;
        dialogs.onDialog(test::respondeAlerta(2, QStringLiteral("Confirma a Importação da Empresa?"),
                                              {QStringLiteral("Não"), QStringLiteral("Sim")}));
        dialogs.onDialog(pasta(desanexadas));
        dialogs.onDialog(escolhe(secondDatabase()));
        dialogs.expectMessage(QStringLiteral("Importação efectuada"), MessageAnswer::Ok);
        estados.clear();
        w->mnuIMPORTAR->trigger();
        semFalhas(dialogs);
        EXPECT_EQ(dialogs.shown().at(0).icon, MessageIcon::Information);
    }
    // At least one copying text plus the five closing ones. The number of copying texts is left
    // open, so only the first and the last five are compared; the fatal check also keeps the start
    // index below from going negative.
    ASSERT_GE(estados.size(), 6) << estados.join(u'|').toStdString();
    EXPECT_TRUE(estados.first().startsWith(QStringLiteral("Copiando ")));
    EXPECT_EQ(estados.mid(estados.size() - 5),
              (QStringList{QStringLiteral("Efectuando Attach da ") + secondDatabase(),
                           QStringLiteral("Crianto Estatísticas"), QStringLiteral("Actualizando Estatísticas"),
                           QStringLiteral("Actualizando TCN"), QString()}));
    EXPECT_TRUE(listed(m_second));
    EXPECT_EQ(secondRows(QStringLiteral("SELECT Codigo, Descricao FROM TabGrupoCli")), grupo);
    EXPECT_EQ(secondRows(QStringLiteral("SELECT Codigo, CodigoSEDE, Servidor, Login, Password FROM TarvoComNet_Config")),
              QStringList{QStringLiteral("T777|S001|tcn.exemplo.pt|outro|0A1B2C")})
        << "the identity brought back from master";
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, UtilitariosEmpresas::kSeccaoPasta,
                                   UtilitariosEmpresas::kChavePasta),
              desanexadas + u'/')
        << "the folder kept with its final separator";

    // 5. An import over the company is refused; the program goes on.
    {
        ScriptedDialogHost dialogs;
        dialogs.onDialog(test::respondeAlerta(2));
        dialogs.onDialog(pasta(desanexadas));
        dialogs.onDialog(escolhe(secondDatabase()));
        // No text is given here because only the beginning of the message is known; it is checked
        // after the trigger.
        dialogs.expectMessage(MessageAnswer::Ok);
        w->mnuIMPORTAR->trigger();
        semFalhas(dialogs);
        // Three dialogs were answered yet one entry is expected, as shown() lists messages only.
        // The size is asserted before the entry is read.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.shown().at(0).text.startsWith(QStringLiteral("Não foi possivel reabrir a empresa\r")));
        EXPECT_EQ(dialogs.shown().at(0).icon, MessageIcon::Critical);
    }
    // Comparing with the pointer taken at the start shows that the same window survived, not that
    // a new one was opened.
    EXPECT_EQ(frmSelEmpresa::instancia(), w) << "the selection stays";
    EXPECT_TRUE(listed(m_second));
    // The refused import must leave the existing company's rows untouched.
    EXPECT_EQ(secondRows(QStringLiteral("SELECT Codigo, Descricao FROM TabGrupoCli")), grupo);
}

} // namespace

// A parameterised test runs only once it is instantiated; this supplies the engines, and
// isPostgres() tells the branches above which one is in use.
WK_DB_ENGINES(AppCompanyUtilitiesFlow);

} // namespace wk
