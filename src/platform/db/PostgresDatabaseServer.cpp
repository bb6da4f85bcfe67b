#include "platform/db/PostgresDatabaseServer.h"

#include <libpq-fe.h>

#include <chrono>
#include <thread>

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>

#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/PostgresDialect.h"
#include "platform/db/ServerCatalog.h"

namespace wk {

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

// True when `sql` gives a row; false with no row or on failure.
bool hasRow(Connection &connection, const QString &sql, const QVariantList &params)
{
    connection.clearError();
    const QVariant v = connection.scalar(sql, params);
    return v.isValid() && !connection.lastError().isError();
}

// Runs a statement that takes no parameters and cannot be prepared
// (PostgreSQL prepares only queries and row changes) outside any transaction.
ErrorInfo runUtility(Connection &connection, const QString &sql)
{
    QSqlQuery q(connection.sqlDatabase());
    if (q.exec(sql))
        return {};
    const ErrorInfo failed = connection.dialect().errorFrom(q.lastError());
    connection.setError(failed);
    return failed;
}

qint64 pagesOf(qint64 bytes)
{
    return bytes < 0 ? -1 : (bytes + 8191) / 8192;
}

} // namespace

PostgresDatabaseServer::PostgresDatabaseServer(const ServerAddress &address)
    : DatabaseServer(address)
{
}

PostgresDatabaseServer::~PostgresDatabaseServer()
{
    closeCatalogue();
}

ErrorInfo PostgresDatabaseServer::connectionTarget(const QString &database, const QString &login,
                                                   const QString &password, bool windows,
                                                   int connectionTimeoutSeconds, ConnectionTarget *target) const
{
    // "WIN": peer authentication of the operating-system account over the
    // local socket, no password. Database and login names are folded to
    // lower case, as PostgreSQL folds an unquoted name, so that both
    // compare without regard to case.
    target->dialect = std::make_unique<PostgresDialect>();
    target->databaseName = database.toLower();
    target->host = windows ? ServerAddress::postgresSocketFolder() : address().host();
    target->port = address().port();
    target->user = windows ? EmbeddedServer::osAccount() : login.toLower();
    target->password = windows ? QString() : password;
    if (connectionTimeoutSeconds > 0)
        target->options = QStringLiteral("connect_timeout=%1").arg(connectionTimeoutSeconds);
    target->login = windows ? EmbeddedServer::osAccount() : login;
    return {};
}

ErrorInfo PostgresDatabaseServer::setUpIfMissing()
{
    return {}; // a PostgreSQL server is installed and run by its own administrator
}

ErrorInfo PostgresDatabaseServer::openCatalogue(const QString &login, const QString &password,
                                                const QString &authType, int commandTimeoutSeconds,
                                                int connectionTimeoutSeconds)
{
    closeCatalogue();
    m_connection = std::make_unique<Connection>();
    if (!m_connection->open(address().text(), ServerAddress::postgresDatabaseName(QStringLiteral("master")),
                            ServerAddress::postgresRoleName(login), password, authType, commandTimeoutSeconds,
                            connectionTimeoutSeconds)) {
        const ErrorInfo refused = m_connection->lastError();
        closeCatalogue();
        return refused;
    }
    m_login = login;
    m_password = password;
    m_authType = authType;
    m_commandTimeout = commandTimeoutSeconds;
    m_connectionTimeout = connectionTimeoutSeconds;
    return {};
}

void PostgresDatabaseServer::closeCatalogue()
{
    if (m_connection) {
        m_connection->close();
        m_connection.reset();
    }
    m_password.fill(QChar(0));
    m_password.clear();
}

ErrorInfo PostgresDatabaseServer::databases(QList<DatabaseInfo> *result)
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
        " FROM pg_catalog.pg_database d WHERE NOT d.datistemplate"
        " AND (d.datallowconn OR pg_catalog.shobj_description(d.oid, 'pg_database') IS DISTINCT FROM ?)"
        " ORDER BY d.datname");
    result->clear();
    // A database taken off by detachDatabase is not the server's any more.
    QSqlQuery q(m_connection->sqlDatabase());
    q.setForwardOnly(true);
    q.prepare(sql);
    q.addBindValue(kDetachedComment);
    if (!q.exec())
        return m_connection->dialect().errorFrom(q.lastError());
    while (q.next()) {
        DatabaseInfo d;
        d.name = q.value(0).toString();
        d.offline = q.value(1).toBool();
        d.readOnly = q.value(2).toBool();
        const QVariant bytes = q.value(3);
        d.pages = bytes.isNull() ? 0 : pagesOf(bytes.toLongLong());
        result->append(d);
    }
    return {};
}

ErrorInfo PostgresDatabaseServer::createDatabase(const QString &name)
{
    // The database (a company's, or another product's beside it) and
    // everything in it belong to the owner's role; the company logins get
    // row rights on what is made in it (SqlDialect::secureDatabase).
    if (const ErrorInfo failed = ensureRoles())
        return failed;
    // The server's program database comes with its first database.
    if (ServerAddress::postgresDatabaseName(name) != programDatabaseName()) {
        if (const ErrorInfo failed = ensureProgramDatabase())
            return failed;
    }
    const QString database = ServerAddress::postgresDatabaseName(name);
    const QString quotedDb = quoteIdentifier(database);
    if (const ErrorInfo failed = runUtility(*m_connection, QStringLiteral("CREATE DATABASE %1 OWNER %2")
                                                              .arg(quotedDb, quoteIdentifier(ServerCatalog::kPostgresOwnerRole))))
        return failed;

    ErrorInfo failed;
    {
        Connection company;
        if (!company.open(address().text(), database, ServerAddress::postgresRoleName(m_login), m_password,
                          m_authType, m_commandTimeout, m_connectionTimeout))
            failed = company.lastError();
        else if (!company.dialect().secureDatabase(company) || !company.dialect().beginSchemaChange(company))
            failed = company.lastError();
        else
            failed = runUtility(company, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        company.close();
    }
    if (failed) {
        // A half-made database is worse than none.
        dropDatabaseForced(database);
        return failed;
    }
    return {};
}

ErrorInfo PostgresDatabaseServer::ensureRoles()
{
    if (const ErrorInfo failed = ensureRole(ServerCatalog::kPostgresGroupRole))
        return failed;
    return ensureRole(ServerCatalog::kPostgresOwnerRole);
}

ErrorInfo PostgresDatabaseServer::ensureRoleExists(const QString &role)
{
    const QVariantList named{role};
    const QString roleExists = QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?");
    if (hasRow(*m_connection, roleExists, named))
        return {};
    if (m_connection->lastError())
        return m_connection->lastError();
    // Another workstation may create it at the same moment.
    if (const ErrorInfo failed =
            runUtility(*m_connection, QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(quoteIdentifier(role)))) {
        if (!hasRow(*m_connection, roleExists, named))
            return failed;
    }
    return {};
}

ErrorInfo PostgresDatabaseServer::ensureRole(const QString &role)
{
    const QVariantList group{role};
    if (const ErrorInfo failed = ensureRoleExists(role))
        return failed;
    const auto isMember = [&] {
        m_connection->clearError();
        return m_connection
            ->scalar(QStringLiteral("SELECT pg_catalog.pg_has_role(current_user, ?, 'MEMBER')"), group)
            .toBool();
    };
    if (isMember())
        return {};
    if (m_connection->lastError())
        return m_connection->lastError();
    // The administering login that makes a database belongs to the roles
    // that own and use it.
    if (const ErrorInfo refused =
            runUtility(*m_connection, QStringLiteral("GRANT %1 TO CURRENT_USER").arg(quoteIdentifier(role)))) {
        if (!isMember()) // not granted at the same moment by another session
            return refused;
    }
    return {};
}

ErrorInfo PostgresDatabaseServer::logins(QList<LoginInfo> *result)
{
    result->clear();
    QSqlQuery q(m_connection->sqlDatabase());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT rolname, rolsuper OR (rolcreatedb AND rolcreaterole)"
                               " FROM pg_catalog.pg_roles WHERE rolcanlogin ORDER BY rolname")))
        return m_connection->dialect().errorFrom(q.lastError());
    while (q.next())
        result->append({q.value(0).toString(), q.value(1).toBool()});
    return {};
}

ErrorInfo PostgresDatabaseServer::createLogin(const QString &login, const QString &password, bool administers)
{
    if (const ErrorInfo failed = ensureRoles())
        return failed;
    const QString role = ServerAddress::postgresRoleName(login);
    QString secret;
    if (const ErrorInfo failed = quotedVerifier(role, password, &secret))
        return failed;
    // A company login holds the group's row rights; a login that
    // administers the server belongs to the owner's role as well.
    QString roles = quoteIdentifier(ServerCatalog::kPostgresGroupRole);
    if (administers)
        roles += QStringLiteral(", ") + quoteIdentifier(ServerCatalog::kPostgresOwnerRole);
    const QString sql = QStringLiteral("CREATE ROLE %1 LOGIN %2 PASSWORD %3 IN ROLE %4")
                            .arg(quoteIdentifier(role),
                                 administers ? QStringLiteral("CREATEDB CREATEROLE")
                                             : QStringLiteral("NOCREATEDB NOCREATEROLE"),
                                 secret, roles);
    return runUtility(*m_connection, sql);
}

ErrorInfo PostgresDatabaseServer::dropLogin(const QString &login)
{
    return runUtility(*m_connection,
                      QStringLiteral("DROP ROLE %1").arg(quoteIdentifier(ServerAddress::postgresRoleName(login))));
}

ErrorInfo PostgresDatabaseServer::dropCompanyDatabase(const QString &name)
{
    return dropDatabaseForced(ServerAddress::postgresDatabaseName(name));
}

ErrorInfo PostgresDatabaseServer::dropDatabaseForced(const QString &database)
{
    const QString sql = QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdentifier(database));
    bool lastTry = false;
    for (int attempt = 1;; ++attempt) {
        const ErrorInfo failed = runUtility(*m_connection, sql);
        if (!failed || lastTry || attempt >= kDropAttempts)
            return failed;
        m_connection->clearError();
        const QVariant workers = m_connection->scalar(
            QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_stat_activity"
                           " WHERE datname = ? AND backend_type = 'autovacuum worker'"),
            {database});
        if (m_connection->lastError() || !workers.isValid())
            return failed;
        // No worker now: the one that stopped the drop may have just left,
        // so once more at once, and then what the server answers.
        if (workers.toLongLong() == 0)
            lastTry = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

ErrorInfo PostgresDatabaseServer::changePassword(const QString &login, const QString &newPassword)
{
    const QString role = ServerAddress::postgresRoleName(login);
    QString secret;
    if (const ErrorInfo failed = quotedVerifier(role, newPassword, &secret))
        return failed;
    return runUtility(*m_connection, QStringLiteral("ALTER ROLE %1 PASSWORD %2").arg(quoteIdentifier(role), secret));
}

// The role is made (NOLOGIN) when missing; it is given to the program's
// logins only, never to one outside the company logins' group.
ErrorInfo PostgresDatabaseServer::grantRole(const QString &login, const QString &role, bool grant, bool *keeps)
{
    *keeps = true;
    const QString member = ServerAddress::postgresRoleName(login);
    m_connection->clearError();
    const QVariant found = m_connection->scalar(
        QStringLiteral("SELECT pg_catalog.pg_has_role(oid, ?, 'MEMBER') FROM pg_catalog.pg_roles"
                       " WHERE rolname = ? AND rolcanlogin"),
        {ServerCatalog::kPostgresGroupRole, member});
    if (m_connection->lastError())
        return m_connection->lastError();
    if (!found.isValid())
        return statementFailed(QStringLiteral("role \"%1\" does not exist").arg(member));
    if (!found.toBool())
        return statementFailed(QStringLiteral("role \"%1\" is not one of the program's logins").arg(member));
    if (const ErrorInfo failed = ensureRoleExists(role))
        return failed;
    return runUtility(*m_connection, (grant ? QStringLiteral("GRANT %1 TO %2") : QStringLiteral("REVOKE %1 FROM %2"))
                                         .arg(quoteIdentifier(role), quoteIdentifier(member)));
}

// A role outside the roles of the program's logins: the database's tables
// belong to the owner's role, so the role reaches only what is granted to it
// here. Names
// of tables and columns come from the program's declarations; each is
// checked as a plain name and quoted as PostgreSQL folds an unquoted one.
ErrorInfo PostgresDatabaseServer::createLimitedLogin(const QString &login, const QString &password,
                                                     const QString &database, const QList<TableRights> &rights,
                                                     bool *made)
{
    *made = false;
    if (const ErrorInfo failed = ensureRoles())
        return failed;
    const QString role = ServerAddress::postgresRoleName(login);
    const QString quotedRole = quoteIdentifier(role);
    const QString quotedDb = quoteIdentifier(ServerAddress::postgresDatabaseName(database));
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const TableRights &r : rights) {
        QStringList names = r.updateColumns;
        names << r.table;
        for (const QString &name : names) {
            if (!plainName.match(name).hasMatch())
                return statementFailed(QStringLiteral("invalid name \"%1\"").arg(name));
        }
        for (const QString &privilege : r.privileges) {
            if (!QStringList{QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                             QStringLiteral("DELETE")}
                     .contains(privilege))
                return statementFailed(QStringLiteral("invalid privilege \"%1\"").arg(privilege));
        }
    }

    m_connection->clearError();
    const QVariant found = m_connection->scalar(
        QStringLiteral("SELECT rolsuper OR rolcreatedb OR rolcreaterole OR pg_catalog.pg_has_role(oid, ?, 'MEMBER')"
                       " OR pg_catalog.pg_has_role(oid, ?, 'MEMBER')"
                       " FROM pg_catalog.pg_roles WHERE rolname = ?"),
        {ServerCatalog::kPostgresGroupRole, ServerCatalog::kPostgresOwnerRole, role});
    if (m_connection->lastError())
        return m_connection->lastError();
    if (found.isValid() && found.toBool())
        return statementFailed(QStringLiteral("role \"%1\" is one of the program's logins").arg(role));
    if (!found.isValid()) {
        QString secret;
        if (const ErrorInfo failed = quotedVerifier(role, password, &secret))
            return failed;
        if (const ErrorInfo failed = runUtility(
                *m_connection, QStringLiteral("CREATE ROLE %1 LOGIN NOCREATEDB NOCREATEROLE PASSWORD %2")
                                   .arg(quotedRole, secret)))
            return failed;
        *made = true;
    }

    Connection target;
    QStringList undo; // what a failure takes back from a role made here
    ErrorInfo failed = runUtility(*m_connection, QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(quotedDb, quotedRole));
    if (!failed && !target.open(address().text(), ServerAddress::postgresDatabaseName(database),
                                ServerAddress::postgresRoleName(m_login), m_password, m_authType, m_commandTimeout,
                                m_connectionTimeout))
        failed = target.lastError();
    for (const TableRights &r : rights) {
        if (failed)
            break;
        const QString table = r.table.toLower();
        undo << QStringLiteral("REVOKE ALL ON TABLE %1 FROM %2").arg(table, quotedRole);
        failed = runUtility(target, undo.constLast());
        if (!failed && !r.privileges.isEmpty())
            failed = runUtility(target, QStringLiteral("GRANT %1 ON TABLE %2 TO %3")
                                            .arg(r.privileges.join(QStringLiteral(", ")), table, quotedRole));
        if (!failed && !r.updateColumns.isEmpty())
            failed = runUtility(target, QStringLiteral("GRANT UPDATE (%1) ON TABLE %2 TO %3")
                                            .arg(r.updateColumns.join(QStringLiteral(", ")).toLower(), table,
                                                 quotedRole));
        if (failed || !r.privileges.contains(QStringLiteral("INSERT")))
            continue;
        // The table's identity numbering, which an insert draws on.
        target.clearError();
        QSqlQuery sequences(target.sqlDatabase());
        sequences.setForwardOnly(true);
        sequences.prepare(QStringLiteral("SELECT s.oid::regclass::text FROM pg_catalog.pg_depend d"
                                         " JOIN pg_catalog.pg_class s ON s.oid = d.objid AND s.relkind = 'S'"
                                         " WHERE d.refobjid = ?::regclass"));
        sequences.addBindValue(table);
        if (!sequences.exec()) {
            failed = target.dialect().errorFrom(sequences.lastError());
            break;
        }
        QStringList names;
        while (sequences.next())
            names << sequences.value(0).toString();
        for (const QString &sequence : names) {
            undo << QStringLiteral("REVOKE ALL ON SEQUENCE %1 FROM %2").arg(sequence, quotedRole);
            failed = runUtility(target, QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO %2").arg(sequence, quotedRole));
            if (failed)
                break;
        }
    }
    if (failed && *made) {
        // A role made here goes again, with what it was given.
        if (target.isOpen()) {
            for (const QString &statement : undo)
                runUtility(target, statement);
        }
        runUtility(*m_connection, QStringLiteral("REVOKE ALL ON DATABASE %1 FROM %2").arg(quotedDb, quotedRole));
        runUtility(*m_connection, QStringLiteral("DROP ROLE %1").arg(quotedRole));
        *made = false;
    }
    target.close();
    return failed;
}

bool PostgresDatabaseServer::administers()
{
    m_connection->clearError();
    return m_connection
        ->scalar(QStringLiteral("SELECT rolsuper OR (rolcreatedb AND rolcreaterole)"
                                " FROM pg_catalog.pg_roles WHERE rolname = current_user"))
        .toBool();
}

// The password goes to the server only as a SCRAM-SHA-256 verifier made here
// by libpq (as psql's \password does), so the clear text never reaches the
// server's statement log.
ErrorInfo PostgresDatabaseServer::quotedVerifier(const QString &role, const QString &password, QString *quoted)
{
    const QVariant handle = m_connection->sqlDatabase().driver()->handle();
    // Qt names the handle's type "PGconn*" or, by its struct, "pg_conn*".
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return statementFailed(QStringLiteral("no PostgreSQL connection for the password"));
    PGconn *pg = *static_cast<PGconn *const *>(handle.constData());
    QByteArray clear = password.toUtf8();
    char *verifier = PQencryptPasswordConn(pg, clear.constData(), role.toUtf8().constData(), "scram-sha-256");
    clear.fill('\0');
    if (!verifier)
        return statementFailed(QString::fromUtf8(PQerrorMessage(pg)).trimmed());
    const QString text = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    if (!quoteLiteral(text, quoted) || quoted->size() <= 2)
        return statementFailed(QStringLiteral("cannot encrypt the password"));
    return {};
}

ErrorInfo PostgresDatabaseServer::serverVersion(QString *text)
{
    m_connection->clearError();
    *text = m_connection->scalar(QStringLiteral("SELECT current_setting('server_version')")).toString();
    return m_connection->lastError();
}

} // namespace wk
