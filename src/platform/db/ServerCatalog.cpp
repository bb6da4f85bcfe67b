#include "platform/db/ServerCatalog.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/SqlDialect.h"

namespace wk {

const QString ServerCatalog::kCompanyPrefix = QStringLiteral("KelmGest");
const QString ServerCatalog::kPostgresGroupRole = QStringLiteral("kelmgest");

namespace {

const QString kSource = QStringLiteral("ServerCatalog");

ErrorInfo statementFailed(const QString &text)
{
    return ErrorInfo(ErrorInfo::kProviderSyntax, text, kSource);
}

// PostgreSQL's utility statements (CREATE ROLE, ALTER ROLE, CREATE DATABASE)
// take no bound parameters: names are checked against a strict pattern first
// and then quoted, literals are quoted as libpq's PQescapeLiteral does.
QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool quoteLiteral(const QString &text, QString *quoted)
{
    if (text.contains(QChar(0)))
        return false;
    QString body = text;
    body.replace(QLatin1Char('\''), QLatin1String("''"));
    if (body.contains(QLatin1Char('\\'))) {
        body.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        *quoted = QLatin1String(" E'") + body + QLatin1Char('\'');
    } else {
        *quoted = QLatin1Char('\'') + body + QLatin1Char('\'');
    }
    return true;
}

bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

bool isSqlite(Connection &connection)
{
    return connection.sqlDatabase().driverName() == QLatin1String("QSQLITE");
}

// True when `sql` gives a row; false with no row or on failure.
bool hasRow(Connection &connection, const QString &sql, const QVariantList &params)
{
    connection.clearError();
    const QVariant v = connection.scalar(sql, params);
    return v.isValid() && !connection.lastError().isError();
}

// Runs a statement that takes no parameters and cannot be prepared
// (PostgreSQL prepares only queries and row changes) outside any transaction.
bool runUtility(Connection &connection, const QString &sql)
{
    QSqlQuery q(connection.sqlDatabase());
    if (q.exec(sql))
        return true;
    connection.setError(ErrorInfo::fromSqlError(q.lastError()));
    return false;
}

qint64 pagesOf(qint64 bytes)
{
    return bytes < 0 ? -1 : (bytes + 8191) / 8192;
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
    close();
    m_lastError = {};
    m_address = ServerAddress::parse(server);
    if (!m_address.isValid())
        return fail(ErrorInfo(ErrorInfo::kProviderUnspecified,
                              QStringLiteral("the server \"%1\" does not exist or access is denied")
                                  .arg(server.trimmed()),
                              kSource));
    m_server = server;
    m_login = login.trimmed();
    m_password = password;
    m_authType = authType.trimmed().isEmpty() ? QStringLiteral("SQL") : authType.trimmed();
    m_commandTimeout = commandTimeoutSeconds;
    m_connectionTimeout = connectionTimeoutSeconds;

    if (m_address.isEmbedded()) {
        const ErrorInfo refused = EmbeddedServer(m_address.folder()).authenticate(m_login, password, m_authType);
        if (refused) {
            close();
            return fail(refused);
        }
    } else {
        m_connection = std::make_unique<Connection>();
        if (!m_connection->open(server, ServerAddress::postgresDatabaseName(QStringLiteral("master")),
                                ServerAddress::postgresRoleName(m_login), password, m_authType,
                                commandTimeoutSeconds, connectionTimeoutSeconds)) {
            const ErrorInfo refused = m_connection->lastError();
            close();
            return fail(refused);
        }
    }
    m_open = true;
    return true;
}

void ServerCatalog::close()
{
    if (m_connection) {
        m_connection->close();
        m_connection.reset();
    }
    m_password.fill(QChar(0));
    m_password.clear();
    m_open = false;
}

bool ServerCatalog::isOpen() const
{
    return m_open;
}

bool ServerCatalog::fail(const ErrorInfo &error)
{
    m_lastError = error;
    return false;
}

bool ServerCatalog::failFromConnection()
{
    return fail(m_connection->lastError());
}

bool ServerCatalog::mayAdminister()
{
    return EmbeddedServer(m_address.folder()).mayAdminister(m_login, m_authType);
}

// ---- databases ------------------------------------------------------------

QList<ServerCatalog::DatabaseInfo> ServerCatalog::databases()
{
    m_lastError = {};
    if (!m_open) {
        fail(ErrorInfo(ErrorInfo::kObjectClosed, QStringLiteral("the catalogue is not open"), kSource));
        return {};
    }
    if (!m_address.isEmbedded())
        return postgresDatabases();
    QList<DatabaseInfo> result;
    for (const EmbeddedServer::Database &d : EmbeddedServer(m_address.folder()).databases())
        result.append({d.name, false, d.readOnly, d.pages});
    return result;
}

QList<ServerCatalog::DatabaseInfo> ServerCatalog::postgresDatabases()
{
    // Offline: connections not allowed. Read-only: the database's default
    // makes every transaction read-only. The size only where this login may
    // connect (pg_database_size refuses the others).
    static const QString sql = QStringLiteral(
        "SELECT d.datname, NOT d.datallowconn,"
        " COALESCE((SELECT bool_or(lower(split_part(s, '=', 2)) IN ('on', 'true', 'yes', '1'))"
        "   FROM pg_catalog.pg_db_role_setting r, unnest(r.setconfig) AS s"
        "   WHERE r.setdatabase = d.oid AND r.setrole = 0"
        "     AND split_part(s, '=', 1) = 'default_transaction_read_only'), false),"
        " CASE WHEN has_database_privilege(d.oid, 'CONNECT') THEN pg_catalog.pg_database_size(d.oid) END"
        " FROM pg_catalog.pg_database d WHERE NOT d.datistemplate ORDER BY d.datname");
    QList<DatabaseInfo> result;
    QSqlQuery q(m_connection->sqlDatabase());
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        fail(ErrorInfo::fromSqlError(q.lastError()));
        return {};
    }
    while (q.next()) {
        DatabaseInfo d;
        d.name = q.value(0).toString();
        d.offline = q.value(1).toBool();
        d.readOnly = q.value(2).toBool();
        const QVariant bytes = q.value(3);
        d.pages = bytes.isNull() ? 0 : pagesOf(bytes.toLongLong());
        result.append(d);
    }
    return result;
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

bool ServerCatalog::isCompanyDatabaseName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^KelmGest[A-Za-z0-9]{4}$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

bool ServerCatalog::createCompanyDatabase(const QString &code)
{
    m_lastError = {};
    if (!m_open)
        return fail(ErrorInfo(ErrorInfo::kObjectClosed, QStringLiteral("the catalogue is not open"), kSource));
    const QString name = companyDatabaseName(code);
    if (!isCompanyDatabaseName(name))
        return fail(statementFailed(QStringLiteral("invalid company code \"%1\"").arg(code)));
    if (findDatabase(name))
        return fail(statementFailed(QStringLiteral("database \"%1\" already exists").arg(name)));
    if (m_lastError)
        return false;

    if (m_address.isEmbedded()) {
        if (!mayAdminister())
            return fail(statementFailed(QStringLiteral("permission denied to create database")));
        const ErrorInfo failed = EmbeddedServer(m_address.folder()).createDatabase(name);
        return failed ? fail(failed) : true;
    }

    // PostgreSQL: the database belongs to the group of the program's logins
    // and its sessions act as that group, so that whatever any login creates
    // in it stays usable by the others.
    if (!ensurePostgresGroup())
        return false;
    const QString database = ServerAddress::postgresDatabaseName(name);
    const QString quotedDb = quoteIdentifier(database);
    if (!runUtility(*m_connection, QStringLiteral("CREATE DATABASE %1 OWNER %2")
                                   .arg(quotedDb, quoteIdentifier(kPostgresGroupRole))))
        return failFromConnection();

    ErrorInfo failed;
    if (!runUtility(*m_connection, QStringLiteral("ALTER DATABASE %1 SET role = '%2'")
                                   .arg(quotedDb, kPostgresGroupRole))) {
        failed = m_connection->lastError();
    } else {
        Connection company;
        if (!company.open(m_server, database, ServerAddress::postgresRoleName(m_login), m_password,
                          m_authType, m_commandTimeout, m_connectionTimeout)
            || !runUtility(company, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"))) {
            failed = company.lastError();
        }
        company.close();
    }
    if (failed) {
        // A half-made company database is worse than none.
        runUtility(*m_connection, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedDb));
        return fail(failed);
    }
    return true;
}

bool ServerCatalog::ensurePostgresGroup()
{
    const QVariantList group{kPostgresGroupRole};
    if (!hasRow(*m_connection, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), group)) {
        if (m_connection->lastError())
            return failFromConnection();
        // Another workstation may create it at the same moment.
        if (!runUtility(*m_connection, QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(quoteIdentifier(kPostgresGroupRole)))
            && !hasRow(*m_connection, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), group))
            return fail(statementFailed(QStringLiteral("cannot create the role \"%1\"").arg(kPostgresGroupRole)));
    }
    const auto isMember = [&] {
        m_connection->clearError();
        return m_connection
            ->scalar(QStringLiteral("SELECT pg_catalog.pg_has_role(current_user, ?, 'MEMBER')"), group)
            .toBool();
    };
    if (isMember())
        return true;
    if (m_connection->lastError())
        return failFromConnection();
    // The creator of a company database must belong to the group that owns it.
    if (!runUtility(*m_connection, QStringLiteral("GRANT %1 TO CURRENT_USER").arg(quoteIdentifier(kPostgresGroupRole)))) {
        const ErrorInfo refused = m_connection->lastError();
        if (!isMember()) // not granted at the same moment by another session
            return fail(refused);
    }
    return true;
}

// ---- logins ---------------------------------------------------------------

QList<ServerCatalog::LoginInfo> ServerCatalog::logins()
{
    m_lastError = {};
    QList<LoginInfo> result;
    if (!m_open) {
        fail(ErrorInfo(ErrorInfo::kObjectClosed, QStringLiteral("the catalogue is not open"), kSource));
        return result;
    }
    if (m_address.isEmbedded()) {
        for (const EmbeddedServer::Login &l : EmbeddedServer(m_address.folder()).logins())
            result.append({l.name, l.administers});
        return result;
    }
    QSqlQuery q(m_connection->sqlDatabase());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT rolname, rolsuper OR (rolcreatedb AND rolcreaterole)"
                               " FROM pg_catalog.pg_roles WHERE rolcanlogin ORDER BY rolname"))) {
        fail(ErrorInfo::fromSqlError(q.lastError()));
        return result;
    }
    while (q.next())
        result.append({q.value(0).toString(), q.value(1).toBool()});
    return result;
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
    if (!m_open)
        return fail(ErrorInfo(ErrorInfo::kObjectClosed, QStringLiteral("the catalogue is not open"), kSource));
    const QString name = login.trimmed();
    if (!EmbeddedServer::isValidLoginName(name))
        return fail(statementFailed(QStringLiteral("invalid login name \"%1\"").arg(name)));
    if (password.isEmpty())
        return fail(statementFailed(QStringLiteral("a login needs a password")));

    if (m_address.isEmbedded()) {
        if (!mayAdminister())
            return fail(statementFailed(QStringLiteral("permission denied to create role")));
        const ErrorInfo failed = EmbeddedServer(m_address.folder()).createLogin(name, password, administers);
        return failed ? fail(failed) : true;
    }

    if (!ensurePostgresGroup())
        return false;
    const QString role = ServerAddress::postgresRoleName(name);
    QString secret;
    if (!quoteLiteral(postgresVerifier(role, password), &secret) || secret.size() <= 2)
        return m_lastError ? false : fail(statementFailed(QStringLiteral("cannot encrypt the password")));
    const QString sql = QStringLiteral("CREATE ROLE %1 LOGIN %2 PASSWORD %3 IN ROLE %4")
                            .arg(quoteIdentifier(role),
                                 administers ? QStringLiteral("CREATEDB CREATEROLE")
                                             : QStringLiteral("NOCREATEDB NOCREATEROLE"),
                                 secret, quoteIdentifier(kPostgresGroupRole));
    return runUtility(*m_connection, sql) ? true : failFromConnection();
}

bool ServerCatalog::changePassword(const QString &login, const QString &newPassword)
{
    m_lastError = {};
    if (!m_open)
        return fail(ErrorInfo(ErrorInfo::kObjectClosed, QStringLiteral("the catalogue is not open"), kSource));
    const QString name = login.trimmed();
    if (!EmbeddedServer::isValidLoginName(name))
        return fail(statementFailed(QStringLiteral("role \"%1\" does not exist").arg(name)));
    if (newPassword.isEmpty())
        return fail(statementFailed(QStringLiteral("a login needs a password")));

    if (m_address.isEmbedded()) {
        const bool self = m_authType.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0
            && name.compare(m_login, Qt::CaseInsensitive) == 0;
        if (!self && !mayAdminister())
            return fail(statementFailed(QStringLiteral("permission denied to alter role")));
        const ErrorInfo failed = EmbeddedServer(m_address.folder()).changePassword(name, newPassword);
        return failed ? fail(failed) : true;
    }

    const QString role = ServerAddress::postgresRoleName(name);
    QString secret;
    if (!quoteLiteral(postgresVerifier(role, newPassword), &secret) || secret.size() <= 2)
        return m_lastError ? false : fail(statementFailed(QStringLiteral("cannot encrypt the password")));
    return runUtility(*m_connection, QStringLiteral("ALTER ROLE %1 PASSWORD %2").arg(quoteIdentifier(role), secret))
        ? true
        : failFromConnection();
}

// The password goes to the server only as a SCRAM-SHA-256 verifier made here
// by libpq (as psql's \password does), so the clear text never reaches the
// server's statement log.
QString ServerCatalog::postgresVerifier(const QString &role, const QString &password)
{
    const QVariant handle = m_connection->sqlDatabase().driver()->handle();
    // Qt names the handle's type "PGconn*" or, by its struct, "pg_conn*".
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)) {
        fail(statementFailed(QStringLiteral("no PostgreSQL connection for the password")));
        return {};
    }
    PGconn *pg = *static_cast<PGconn *const *>(handle.constData());
    QByteArray clear = password.toUtf8();
    char *verifier = PQencryptPasswordConn(pg, clear.constData(), role.toUtf8().constData(), "scram-sha-256");
    clear.fill('\0');
    if (!verifier) {
        fail(statementFailed(QString::fromUtf8(PQerrorMessage(pg)).trimmed()));
        return {};
    }
    const QString result = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    return result;
}

// ---- version --------------------------------------------------------------

QString ServerCatalog::serverVersion()
{
    m_lastError = {};
    if (!m_open) {
        fail(ErrorInfo(ErrorInfo::kObjectClosed, QStringLiteral("the catalogue is not open"), kSource));
        return {};
    }
    QString text;
    if (m_address.isEmbedded()) {
        const QString name = QStringLiteral("wk-version-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open()) {
                QSqlQuery q(QStringLiteral("SELECT sqlite_version()"), db);
                if (q.next())
                    text = q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    } else {
        m_connection->clearError();
        text = m_connection->scalar(QStringLiteral("SELECT current_setting('server_version')")).toString();
        if (m_connection->lastError())
            failFromConnection();
    }
    // "15.8 (Debian 15.8-1)" -> "15.8"
    return text.section(QLatin1Char(' '), 0, 0).trimmed();
}

// ---- undoing --------------------------------------------------------------

bool ServerCatalog::dropCompanyDatabase(const QString &code)
{
    m_lastError = {};
    if (!m_open)
        return fail(ErrorInfo(ErrorInfo::kObjectClosed, QStringLiteral("the catalogue is not open"), kSource));
    const QString name = companyDatabaseName(code);
    if (!isCompanyDatabaseName(name))
        return fail(statementFailed(QStringLiteral("invalid company code \"%1\"").arg(code)));
    if (m_address.isEmbedded()) {
        if (!mayAdminister())
            return fail(statementFailed(QStringLiteral("permission denied to drop database")));
        const ErrorInfo failed = EmbeddedServer(m_address.folder()).dropDatabase(name);
        return failed ? fail(failed) : true;
    }
    return runUtility(*m_connection, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                         .arg(quoteIdentifier(ServerAddress::postgresDatabaseName(name))))
        ? true
        : failFromConnection();
}

bool ServerCatalog::dropLogin(const QString &login)
{
    m_lastError = {};
    if (!m_open)
        return fail(ErrorInfo(ErrorInfo::kObjectClosed, QStringLiteral("the catalogue is not open"), kSource));
    const QString name = login.trimmed();
    if (!EmbeddedServer::isValidLoginName(name))
        return fail(statementFailed(QStringLiteral("role \"%1\" does not exist").arg(name)));
    if (m_address.isEmbedded()) {
        if (!mayAdminister())
            return fail(statementFailed(QStringLiteral("permission denied to drop role")));
        const ErrorInfo failed = EmbeddedServer(m_address.folder()).dropLogin(name);
        return failed ? fail(failed) : true;
    }
    return runUtility(*m_connection,
                      QStringLiteral("DROP ROLE %1").arg(quoteIdentifier(ServerAddress::postgresRoleName(name))))
        ? true
        : failFromConnection();
}

// ---- one database ---------------------------------------------------------

bool ServerCatalog::tableExists(Connection &connection, const QString &table)
{
    if (isSqlite(connection))
        return hasRow(connection,
                      QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view')"
                                     " AND name = ? COLLATE NOCASE"),
                      {table.trimmed()});
    return hasRow(connection,
                  QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c"
                                 " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                 " WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f')"
                                 " AND n.nspname = ANY (current_schemas(false))"
                                 " AND lower(c.relname) = lower(?)"),
                  {table.trimmed()});
}

bool ServerCatalog::columnExists(Connection &connection, const QString &table, const QString &column)
{
    if (isSqlite(connection))
        return hasRow(connection,
                      QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                      {table.trimmed(), column.trimmed()});
    return hasRow(connection,
                  QStringLiteral("SELECT 1 FROM pg_catalog.pg_attribute a"
                                 " JOIN pg_catalog.pg_class c ON c.oid = a.attrelid"
                                 " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                 " WHERE a.attnum > 0 AND NOT a.attisdropped"
                                 " AND n.nspname = ANY (current_schemas(false))"
                                 " AND lower(c.relname) = lower(?) AND lower(a.attname) = lower(?)"),
                  {table.trimmed(), column.trimmed()});
}

bool ServerCatalog::addColumn(Connection &connection, const QString &table, const ColumnSpec &column)
{
    if (!isIdentifier(table.trimmed()) || !isIdentifier(column.name)) {
        connection.setError(statementFailed(
            QStringLiteral("invalid table or column name \"%1\".\"%2\"").arg(table.trimmed(), column.name)));
        return false;
    }
    if (!tableExists(connection, table)) {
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
    if (connection.lastError())
        return false;
    return connection.dialect().addColumnIfMissing(connection, table.trimmed(), column);
}

qint64 ServerCatalog::databasePages(Connection &connection)
{
    connection.clearError();
    qint64 bytes = -1;
    if (isSqlite(connection)) {
        const QVariant count = connection.scalar(QStringLiteral("PRAGMA page_count"));
        const QVariant size = connection.scalar(QStringLiteral("PRAGMA page_size"));
        if (count.isValid() && size.isValid() && !connection.lastError())
            bytes = count.toLongLong() * size.toLongLong();
    } else {
        const QVariant size = connection.scalar(QStringLiteral("SELECT pg_catalog.pg_database_size(current_database())"));
        if (size.isValid() && !connection.lastError())
            bytes = size.toLongLong();
    }
    return pagesOf(bytes);
}

} // namespace wk
