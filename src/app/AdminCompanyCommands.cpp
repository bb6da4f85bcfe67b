/*
 * Runs the commands that make a company, fill it with demo data, make logins and upgrade companies
 * on a database server. Each command parses its options, checks them, reads its passwords from
 * standard input and only then reaches the server, so a usage error found by those checks changes
 * nothing. Making a company or a company's user takes steps that no single transaction covers
 * (login, database, rows), so createCompany and createLogin undo by hand what they made when a
 * later step fails. The commands share no changing state; each works on its own catalog,
 * connection or server description.
 */
#include "app/AdminCompanyCommands.h"

#include "app/AdminInput.h"
#include "app/AdminOptions.h"
#include "app/AdminServerAccess.h"
#include "app/CompanySchema.h"
#include "app/CompanyUpgrade.h"
#include "app/DemoCompanyData.h"
#include "certify/AssinaturaErro.h"
#include "certify/ChaveAssinatura.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTextStream>

namespace wk {

namespace {

// The login belongs to the server, not to one company: createCompany makes it only when it is
// missing, and a later company on the same server finds it there with its password unchanged.
const QString kSupervisorLogin = QStringLiteral("SUPERVISOR");

// The caller decides what the counts mean: createCompany passes the size of the whole set,
// addDemoData the numbers that addTo reported.
QString demoSetText(const QString &database, const DemoCompanyData::Counts &added)
{
    // Each arg() call fills the lowest marker still open, so the calls must stay in the order of
    // %1 to %5.
    return QStringLiteral("Conjunto de demonstração acrescentado à empresa %1 (armadores: %2, navios: %3, itens: %4, "
                          "produtos: %5).")
        .arg(database)
        .arg(added.shipowners)
        .arg(added.ships)
        .arg(added.items)
        .arg(added.products);
}

// The options of add-demo-data and upgrade-companies: the server, the
// administering login and a company's code.
AdminOptions codeOptions(const QStringList &arguments)
{
    // Whether the code is required is left to the callers: addDemoData refuses a line without it,
    // while upgradeCompanies takes its absence as every company of the server.
    return AdminOptions::parse(arguments, {QStringLiteral("server"), QStringLiteral("login"), QStringLiteral("code")});
}

// What an existing company is told with --if-missing.
int reportExisting(const AdminOptions &options, const QString &adminPassword, const QString &database,
                   QTextStream &out, QTextStream &err)
{
    // An existing company counts as made only when it is whole: it has its
    // version and, at the program's version, every declared table. An older
    // one is left to upgrade-companies.
    Connection connection;
    // `order` compares the company's version with the program's: below 0 the company is older, 0
    // is the same version, above 0 it is newer.
    QString version;
    int order = 0;
    // The message template and `err` go along with the call, so a company that cannot be opened is
    // not reported a second time here.
    if (!AdminServerAccess::openWithVersion(connection, options, adminPassword, database,
                                            QStringLiteral("A empresa %1 existe mas não foi possível abri-la: %2"),
                                            &version, &order, err))
        return 1;
    // The declared tables are those of the program's own version, so only a company at that
    // version can be measured against them. An older one may rightly lack some; a newer one is
    // reported as existing without this check.
    if (order == 0) {
        QStringList missing;
        for (const TableSpec &table : CompanySchema::tables()) {
            if (!ServerCatalog::tableExists(connection, table.name))
                missing << table.name;
        }
        // Views go into the same list as tables: a company with all its tables but one view
        // missing still counts as incomplete, and the view's name appears in the message.
        for (const ViewSpec &view : CompanySchema::views()) {
            if (!connection.scalar(connection.dialect().viewExistsSql(), {view.name}).isValid())
                missing << view.name;
        }
        // All the missing names are gathered first, so one run shows everything that is absent.
        if (!missing.isEmpty()) {
            err << QStringLiteral("A empresa %1 existe mas está incompleta: faltam as tabelas %2.")
                       .arg(database, missing.join(QStringLiteral(", ")))
                << Qt::endl;
            // The exit code is 1 even with --if-missing, so that a script does not go on with a
            // half-made company.
            return 1;
        }
    }
    out << QStringLiteral("A empresa %1 já existe no servidor.").arg(database) << Qt::endl;
    // An older company still counts as existing: the hint is written to `out` and the exit code
    // stays 0.
    if (order < 0)
        out << QStringLiteral("É de uma versão anterior do aplicativo: actualize-a com --admin upgrade-companies.")
            << Qt::endl;
    return 0;
}

// A user's rows in a company: its Utilizador row and its UtilConfGeral row
// with the supervisor's warehouse and cash box, in one transaction.
bool addCompanyUser(Connection &connection, const QString &login, const QString &userCode, QString *cause)
{
    // Every failure of this function passes through here, and the cause it leaves is never blank.
    // createLogin depends on that: it ignores the returned bool and takes an empty cause as
    // success. The text is handed in before the rollback, so it describes the error that stopped
    // the work.
    auto fail = [&](const QString &text) {
        *cause = text.trimmed().isEmpty() ? QStringLiteral("erro desconhecido") : text;
        // The test is needed because this also runs when beginTrans itself failed and there is
        // nothing to roll back.
        if (connection.inTransaction())
            connection.rollbackTrans();
        return false;
    };
    // The transaction starts before the supervisor's row is read, so the read and both inserts
    // stand or fall together.
    if (!connection.beginTrans())
        return fail(connection.lastError().description());
    Recordset supervisor;
    if (!supervisor.open(connection, QStringLiteral("SELECT armazem, caixa FROM UtilConfGeral WHERE Utilizador = ?"),
                         {QString::fromLatin1(CompanySchema::kSupervisorCode)}))
        return fail(connection.lastError().description());
    // No row is a different failure from a query that did not run: there is no database error to
    // describe, so the text is written here. Going on would make a user without warehouse and cash
    // box.
    if (supervisor.isEOF())
        return fail(QStringLiteral("o supervisor (%1) não tem armazém nem caixa definidos em UtilConfGeral.")
                        .arg(QString::fromLatin1(CompanySchema::kSupervisorCode)));
    // Both values are copied out before the recordset is closed; the inserts below then have the
    // connection to themselves.
    const QString warehouse = supervisor.text(QStringLiteral("armazem"));
    const QString cashBox = supervisor.text(QStringLiteral("caixa"));
    supervisor.close();
    // The second insert runs only when the first succeeded. If either fails, the rollback in
    // `fail` removes both, so no user is left in Utilizador without its settings row.
    if (!connection.execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login, DataSys) VALUES (?, ?, ?)"),
                            {userCode, login, QDateTime::currentDateTime()})
        || !connection.execute(QStringLiteral("INSERT INTO UtilConfGeral (Utilizador, armazem, caixa) VALUES (?, ?, ?)"),
                               {userCode, warehouse, cashBox}))
        return fail(connection.lastError().description());
    // A refused commit is a failure like the others: the transaction, if still open, is rolled
    // back and the cause handed over.
    if (!connection.commitTrans())
        return fail(connection.lastError().description());
    return true;
}

} // namespace

// Works in stages, each with its own way back: the supervisor's login, the database, then the
// tables with their rows. A failure at one stage removes what the earlier stages made in this run
// and returns 1; a login that was there before is left alone.
int AdminCompanyCommands::createCompany(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                        QTextStream &err)
{
    const AdminOptions options = AdminOptions::parse(
        arguments, {QStringLiteral("server"), QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("year"),
                    QStringLiteral("login")},
        {QStringLiteral("if-missing"), QStringLiteral("demo")});
    if (options.refused(err))
        return 2;
    const QString code = options.value(QStringLiteral("code"));
    const QString name = options.value(QStringLiteral("name"));
    const QString year = options.value(QStringLiteral("year"));
    // The code is checked through the database name built from it, not by itself. The year must be
    // exactly four digits: 2024 passes, 24 and 20245 do not.
    if (options.server().isEmpty() || name.isEmpty()
        || !ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(code))
        || !QRegularExpression(QStringLiteral("^\\d{4}$")).match(year).hasMatch()) {
        err << QStringLiteral("Indique o servidor, o código da empresa (4 letras ou algarismos), o nome e o ano "
                              "(4 algarismos).")
            << Qt::endl;
        return 2;
    }

    // The two reads take their passwords from the same input, one a line, so their order is part
    // of the command's interface: swapping them would give each password to the wrong login.
    QString adminPassword;
    if (!AdminInput::readAdminPassword(options, in, adminPassword, err))
        return 2;
    // The line is read in any case, because whether SUPERVISOR exists is known only once the
    // server is open. An empty password is let through here and refused further down only if the
    // login has to be made.
    QString supervisorPassword;
    if (!AdminInput::readPassword(in, QStringLiteral("A password do utilizador %1").arg(kSupervisorLogin),
                                  supervisorPassword, err))
        return 2;

    ServerCatalog catalog;
    if (!AdminServerAccess::openCatalog(catalog, options, adminPassword, err))
        return 1;

    const QString database = ServerCatalog::companyDatabaseName(code);
    // This must come before anything is made. Past this point the database is known not to have
    // existed, which is what allows `undo` to drop it without destroying somebody's company.
    if (catalog.findDatabase(database)) {
        if (options.has(QStringLiteral("if-missing")))
            return reportExisting(options, adminPassword, database, out, err);
        err << QStringLiteral("A empresa %1 já existe no servidor.").arg(database) << Qt::endl;
        return 1;
    }
    // The supervisor's login is made first, so that a refused password leaves
    // no company behind.
    const bool supervisorExists = catalog.loginExists(kSupervisorLogin);
    // The answer was taken before the login is made and must not be asked again later:
    // dropSupervisor uses it to tell a login made by this run from one that was already on the
    // server.
    if (!supervisorExists) {
        // A usage error found late: the server has been opened but nothing has been made yet, so
        // there is nothing to undo.
        if (supervisorPassword.isEmpty()) {
            err << QStringLiteral("Indique a password do utilizador SUPERVISOR.") << Qt::endl;
            return 2;
        }
        // The last argument makes the login an administrator of the server; createLogin passes its
        // --administers flag in the same place.
        if (!catalog.createLogin(kSupervisorLogin, supervisorPassword, true)) {
            err << QStringLiteral("Não foi possível criar o utilizador SUPERVISOR: %1")
                       .arg(catalog.lastError().description())
                << Qt::endl;
            return 1;
        }
    }
    // What this command made goes again when the company cannot be made
    // whole: the supervisor made for it, the database without its tables.
    auto dropSupervisor = [&]() {
        // With a supervisor that existed before, the condition stops at its first half and
        // dropLogin is not called. A failed removal is only reported; the command returns 1 for
        // the first failure in either case.
        if (!supervisorExists && !catalog.dropLogin(kSupervisorLogin))
            err << QStringLiteral("Não foi possível remover o utilizador SUPERVISOR: %1")
                       .arg(catalog.lastError().description())
                << Qt::endl;
    };
    // When this fails there is no database of ours to remove, so only the supervisor is taken
    // back, not the full `undo`.
    if (!catalog.createCompanyDatabase(code)) {
        err << QStringLiteral("Não foi possível criar a empresa %1: %2")
                   .arg(database, catalog.lastError().description())
            << Qt::endl;
        dropSupervisor();
        return 1;
    }
    // Takes the stages back in reverse: the database first, then the login. The login is tried
    // even when the database could not be dropped.
    auto undo = [&]() {
        if (!catalog.dropCompanyDatabase(code))
            err << QStringLiteral("Não foi possível remover a empresa %1 incompleta: %2")
                       .arg(database, catalog.lastError().description())
                << Qt::endl;
        dropSupervisor();
    };
    // The demo set goes in with the starting rows, in the same transaction.
    QList<InitialRow> rows = CompanySchema::initialRows(code, name, year, CompanySchema::versionText());
    // The demo rows are appended, so they follow the company's own starting rows in the list given
    // to CompanySchema::create.
    const bool demo = options.has(QStringLiteral("demo"));
    if (demo)
        rows += DemoCompanyData::rows();
    {
        // The connection lives in its own block, so it is gone before the closing messages and the
        // signing check.
        Connection connection;
        // Opening and creating share one failure path, since by now the database exists in both
        // cases and has to go again.
        if (!AdminServerAccess::openDatabase(connection, options, adminPassword, database)
            || !CompanySchema::create(connection, rows)) {
            // The message is built before the connection is closed, while its last error is still
            // the one that stopped the creation.
            err << QStringLiteral("Não foi possível criar as tabelas da empresa %1: %2")
                       .arg(database, connection.lastError().description())
                << Qt::endl;
            // The connection must be closed before `undo`: a server such as PostgreSQL refuses to
            // drop a database that still has a session in it.
            connection.close();
            undo();
            return 1;
        }
    }

    out << QStringLiteral("Empresa %1 (%2, %3) criada no servidor %4.").arg(database, name, year, options.server())
        << Qt::endl;
    // In a new company the whole set goes in, so counting the set's own rows gives the numbers
    // added.
    if (demo)
        out << demoSetText(database, DemoCompanyData::count(DemoCompanyData::rows())) << Qt::endl;
    // Tells the administrator that the supervisor password read from the input was not used, so
    // the old one still holds.
    if (supervisorExists)
        out << QStringLiteral("O utilizador SUPERVISOR já existia; a password não foi alterada.") << Qt::endl;
    else
        out << QStringLiteral("Criado o utilizador SUPERVISOR.") << Qt::endl;
    // The company's invoices and agency entries are signed: without the
    // installation's key no document of it can be closed.
    try {
        // Called only to learn whether the key can be loaded, which it tells by throwing; nothing
        // is kept here from the call.
        ChaveAssinatura::CarregaChave();
    } catch (const AssinaturaErro &erro) {
        // Only a warning: the company is complete and stays, and the exit code is still 0. The key
        // can be put right afterwards.
        err << QStringLiteral("Aviso: os documentos da empresa %1 são assinados e a chave de assinatura não pode ser "
                              "usada. %2")
                   .arg(database, erro.error().description())
            << Qt::endl;
    }
    return 0;
}

// Adds the set only when the company's version equals the program's; older and newer companies are
// both refused with 1 before any row is written.
int AdminCompanyCommands::addDemoData(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                      QTextStream &err)
{
    const AdminOptions options = codeOptions(arguments);
    if (options.refused(err))
        return 2;
    const QString code = options.value(QStringLiteral("code"));
    // Unlike in upgradeCompanies the code is required here, so the set goes into one named company
    // at a time.
    if (options.server().isEmpty() || !ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(code))) {
        err << QStringLiteral("Indique o servidor e o código da empresa (4 letras ou algarismos).") << Qt::endl;
        return 2;
    }
    QString adminPassword;
    if (!AdminInput::readAdminPassword(options, in, adminPassword, err))
        return 2;

    // Only a company at the program's version: its tables are those the set
    // is made for. An older one is upgraded first.
    ServerCatalog catalog;
    const QString database = ServerCatalog::companyDatabaseName(code);
    Connection connection;
    QString version;
    int order = 0;
    // Fills the catalog, the connection, the version text and its order in one call; on failure it
    // has been given `err`, and only the exit code is left to set.
    if (!AdminServerAccess::openCompany(catalog, connection, options, adminPassword, database, &version, &order, err))
        return 1;
    if (order < 0) {
        err << QStringLiteral("A empresa %1 é de uma versão anterior do aplicativo: actualize-a com --admin "
                              "upgrade-companies.")
                   .arg(database)
            << Qt::endl;
        return 1;
    }
    // A newer company may have tables that this program does not know, so the set is not tried on
    // it.
    if (order > 0) {
        err << QStringLiteral("A empresa %1 foi convertida por uma versão do aplicativo superior (%2): não foi alterada.")
                   .arg(database, version)
            << Qt::endl;
        return 1;
    }

    DemoCompanyData::Counts added;
    QString cause;
    // `added` is used only for the Added outcome and `cause` only for Failed. The first two cases
    // return, so only a failure reaches the code after the switch.
    switch (DemoCompanyData::addTo(connection, &added, &cause)) {
    case DemoCompanyData::Outcome::Added:
        out << demoSetText(database, added) << Qt::endl;
        return 0;
    // Finding shipowners is no error, so the command can be repeated: a first run on an empty
    // company adds the set, a second finds its shipowners, changes nothing and also returns 0.
    case DemoCompanyData::Outcome::HasShipowners:
        out << QStringLiteral("A empresa %1 já tem clientes: o conjunto de demonstração não foi acrescentado.")
                   .arg(database)
            << Qt::endl;
        return 0;
    case DemoCompanyData::Outcome::Failed:
        break;
    }
    err << QStringLiteral("Não foi possível acrescentar o conjunto de demonstração à empresa %1: %2").arg(database, cause)
        << Qt::endl;
    return 1;
}

// Makes the server's login first and, with --company, the user's rows in that company. The rows
// are one transaction in the company's database; the login is outside it and is dropped by hand if
// they fail.
int AdminCompanyCommands::createLogin(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                      QTextStream &err)
{
    const AdminOptions options = AdminOptions::parse(arguments,
                                                     {QStringLiteral("server"), QStringLiteral("new-login"),
                                                      QStringLiteral("login"), QStringLiteral("company"),
                                                      QStringLiteral("user-code")},
                                                     {QStringLiteral("administers")});
    if (options.refused(err))
        return 2;
    const QString newLogin = options.value(QStringLiteral("new-login"));
    const QString company = options.value(QStringLiteral("company"));
    // Company and user code go together: both or neither. With a company, the code 7a is accepted,
    // while 01 is reserved, 007 is too long, and a missing code is refused.
    const QString userCode = options.value(QStringLiteral("user-code"));
    if (options.server().isEmpty() || newLogin.isEmpty()) {
        err << QStringLiteral("Indique o servidor e o utilizador a criar.") << Qt::endl;
        return 2;
    }
    // A user of a company: two characters, never the built-in "00" and "01".
    if (company.isEmpty() != userCode.isEmpty()
        || (!company.isEmpty()
            && (!ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(company))
                || !QRegularExpression(QStringLiteral("^[0-9A-Za-z]{2}$")).match(userCode).hasMatch()
                || userCode == QLatin1String("00") || userCode == QLatin1String("01")))) {
        err << QStringLiteral("Indique a empresa (4 letras ou algarismos) e o código do utilizador (2 letras ou "
                              "algarismos, nem 00 nem 01).")
            << Qt::endl;
        return 2;
    }
    QString adminPassword;
    if (!AdminInput::readAdminPassword(options, in, adminPassword, err))
        return 2;
    QString password;
    if (!AdminInput::readPassword(in, QStringLiteral("A password do utilizador %1").arg(newLogin), password, err))
        return 2;
    // Here the login is always to be made, so an empty password is refused at once, before the
    // server is opened.
    if (password.isEmpty()) {
        err << QStringLiteral("Indique a password do utilizador %1.").arg(newLogin) << Qt::endl;
        return 2;
    }

    ServerCatalog catalog;
    if (!AdminServerAccess::openCatalog(catalog, options, adminPassword, err))
        return 1;
    const QString database = ServerCatalog::companyDatabaseName(company);
    // The company is looked up before the login is made, so a mistyped code ends the command with
    // nothing to take back. Without --company the name computed above is not used.
    if (!company.isEmpty() && !AdminServerAccess::findCompany(catalog, database, err))
        return 1;
    if (!catalog.createLogin(newLogin, password, options.has(QStringLiteral("administers")))) {
        err << QStringLiteral("Não foi possível criar o utilizador %1: %2")
                   .arg(newLogin, catalog.lastError().description())
            << Qt::endl;
        return 1;
    }
    // Written before the company's part is tried. If that part fails, this line stays on `out` and
    // the removal of the login is told on `err`.
    out << QStringLiteral("Criado o utilizador %1.").arg(newLogin) << Qt::endl;
    if (company.isEmpty())
        return 0;

    // Its row in the company's users table, and its settings row with the
    // supervisor's warehouse and cash box (a user without one cannot work);
    // its access rights are registered at its first login and granted by the
    // supervisor. When this fails the login made above goes again.
    QString cause;
    {
        // The block ends the connection to the company before the login may have to be dropped
        // below.
        Connection connection;
        if (!AdminServerAccess::openDatabase(connection, options, adminPassword, database)) {
            // An empty cause means success after this block, so a failure with a blank description
            // must be given a text of its own.
            cause = connection.lastError().description();
            if (cause.trimmed().isEmpty())
                cause = QStringLiteral("erro desconhecido");
        } else {
            // The result is not looked at because `cause` already carries it: it is written only
            // on failure, and then never blank.
            addCompanyUser(connection, newLogin, userCode, &cause);
        }
    }
    if (!cause.isEmpty()) {
        err << QStringLiteral("Não foi possível acrescentar o utilizador %1 à empresa %2: %3")
                   .arg(newLogin, database, cause)
            << Qt::endl;
        // The exit code is 1 whether or not the login could be removed; the message tells the
        // administrator if one was left on the server.
        if (catalog.dropLogin(newLogin))
            err << QStringLiteral("O utilizador %1 foi removido do servidor.").arg(newLogin) << Qt::endl;
        else
            err << QStringLiteral("Não foi possível remover o utilizador %1 do servidor: %2")
                       .arg(newLogin, catalog.lastError().description())
                << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Utilizador %1 acrescentado à empresa %2 com o código %3.").arg(newLogin, database, userCode)
        << Qt::endl;
    return 0;
}

// Upgrades the companies one after the other and gathers a report for each, so one summary covers
// the whole run. A company that fails does not stop those after it.
int AdminCompanyCommands::upgradeCompanies(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                           QTextStream &err)
{
    const AdminOptions options = codeOptions(arguments);
    if (options.refused(err))
        return 2;
    const QString code = options.value(QStringLiteral("code"));
    // An empty code is valid and means every company; only a code that was given has to make a
    // proper database name.
    if (options.server().isEmpty()
        || (!code.isEmpty() && !ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(code)))) {
        err << QStringLiteral("Indique o servidor e, querendo, o código da empresa (4 letras ou algarismos).")
            << Qt::endl;
        return 2;
    }
    // The server is handed over as a description, not as an open connection. The password is read
    // straight into it below, so it must be complete before the first CompanyUpgrade call.
    CompanyUpgrade::Server server;
    server.server = options.server();
    server.login = options.login();
    server.authType = options.authType();
    if (!AdminInput::readAdminPassword(options, in, server.password, err))
        return 2;

    QList<CompanyUpgrade::Report> reports;
    QStringList databases;
    CompanyUpgrade::Report failure;
    // Without the list of companies nothing can be upgraded, so the command ends here with the
    // detail of the failure.
    if (!CompanyUpgrade::companies(server, &databases, &failure)) {
        err << failure.detail << Qt::endl;
        return 1;
    }
    // Runs for the server as a whole and before --code narrows the list, so it also happens when a
    // single company is asked for.
    CompanyUpgrade::secureServerDatabases(server, &reports);
    if (!code.isEmpty()) {
        const QString wanted = ServerCatalog::companyDatabaseName(code);
        QStringList chosen;
        for (const QString &database : databases) {
            // Case is ignored in the comparison, and the server's own spelling is the one kept:
            // `KelmGestABCD` is found when the name asked for is `KelmGestabcd`, and it is passed
            // on as the server writes it.
            if (database.compare(wanted, Qt::CaseInsensitive) == 0)
                chosen << database;
        }
        if (chosen.isEmpty()) {
            err << AdminServerAccess::missingCompanyText(wanted) << Qt::endl;
            return 1;
        }
        databases = chosen;
    }
    // Whatever the server-wide step reported counts as a failure; when it left no report the run
    // starts clean.
    bool anyFailed = !reports.isEmpty();
    for (const QString &database : databases) {
        reports.append(CompanyUpgrade::upgrade(server, database));
        // Once true the flag stays true. With three companies of which the second fails, all three
        // are tried, the summary of all goes to `err` and the exit code is 1.
        anyFailed = anyFailed || reports.constLast().outcome == CompanyUpgrade::Outcome::Failed;
    }
    (anyFailed ? err : out) << CompanyUpgrade::summary(reports) << Qt::endl;
    return anyFailed ? 1 : 0;
}

} // namespace wk
