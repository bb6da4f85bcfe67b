/*
 * Brings a company database up to the running program inside one transaction: the stored version
 * is read and compared, absent schema objects are created, tables without rows are filled, pending
 * steps run, and the new version text is written just before the commit. The helpers in the
 * unnamed namespace answer with a bool and a cause text, and upgrade() turns the first false into
 * a rollback and a Failed report. The Server overload opens its own connection for that work,
 * companies() and secureServerDatabases() deal with a whole server, and summary() turns the
 * collected reports into text.
 */
#include "app/CompanyUpgrade.h"

#include "app/CompanySchema.h"
#include "app/CompanyUpgradeSteps.h"
#include "common/Clock.h"
#include "data/MasterTables.h"
#include "exchange/ExchangeDatabaseTables.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

#include <QSet>

namespace wk {

namespace {

// Has to be called before anything clears or replaces the connection's error. A blank description
// gives a fixed text, so a message built with it never ends at its colon.
QString causeOf(const Connection &connection)
{
    const QString text = connection.lastError().description().trimmed();
    return text.isEmpty() ? QStringLiteral("erro desconhecido") : text;
}

// The declared tables, columns and indexes the database lacks, each one
// made named in *added ("tabela X", "campo T.C", "índice I").
bool addMissing(Connection &connection, const QList<TableSpec> &tables, QString *cause, QStringList *added)
{
    const SqlDialect &dialect = connection.dialect();
    for (const TableSpec &table : tables) {
        if (!ServerCatalog::tableExists(connection, table.name)) {
            // False from tableExists() covers both an absent table and a failed lookup, and only
            // the connection's error tells them apart. Without this test a failed lookup would
            // lead to creating a table that may exist.
            if (connection.lastError()) {
                *cause = causeOf(connection);
                return false;
            }
            // A table can take several statements. The continue after them skips the column and
            // index checks, so what createTable() returns has to cover those too.
            for (const QString &statement : dialect.createTable(table)) {
                if (!connection.execute(statement)) {
                    *cause = QStringLiteral("Tabela %1: %2").arg(table.name, causeOf(connection));
                    return false;
                }
            }
            *added << QStringLiteral("tabela %1").arg(table.name);
            continue;
        }
        // Only what is missing is changed, so that tables another
        // workstation is using are locked only when they must change.
        for (const ColumnSpec &column : table.columns) {
            if (ServerCatalog::columnExists(connection, table.name, column.name))
                continue;
            if (connection.lastError() || !dialect.addColumnIfMissing(connection, table.name, column)) {
                *cause = QStringLiteral("Campo %1.%2: %3").arg(table.name, column.name, causeOf(connection));
                return false;
            }
            *added << QStringLiteral("campo %1.%2").arg(table.name, column.name);
        }
        for (const IndexSpec &index : table.indexes) {
            // An invalid scalar means either no such index or a failed query. With the error
            // cleared first, the lastError() test below speaks of this query alone and not of an
            // earlier one.
            connection.clearError();
            const QString name = SqlDialect::indexName(table, index);
            const QVariant found = connection.scalar(dialect.indexExistsSql(), {name});
            if (found.isValid())
                continue;
            if (connection.lastError() || !connection.execute(SqlDialect::createIndex(table, index))) {
                *cause = QStringLiteral("Índice %1: %2").arg(name, causeOf(connection));
                return false;
            }
            *added << QStringLiteral("índice %1").arg(name);
        }
    }
    return true;
}

// The declared views the database lacks, each named in *added; one it has
// is left as it is.
bool addMissingViews(Connection &connection, const QList<ViewSpec> &views, QString *cause, QStringList *added)
{
    const SqlDialect &dialect = connection.dialect();
    for (const ViewSpec &view : views) {
        connection.clearError();
        if (connection.scalar(dialect.viewExistsSql(), {view.name}).isValid())
            continue;
        if (connection.lastError() || !connection.execute(dialect.createView(view))) {
            *cause = QStringLiteral("Vista %1: %2").arg(view.name, causeOf(connection));
            return false;
        }
        *added << QStringLiteral("vista %1").arg(view.name);
    }
    return true;
}

// The starting rows, only into declared tables that have no row at all;
// with `only`, only into those tables (names in lower case).
bool addStartingRows(Connection &connection, const QList<TableSpec> &tables, const QString &versionText,
                     QString *cause, const QSet<QString> *only = nullptr)
{
    // The company's own name and year, when its parameters have a row.
    QString name;
    // Fallback for a ParamGeral without a row or with a blank Ano; without a row the name stays
    // empty as well.
    QString year = QString::number(Clock::today().year());
    {
        Recordset parameters;
        if (!parameters.open(connection, QStringLiteral("SELECT NomeEmpresa, Ano FROM ParamGeral"))) {
            *cause = QStringLiteral("ParamGeral: %1").arg(causeOf(connection));
            return false;
        }
        if (!parameters.isEOF()) {
            name = parameters.text(QStringLiteral("NomeEmpresa"));
            if (!parameters.text(QStringLiteral("Ano")).trimmed().isEmpty())
                year = parameters.text(QStringLiteral("Ano")).trimmed();
        }
    }
    const QString code = connection.databaseName().mid(ServerCatalog::kCompanyPrefix.size());
    QList<InitialRow> rows = CompanySchema::initialRows(code, name, year, versionText);
    if (only)
        rows.removeIf([only](const InitialRow &row) { return !only->contains(row.table.toLower()); });

    // Which tables are empty, and which rows a key decides, is settled
    // before any starting row goes in.
    QSet<QString> empty;
    // Runs parallel to rows: keyed.at(i) belongs to rows.at(i), which is why a row without a key
    // also appends an entry. Filtering or reordering rows after this point would break the match.
    QList<bool> keyed;
    for (const InitialRow &row : rows) {
        if (row.whenMissingFrom.isEmpty()) {
            keyed << false;
            continue;
        }
        const std::optional<bool> missing = CompanySchema::keyedRowMissing(connection, row);
        if (!missing) {
            *cause = QStringLiteral("Tabela %1: %2").arg(row.whenMissingFrom, causeOf(connection));
            return false;
        }
        keyed << *missing;
    }
    for (const InitialRow &row : rows) {
        if (!row.whenMissingFrom.isEmpty())
            continue;
        const QString key = row.table.toLower();
        if (empty.contains(key))
            continue;
        const QVariant count = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(row.table));
        if (!count.isValid()) {
            *cause = QStringLiteral("Tabela %1: %2").arg(row.table, causeOf(connection));
            return false;
        }
        if (count.toLongLong() == 0)
            empty.insert(key);
    }
    // Inserting changes the answers settled above: with three starting rows for an empty table, a
    // count taken before each insert would find 0 and then 1, and only the first row would go in.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const InitialRow &row = rows.at(i);
        // A row without a key goes by its table being empty; a keyed row goes by the answer stored
        // for it, whatever the row count of its table.
        if (row.whenMissingFrom.isEmpty() ? !empty.contains(row.table.toLower()) : !keyed.at(i))
            continue;
        if (!CompanySchema::insertRow(connection, tables, row)) {
            *cause = QStringLiteral("Registo inicial de %1: %2").arg(row.table, causeOf(connection));
            return false;
        }
    }
    return true;
}

QString serverLabel(const CompanyUpgrade::Report &report)
{
    return report.database.isEmpty() ? report.server
                                     : QStringLiteral("%1 (servidor %2)").arg(report.database, report.server);
}

} // namespace

CompanyUpgrade::Report CompanyUpgrade::upgrade(Connection &connection)
{
    Report report;
    report.server = connection.server();
    report.database = connection.databaseName();
    const QString program = ProgramInfo::versionText();

    // The rollback is conditional because failures before beginTrans() also end here. The cause
    // arrives as finished text, so an error raised by the rollback cannot replace the one being
    // reported.
    auto failed = [&](const QString &cause) {
        if (connection.inTransaction())
            connection.rollbackTrans();
        report.outcome = Outcome::Failed;
        report.detail = cause;
        return report;
    };
    // Ends with nothing kept from the transaction. It is called only after beginTrans() has
    // succeeded, so it rolls back without asking whether one is open.
    auto leave = [&](Outcome outcome, const QString &detail) {
        connection.rollbackTrans();
        report.outcome = outcome;
        report.detail = detail;
        return report;
    };

    // Another workstation's locks are not waited on.
    if (!connection.execute(connection.dialect().lockTimeoutSql(kLockTimeoutMilliseconds)))
        return failed(causeOf(connection));
    if (!connection.beginTrans()) {
        // Only another workstation's lock makes a company busy; a database
        // whose catalogue cannot be read either (a damaged or foreign file)
        // is no company database.
        const ErrorInfo refused = connection.lastError();
        if (refused.number() == ErrorInfo::kProviderTimeout)
            return failed(QStringLiteral("A empresa está em uso: %1").arg(causeOf(connection)));
        // A plain catalogue read is tried with the error cleared; its result is ignored and only
        // whether it raises an error counts. The first error was copied into refused because its
        // text is gone from the connection by now.
        connection.clearError();
        ServerCatalog::tableExists(connection, QStringLiteral("Actualiza"));
        const QString cause = refused.description().trimmed().isEmpty() ? QStringLiteral("erro desconhecido")
                                                                         : refused.description().trimmed();
        if (connection.lastError())
            return failed(QStringLiteral("Não é uma base de dados de empresa: %1").arg(cause));
        return failed(cause);
    }

    QString version;
    if (!storedVersion(connection, &version))
        return failed(causeOf(connection));
    // An absent Actualiza and one without a version text both arrive here as an empty string, and
    // both end before any change is made.
    if (version.isEmpty())
        return leave(Outcome::NoVersion, QStringLiteral("sem versão legível em Actualiza"));
    // Text order matches version order because the parts have a fixed width: 1.0.3 is
    // "000100000003" and sorts before 1.0.12, "000100000012", whereas a plain "1.0.12" would sort
    // before "1.0.3".
    const int order = version.compare(program, Qt::CaseSensitive);
    if (order > 0)
        return leave(Outcome::Newer,
                     QStringLiteral("convertida por uma versão do aplicativo superior (%1)").arg(version));

    const QList<TableSpec> tables = CompanySchema::tables();
    const SqlDialect &dialect = connection.dialect();
    QString cause;
    QStringList added;
    // The company in the program's form of rights (whatever form it had),
    // and what changes its schema done as the schema's owner.
    if (!dialect.secureDatabase(connection) || !dialect.beginSchemaChange(connection))
        return failed(QStringLiteral("Direitos da empresa: %1").arg(causeOf(connection)));
    // Tables come first because a view may select from a table or column that was just created.
    // The || stops at the first failure, so cause holds the text of that one.
    if (!addMissing(connection, tables, &cause, &added)
        || !addMissingViews(connection, CompanySchema::views(), &cause, &added))
        return failed(cause);
    if (!dialect.grantUserRights(connection, tables))
        return failed(QStringLiteral("Direitos da empresa: %1").arg(causeOf(connection)));
    if (order == 0) {
        // At the program's version: what it lacks goes back, with the
        // starting rows of the tables put back.
        if (added.isEmpty())
            return leave(Outcome::Current, {});
        // Finds the tables created whole by the exact text addMissing() put in added, so the
        // "tabela %1" pattern must stay the same in both places. A table that only regained a
        // column or an index is not in the set and gets no starting rows, even when it is empty.
        QSet<QString> remade;
        for (const TableSpec &table : tables) {
            if (added.contains(QStringLiteral("tabela %1").arg(table.name)))
                remade.insert(table.name.toLower());
        }
        if (!addStartingRows(connection, tables, program, &cause, &remade))
            return failed(cause);
        if (!dialect.endSchemaChange(connection) || !connection.commitTrans())
            return failed(causeOf(connection));
        report.outcome = Outcome::Completed;
        report.detail = QStringLiteral("repostos %1").arg(added.join(QStringLiteral(", ")));
        return report;
    }
    if (!addStartingRows(connection, tables, program, &cause))
        return failed(cause);
    for (const CompanyUpgradeStep &step : CompanyUpgradeSteps::steps()) {
        // A step runs when its version is above the company's and not above the program's. For a
        // company at 1.0.3 and a program at 1.0.15, step 1 (1.0.3) is passed over, steps 2
        // (1.0.12) and 3 (1.0.15) run, and step 4 (1.0.23) is passed over.
        if (step.version.compare(version, Qt::CaseSensitive) <= 0 || step.version.compare(program, Qt::CaseSensitive) > 0)
            continue;
        connection.clearError();
        // A step without a function fails the upgrade instead of being passed over, and calling an
        // empty std::function would throw.
        if (!step.run || !step.run(connection))
            return failed(QStringLiteral("Passo %1 (%2): %3").arg(step.number).arg(step.description, causeOf(connection)));
    }
    // There is no WHERE, so each row of Actualiza gets the version. It is written after the steps
    // and in their transaction: a company whose step failed keeps its old version, and the next
    // run takes up the same steps again.
    if (!connection.execute(QStringLiteral("UPDATE Actualiza SET Versao = ?"), {program})
        || !dialect.endSchemaChange(connection))
        return failed(causeOf(connection));
    if (!connection.commitTrans())
        return failed(causeOf(connection));
    report.outcome = Outcome::Upgraded;
    return report;
}

bool CompanyUpgrade::storedVersion(Connection &connection, QString *version)
{
    version->clear();
    connection.clearError();
    if (!ServerCatalog::tableExists(connection, QStringLiteral("Actualiza")))
        return !connection.lastError();
    const QVariant stored = connection.scalar(QStringLiteral("SELECT Versao FROM Actualiza"));
    // An invalid result without an error still counts as read; toString() then gives the empty
    // text that stands for no version.
    if (!stored.isValid() && connection.lastError())
        return false;
    *version = stored.toString();
    return true;
}

CompanyUpgrade::Report CompanyUpgrade::upgrade(const Server &server, const QString &database)
{
    Connection connection;
    if (!connection.open(server.server, database, server.login, server.password, server.authType,
                         Connection::kDefaultCommandTimeout, 15)) {
        Report report;
        report.server = server.server;
        report.database = database;
        report.outcome = Outcome::Failed;
        report.detail = connection.lastError().number() == ErrorInfo::kNotADatabase
            ? QStringLiteral("Não é uma base de dados de empresa: %1").arg(causeOf(connection))
            : causeOf(connection);
        return report;
    }
    // The connection is local, so no caller is left with the short lock time-out. The names are
    // then overwritten so that the report carries the server and database as the caller spelled
    // them.
    Report report = upgrade(connection);
    report.server = server.server;
    report.database = database;
    return report;
}

bool CompanyUpgrade::companies(const Server &server, QStringList *databases, Report *failure)
{
    ServerCatalog catalog;
    QList<ServerCatalog::DatabaseInfo> found;
    // A failed open leaves found empty. The test below catches that as well as an error while
    // listing, so an empty list is not mistaken for a server without companies.
    if (catalog.open(server.server, server.login, server.password, server.authType, 15, 15))
        found = catalog.companyDatabases();
    if (!catalog.isOpen() || catalog.lastError()) {
        if (failure) {
            failure->server = server.server;
            failure->database.clear();
            failure->outcome = Outcome::Failed;
            failure->detail = QStringLiteral("Não foi possível ler as empresas do servidor: %1")
                                  .arg(catalog.lastError().description());
        }
        return false;
    }
    databases->clear();
    for (const ServerCatalog::DatabaseInfo &info : found)
        databases->append(info.name);
    return true;
}

void CompanyUpgrade::secureServerDatabases(const Server &server, QList<Report> *reports)
{
    const QList<std::pair<QString, QList<TableSpec>>> databases{
        {ServerCatalog::programDatabaseName(server.server), {MasterTables::vendedoresTCN()}},
        {ServerCatalog::exchangeDatabaseName(), ExchangeDatabaseTables::tables()},
    };
    ServerCatalog catalog;
    if (!catalog.open(server.server, server.login, server.password, server.authType, 15, 15))
        return; // companies() reports a server that cannot be read
    for (const auto &[database, tables] : databases) {
        if (!catalog.findDatabase(database))
            continue;
        Connection connection;
        // Opening and preparing form one condition: success moves on without a report, and a
        // failure of either falls through to the one below, with the cause read from this
        // connection.
        if (connection.open(server.server, database, server.login, server.password, server.authType,
                            Connection::kDefaultCommandTimeout, 15)
            && ServerCatalog::prepareTables(connection, tables))
            continue;
        Report report;
        report.server = server.server;
        report.database = database;
        report.outcome = Outcome::Failed;
        report.detail = QStringLiteral("Direitos da base de dados: %1").arg(causeOf(connection));
        reports->append(report);
    }
}

QString CompanyUpgrade::summary(const QList<Report> &reports)
{
    QList<const Report *> upgraded, current, completed, failedOnes, untouched, skipped;
    for (const Report &report : reports) {
        // Newer and NoVersion share a group because both leave the company as it was. There is no
        // default, so a new outcome needs a case here or its reports drop out of the summary.
        switch (report.outcome) {
        case Outcome::Upgraded: upgraded << &report; break;
        case Outcome::Current: current << &report; break;
        case Outcome::Completed: completed << &report; break;
        case Outcome::Failed: failedOnes << &report; break;
        case Outcome::Newer:
        case Outcome::NoVersion: untouched << &report; break;
        case Outcome::ServerSkipped: skipped << &report; break;
        }
    }
    QStringList lines;
    lines << QStringLiteral("Actualização das Empresas para a versão %1.%2.%3:")
                 .arg(ProgramInfo::major())
                 .arg(ProgramInfo::minor())
                 .arg(ProgramInfo::revision());
    // The upgraded, current and failed counts are shown even at zero; the other groups appear only
    // when they hold a report.
    lines << QStringLiteral("Empresas actualizadas: %1").arg(upgraded.size());
    lines << QStringLiteral("Empresas já actualizadas: %1").arg(current.size());
    if (!completed.isEmpty()) {
        lines << QStringLiteral("Empresas completadas: %1").arg(completed.size());
        for (const Report *report : completed)
            lines << QStringLiteral("   %1: %2").arg(serverLabel(*report), report->detail);
    }
    lines << QStringLiteral("Empresas com falha: %1").arg(failedOnes.size());
    for (const Report *report : failedOnes)
        lines << QStringLiteral("   %1: %2").arg(serverLabel(*report), report->detail);
    if (!untouched.isEmpty()) {
        lines << QStringLiteral("Empresas não alteradas: %1").arg(untouched.size());
        for (const Report *report : untouched)
            lines << QStringLiteral("   %1: %2").arg(serverLabel(*report), report->detail);
    }
    if (!skipped.isEmpty()) {
        lines << QStringLiteral("Servidores não usados: %1").arg(skipped.size());
        for (const Report *report : skipped)
            lines << QStringLiteral("   %1: %2").arg(serverLabel(*report), report->detail);
    }
    return lines.join(u'\n');
}

} // namespace wk
