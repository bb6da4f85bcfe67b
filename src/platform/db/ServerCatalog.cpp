/*
 * Lists, creates and drops databases and logins on one server, and prepares tables inside a single
 * database. The server calls go through the engine that open() picks from the server text: they
 * check their arguments here, hand the work to the engine and keep its ErrorInfo in m_lastError.
 * The calls that take a Connection need no open catalogue; they work through that connection's
 * dialect and leave their errors on the connection. In both groups a false or empty answer may
 * mean "none" or "failed", and the last error tells which.
 */
#include "platform/db/ServerCatalog.h"

#include "platform/db/SqlIdentifier.h"

#include <QRegularExpression>

#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/SqlDialect.h"

namespace wk {

// The pattern in isCompanyDatabaseName() spells this prefix again, so the two must change
// together; otherwise beginCompanyCall() would refuse the names built from it.
const QString ServerCatalog::kCompanyPrefix = QStringLiteral("KelmGest");
const QString ServerCatalog::kPostgresGroupRole = QStringLiteral("kelmgest");
const QString ServerCatalog::kPostgresOwnerRole = QStringLiteral("kelmgest_dono");
const QString ServerCatalog::kPostgresSignerRole = QStringLiteral("kelmgest_assina");
const QString ServerCatalog::kPostgresExchangeRole = QStringLiteral("kelmgest_tcn");

namespace {

const QString kSource = QStringLiteral("ServerCatalog");

ErrorInfo statementFailed(const QString &text)
{
    return ErrorInfo(ErrorInfo::kProviderSyntax, text, kSource);
}

// A plain name (no table before it), through the one identifier check.
bool isPlainIdentifier(const QString &name)
{
    return SqlIdentifier::isValid(name) && !name.contains(u'.');
}

// The static calls need an open connection, whose dialect they ask.
bool checkOpen(Connection &connection)
{
    // These calls have no catalogue object to hold an error, so the refusal is put on the
    // connection, where the caller looks for it.
    if (connection.isOpen())
        return true;
    connection.setError(ErrorInfo::objectClosed());
    return false;
}

} // namespace

ServerCatalog::ServerCatalog() = default;

ServerCatalog::~ServerCatalog()
{
    close();
}

bool ServerCatalog::open(const QString &server, const QString &login, const QString &password,
                         const QString &authType, int commandTimeoutSeconds,
                         int connectionTimeoutSeconds)
{
    // The old engine goes first, so a failed open() leaves the catalogue closed and not still
    // attached to the previous server.
    close();
    m_lastError = {};
    m_address = ServerAddress::parse(server);
    std::unique_ptr<DatabaseServer> engine = DatabaseServer::forAddress(m_address);
    if (!engine)
        return fail(ErrorInfo(ErrorInfo::kProviderUnspecified,
                              QStringLiteral("the server \"%1\" does not exist or access is denied")
                                  .arg(server.trimmed()),
                              kSource));
    // A blank authentication type counts as "SQL". The login is trimmed below, but the password is
    // passed as given, since blanks in it may matter.
    const QString type = authType.trimmed().isEmpty() ? QStringLiteral("SQL") : authType.trimmed();
    if (const ErrorInfo refused = engine->openCatalogue(login.trimmed(), password, type, commandTimeoutSeconds,
                                                        connectionTimeoutSeconds))
        return fail(refused);
    // The engine is stored only once its catalogue has opened, which is why isOpen() and the
    // guards in the other calls need no more than a null test. A refused engine is destroyed with
    // the local pointer.
    m_engine = std::move(engine);
    return true;
}

void ServerCatalog::close()
{
    // Closing twice, or without ever opening, does nothing; the destructor relies on this.
    if (m_engine) {
        m_engine->closeCatalogue();
        m_engine.reset();
    }
}

bool ServerCatalog::isOpen() const
{
    return m_engine != nullptr;
}

bool ServerCatalog::fail(const ErrorInfo &error)
{
    m_lastError = error;
    return false;
}

bool ServerCatalog::failClosed()
{
    return fail(ErrorInfo(ErrorInfo::kObjectClosed, QStringLiteral("the catalogue is not open"), kSource));
}

bool ServerCatalog::done(const ErrorInfo &error)
{
    // An ErrorInfo tests true when it holds an error, so an empty one from the engine means
    // success. m_lastError is not cleared here; the callers do that at their start.
    return error ? fail(error) : true;
}

// ---- databases ------------------------------------------------------------

template <typename Item>
QList<Item> ServerCatalog::readList(ErrorInfo (DatabaseServer::*read)(QList<Item> *))
{
    m_lastError = {};
    if (!m_engine) {
        failClosed();
        return {};
    }
    QList<Item> result;
    // The member pointer lets databases() and logins() share the same guard and error handling.
    // Items read before a failure are dropped, so a caller never takes a partial list for the full
    // one.
    if (const ErrorInfo failed = (m_engine.get()->*read)(&result)) {
        fail(failed);
        return {};
    }
    return result;
}

QList<ServerCatalog::DatabaseInfo> ServerCatalog::databases()
{
    return readList(&DatabaseServer::databases);
}

QList<ServerCatalog::DatabaseInfo> ServerCatalog::companyDatabases()
{
    QList<DatabaseInfo> result;
    for (const DatabaseInfo &d : databases()) {
        if (isCompanyDatabaseName(d.name))
            result.append(d);
    }
    return result;
}

bool ServerCatalog::findDatabase(const QString &name, DatabaseInfo *info)
{
    // False is returned both when the name is absent and when the list could not be read, so
    // callers that act on absence must look at m_lastError next. On false, *info is left
    // untouched.
    const QString wanted = name.trimmed();
    for (const DatabaseInfo &d : databases()) {
        if (d.name.compare(wanted, Qt::CaseInsensitive) == 0) {
            if (info)
                *info = d;
            return true;
        }
    }
    return false;
}

QString ServerCatalog::companyDatabaseName(const QString &code)
{
    return kCompanyPrefix + code;
}

QString ServerCatalog::exchangeDatabaseName()
{
    // The override must be a letter followed by at most 62 letters, digits or underscores, 63
    // characters in all. Anything else, including an unset variable, silently gives the built-in
    // name.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,62}$"));
    const QString fromEnvironment = qEnvironmentVariable("WK_EXCHANGE_DATABASE");
    return plain.match(fromEnvironment).hasMatch() ? fromEnvironment : QStringLiteral("TarvoComNet");
}

bool ServerCatalog::isCompanyDatabaseName(const QString &name)
{
    // Exactly four letters or digits must follow the prefix: "KelmGest0001" fits, "KelmGest001"
    // does not. Case is ignored because a PostgreSQL server keeps the name folded, as
    // "kelmgest0001".
    static const QRegularExpression re(QStringLiteral("^KelmGest[A-Za-z0-9]{4}$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

// Common start of the calls that take a company code: it resets the error, needs an open engine
// and builds the full database name. The code is not trimmed, so "0001 " is refused. *name is
// filled even when the code is refused, and must be used only after true.
bool ServerCatalog::beginCompanyCall(const QString &code, QString *name)
{
    m_lastError = {};
    if (!m_engine)
        return failClosed();
    *name = companyDatabaseName(code);
    if (!isCompanyDatabaseName(*name))
        return fail(statementFailed(QStringLiteral("invalid company code \"%1\"").arg(code)));
    return true;
}

bool ServerCatalog::createCompanyDatabase(const QString &code)
{
    QString name;
    if (!beginCompanyCall(code, &name))
        return false;
    if (findDatabase(name))
        return fail(statementFailed(QStringLiteral("database \"%1\" already exists").arg(name)));
    // findDatabase() reset the error when it read the list, so an error here means the list
    // failed. Without this test a failed lookup would pass for "no such database" and the create
    // would go ahead.
    if (m_lastError)
        return false;
    return done(m_engine->createDatabase(name));
}

bool ServerCatalog::createDatabase(const QString &name)
{
    m_lastError = {};
    if (!m_engine)
        return failClosed();
    const QString wanted = name.trimmed();
    // Unlike createCompanyDatabase(), this takes any plain identifier, with no company prefix or
    // length of code required.
    if (!isPlainIdentifier(wanted))
        return fail(statementFailed(QStringLiteral("invalid database name \"%1\"").arg(wanted)));
    if (findDatabase(wanted))
        return fail(statementFailed(QStringLiteral("database \"%1\" already exists").arg(wanted)));
    if (m_lastError)
        return false;
    return done(m_engine->createDatabase(wanted));
}

// ---- logins ---------------------------------------------------------------

QList<ServerCatalog::LoginInfo> ServerCatalog::logins()
{
    return readList(&DatabaseServer::logins);
}

bool ServerCatalog::loginExists(const QString &login)
{
    const QString wanted = login.trimmed();
    for (const LoginInfo &l : logins()) {
        if (l.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool ServerCatalog::createLogin(const QString &login, const QString &password, bool administers)
{
    m_lastError = {};
    if (!m_engine)
        return failClosed();
    const QString name = login.trimmed();
    // The embedded server's rule for login names is applied whichever engine is open, so a name
    // accepted on one kind of server is accepted by this check on the other.
    if (!EmbeddedServer::isValidLoginName(name))
        return fail(statementFailed(QStringLiteral("invalid login name \"%1\"").arg(name)));
    if (password.isEmpty())
        return fail(statementFailed(QStringLiteral("a login needs a password")));
    return done(m_engine->createLogin(name, password, administers));
}

bool ServerCatalog::createLimitedLogin(const QString &login, const QString &password, const QString &database,
                                       const QList<TableRights> &rights, bool *made)
{
    // The engine always gets a valid pointer, though the caller may pass null for made. The
    // caller's flag is set to false before the checks, so each early return reports that no login
    // was made.
    bool madeHere = false;
    if (made)
        *made = false;
    m_lastError = {};
    if (!m_engine)
        return failClosed();
    const QString name = login.trimmed();
    const QString wanted = database.trimmed();
    if (!EmbeddedServer::isValidLoginName(name))
        return fail(statementFailed(QStringLiteral("invalid login name \"%1\"").arg(name)));
    if (password.isEmpty())
        return fail(statementFailed(QStringLiteral("a login needs a password")));
    if (!isPlainIdentifier(wanted))
        return fail(statementFailed(QStringLiteral("invalid database name \"%1\"").arg(wanted)));
    // A failed lookup keeps its own error; only a list that was read and lacks the name gives
    // "does not exist".
    if (!findDatabase(wanted))
        return m_lastError ? false : fail(statementFailed(QStringLiteral("database \"%1\" does not exist").arg(wanted)));
    const bool ok = done(m_engine->createLimitedLogin(name, password, wanted, rights, &madeHere));
    // Copied on failure too, so the caller learns what the engine reported as made even when the
    // call as a whole failed.
    if (made)
        *made = madeHere;
    return ok;
}

bool ServerCatalog::grantRole(const QString &login, const QString &role, bool grant, bool *keeps)
{
    bool kept = false;
    if (keeps)
        *keeps = false;
    m_lastError = {};
    if (!m_engine)
        return failClosed();
    const QString name = login.trimmed();
    if (!EmbeddedServer::isValidLoginName(name))
        return fail(statementFailed(QStringLiteral("role \"%1\" does not exist").arg(name)));
    // The role is compared exactly, with case and blanks counting. The group and owner roles are
    // refused here, so this call can neither grant nor take them away.
    if (role != kPostgresSignerRole && role != kPostgresExchangeRole)
        return fail(statementFailed(QStringLiteral("role \"%1\" is none of the program's reading roles").arg(role)));
    const bool ok = done(m_engine->grantRole(name, role, grant, &kept));
    // As with made above, the engine's answer is passed on whether or not the call succeeded.
    if (keeps)
        *keeps = kept;
    return ok;
}

bool ServerCatalog::changePassword(const QString &login, const QString &newPassword)
{
    m_lastError = {};
    if (!m_engine)
        return failClosed();
    const QString name = login.trimmed();
    if (!EmbeddedServer::isValidLoginName(name))
        return fail(statementFailed(QStringLiteral("role \"%1\" does not exist").arg(name)));
    if (newPassword.isEmpty())
        return fail(statementFailed(QStringLiteral("a login needs a password")));
    return done(m_engine->changePassword(name, newPassword));
}

bool ServerCatalog::administers()
{
    m_lastError = {};
    if (!m_engine)
        return failClosed();
    // False also comes back from a closed catalogue, but then with lastError() set.
    return m_engine->administers();
}

// ---- version --------------------------------------------------------------

QString ServerCatalog::serverVersion()
{
    m_lastError = {};
    if (!m_engine) {
        failClosed();
        return {};
    }
    QString text;
    if (const ErrorInfo failed = m_engine->serverVersion(&text))
        fail(failed);
    // "15.8 (Debian 15.8-1)" -> "15.8"
    return text.section(QLatin1Char(' '), 0, 0).trimmed();
}

// ---- undoing --------------------------------------------------------------

bool ServerCatalog::dropCompanyDatabase(const QString &code)
{
    QString name;
    if (!beginCompanyCall(code, &name))
        return false;
    // Since beginCompanyCall() accepts only the company pattern, no database with another form of
    // name can be dropped through this call. Whether the database exists is left to the engine to
    // answer.
    return done(m_engine->dropCompanyDatabase(name));
}

bool ServerCatalog::dropLogin(const QString &login)
{
    m_lastError = {};
    if (!m_engine)
        return failClosed();
    const QString name = login.trimmed();
    if (!EmbeddedServer::isValidLoginName(name))
        return fail(statementFailed(QStringLiteral("role \"%1\" does not exist").arg(name)));
    return done(m_engine->dropLogin(name));
}

// ---- one database ---------------------------------------------------------

bool ServerCatalog::tableExists(Connection &connection, const QString &table)
{
    // The open test comes first because the dialect is asked of the connection. False may also
    // mean that the lookup failed, so callers here check connection.lastError() before they treat
    // the table as missing.
    return checkOpen(connection) && connection.dialect().tableExists(connection, table.trimmed());
}

bool ServerCatalog::columnExists(Connection &connection, const QString &table, const QString &column)
{
    return checkOpen(connection)
        && connection.dialect().columnExists(connection, table.trimmed(), column.trimmed());
}

bool ServerCatalog::addColumn(Connection &connection, const QString &table, const ColumnSpec &column)
{
    // Both names are checked before they reach the dialect. The open test follows inside
    // tableExists().
    if (!isPlainIdentifier(table.trimmed()) || !isPlainIdentifier(column.name)) {
        connection.setError(statementFailed(
            QStringLiteral("invalid table or column name \"%1\".\"%2\"").arg(table.trimmed(), column.name)));
        return false;
    }
    if (!tableExists(connection, table)) {
        // An error already on the connection, such as a closed connection or a failed lookup, is
        // kept and not replaced by "does not exist".
        if (!connection.lastError())
            connection.setError(ErrorInfo(ErrorInfo::kProviderNoObject,
                                          QStringLiteral("relation \"%1\" does not exist").arg(table.trimmed()),
                                          kSource));
        return false;
    }
    if (columnExists(connection, table, column.name)) {
        connection.setError(statementFailed(QStringLiteral("column \"%1\" of relation \"%2\" already exists")
                                                .arg(column.name, table.trimmed())));
        return false;
    }
    // columnExists() also gives false when its lookup fails; the error then standing on the
    // connection stops the change.
    if (connection.lastError())
        return false;
    return connection.dialect().addColumnIfMissing(connection, table.trimmed(), column);
}

// Creates the missing tables of the list in one transaction, so either all of them are made or
// none. The order matters: securing the database and beginSchemaChange() come before the first
// table, rights follow once every table exists, and endSchemaChange() comes last before the
// commit.
bool ServerCatalog::prepareTables(Connection &connection, const QList<TableSpec> &tables, QStringList *made)
{
    if (made)
        made->clear();
    // These two failures return directly, not through the lambda below, because no transaction has
    // been started that could be rolled back.
    if (!checkOpen(connection) || !connection.beginTrans())
        return false;
    // The cause is a copy: the rollback clears lastError().
    const auto fail = [&connection, made]() {
        const ErrorInfo cause = connection.lastError();
        connection.rollbackTrans();
        connection.setError(cause);
        // The rollback undoes the tables created so far, so their names must not stay in the list.
        if (made)
            made->clear();
        return false;
    };
    const SqlDialect &dialect = connection.dialect();
    if (!dialect.secureDatabase(connection) || !dialect.beginSchemaChange(connection))
        return fail();
    for (const TableSpec &table : tables) {
        // A table that is already there is skipped by name alone, without comparing its columns.
        // Running the call again with the same list therefore creates nothing new.
        if (tableExists(connection, table.name))
            continue;
        if (connection.lastError())
            return fail();
        for (const QString &statement : dialect.createTable(table)) {
            if (!connection.execute(statement))
                return fail();
        }
        if (made)
            made->append(table.name);
    }
    // The whole list is passed, not just the tables made now, so tables that were already there
    // are covered as well.
    if (!dialect.grantUserRights(connection, tables) || !dialect.endSchemaChange(connection))
        return fail();
    // A commit that fails is rolled back too, and its error is the one the caller sees.
    return connection.commitTrans() || fail();
}

qint64 ServerCatalog::databasePages(Connection &connection)
{
    connection.clearError();
    if (!checkOpen(connection))
        return -1;
    const qint64 bytes = connection.dialect().databaseBytes(connection);
    // Rounds up to whole pages of 8192 bytes: 8192 bytes give 1, 8193 give (8193 + 8191) / 8192 =
    // 2, and 0 gives 0. A negative size stands for a failed read and becomes -1.
    return bytes < 0 ? -1 : (bytes + 8191) / 8192;
}

// ---- columns and indexes of a table ---------------------------------------

namespace {

// The table name of a catalogue call: a plain name, else the call fails
// before anything runs.
bool catalogueName(Connection &connection, const QString &table, QString *name)
{
    // Clearing first means that an error found afterwards belongs to this call.
    connection.clearError();
    *name = table.trimmed();
    if (!isPlainIdentifier(*name)) {
        connection.setError(SqlIdentifier::refused(table));
        return false;
    }
    return checkOpen(connection);
}

} // namespace

bool ServerCatalog::tableColumns(Connection &connection, const QString &table, QList<CatalogColumn> *columns)
{
    // Emptied before the checks, so a refused call does not leave the caller with columns of an
    // earlier table. The pointer must not be null.
    columns->clear();
    QString name;
    return catalogueName(connection, table, &name) && connection.dialect().tableColumns(connection, name, columns);
}

bool ServerCatalog::tableIndexes(Connection &connection, const QString &table, QList<CatalogIndex> *indexes)
{
    indexes->clear();
    QString name;
    return catalogueName(connection, table, &name) && connection.dialect().tableIndexes(connection, name, indexes);
}

} // namespace wk
