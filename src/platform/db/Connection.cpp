/*
 * Runs SQL for one database session over QtSql, on a link that can be opened again when the server
 * ends it. open() and openEmbeddedFile() both end in openWith(), which sets the driver handle and
 * the dialect; a null m_dialect means closed. Statements pass through linkReady(), then runBound()
 * borrows a kept prepared statement or makes one, binds, executes and gives it back, while
 * runPlain() serves transaction control and savepoints. Failures end up in m_lastError, and
 * m_inTransaction decides whether a lost link may be replaced and whether a quiet step needs a
 * savepoint.
 */
#include "platform/db/Connection.h"

#include "platform/db/DatabaseServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/ResultShape.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/SqliteDialect.h"
#include "platform/db/StoredProcedures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

#include <atomic>
#include <utility>

namespace wk {

namespace {

// Bound on the whole cache, with statements on loan counted too. Nothing is evicted when it is
// full: a 65th text is prepared for its one use and deleted in returnQuery() until
// dropIdleQueries() empties the cache.
const int kMaxIdleQueries = 64;

// Shared by the connections of the whole process, which may open on different threads, hence
// atomic.
std::atomic<quint64> s_connectionCounter{0};

} // namespace

// Statements worth keeping prepared: the ones that read and write rows.
bool Connection::isPreparable(const QString &sql)
{
    // Leading blanks and opening parentheses are skipped, so "  (SELECT 1)" is judged from its S.
    // A leading SQL comment is not skipped, and such a statement counts as not preparable.
    qsizetype i = 0;
    while (i < sql.size() && (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('(')))
        ++i;
    const QStringView head = QStringView(sql).mid(i, 6);
    for (const char *word : {"SELECT", "INSERT", "UPDATE", "DELETE"}) {
        if (head.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return QStringView(sql).mid(i, 4).compare(QLatin1String("WITH"), Qt::CaseInsensitive) == 0
        || QStringView(sql).mid(i, 6).compare(QLatin1String("VALUES"), Qt::CaseInsensitive) == 0;
}

namespace {

// Converts each value through the dialect before binding it. Positional values bind from index 0;
// named keys may come with or without the colon, so "id" and ":id" both bind as ":id". A null
// pointer means that kind of parameter is not in use.
void bindAll(QSqlQuery *q, const SqlDialect &dialect, const QVariantList *positional, const QVariantMap *named)
{
    if (positional) {
        for (int i = 0; i < positional->size(); ++i)
            q->bindValue(i, dialect.toDb(positional->at(i)));
    }
    if (named) {
        for (auto it = named->cbegin(); it != named->cend(); ++it) {
            const QString key = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
            q->bindValue(key, dialect.toDb(it.value()));
        }
    }
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

// Returns false so that a caller can record the failure and leave in one statement.
bool Connection::fail(const ErrorInfo &error)
{
    m_lastError = error;
    return false;
}

bool Connection::failClosed()
{
    return fail(ErrorInfo::objectClosed());
}

bool Connection::open(const QString &server, const QString &database, const QString &login,
                      const QString &password, const QString &authType, int commandTimeoutSeconds,
                      int connectionTimeoutSeconds)
{
    close();
    m_lastError = {};
    // Kept before anything can fail, so that reopen() can try again even after an unsuccessful
    // open(). The struct is built from the parameters before the old one is released.
    m_openArguments = std::make_unique<OpenArguments>(
        OpenArguments{server, database, login, password, authType, commandTimeoutSeconds, connectionTimeoutSeconds});
    const std::unique_ptr<DatabaseServer> host = DatabaseServer::forAddress(ServerAddress::parse(server));
    if (!host)
        return fail(ErrorInfo(ErrorInfo::kProviderUnspecified,
                              QStringLiteral("server \"%1\" does not exist or access denied").arg(server),
                              server));
    const QString type = authType.isEmpty() ? QStringLiteral("SQL") : authType.toUpper();
    const bool windows = type == QLatin1String("WIN");
    if (!windows && type != QLatin1String("SQL"))
        return fail(ErrorInfo(ErrorInfo::kProviderUnspecified,
                              QStringLiteral("unknown authentication type \"%1\"").arg(authType), server));

    DatabaseServer::ConnectionTarget target;
    if (ErrorInfo refused = host->connectionTarget(database, login, password, windows, connectionTimeoutSeconds,
                                                   &target)) {
        // An error that names no source is given the server text, so that the message tells which
        // server refused.
        if (refused.source().isEmpty())
            refused = ErrorInfo(refused.number(), refused.description(), server);
        return fail(refused);
    }
    const bool ok = openWith(std::move(target.dialect), target.databaseName, target.host, target.port, target.user,
                             target.password, target.options, commandTimeoutSeconds);
    if (!ok) {
        if (m_lastError.source().isEmpty())
            m_lastError = ErrorInfo(m_lastError.number(), m_lastError.description(), server);
        return false;
    }
    // Set only on success: after a failed reconnect m_server still holds the earlier server, which
    // linkReady() names in its error.
    m_server = server;
    m_database = database;
    m_login = target.login;
    return true;
}

bool Connection::reopen()
{
    if (m_dialect && !m_dialect->linkLost(m_db))
        return true;
    if (!m_openArguments)
        return failClosed();
    // open() keeps the arguments it is given anew: copy them first.
    const OpenArguments a = *m_openArguments;
    // An open connection whose link the server ended comes back as it was;
    // until it does, it keeps its dialect and stays open.
    const bool lost = m_dialect != nullptr;
    // A lost link comes back with the time-out in force, a closed connection with the one given to
    // open(). Opened with 120 and later set to 30, a lost connection reopens with 30, and open()
    // then keeps 30 as its argument.
    const int commandTimeout = lost ? m_commandTimeout : a.commandTimeout;
    const bool readOnly = lost && m_readOnly;
    // Moved out before open(), whose close() would otherwise destroy the dialect that a failed
    // attempt has to put back.
    std::unique_ptr<SqlDialect> lostDialect = std::move(m_dialect);
    const bool opened =
        open(a.server, a.database, a.login, a.password, a.authType, commandTimeout, a.connectionTimeout);
    if (opened && (!readOnly || makeReadOnly()))
        return true;
    if (opened) {
        // Never a writable link in place of a read-only one.
        const ErrorInfo failure = m_lastError;
        close();
        m_lastError = failure;
    }
    if (lost) {
        // The close() inside open() cleared the dialect and the read-only flag. Without the
        // dialect the connection would count as closed, and linkReady() would answer objectClosed
        // in place of trying the link again later.
        m_dialect = std::move(lostDialect);
        m_commandTimeout = commandTimeout;
        m_readOnly = readOnly;
    }
    return false;
}

bool Connection::linkReady()
{
    if (!m_dialect)
        return failClosed();
    if (!m_dialect->linkLost(m_db))
        return m_db.isOpen() || failClosed();
    // Nothing under way is carried over to a new link: the server has rolled
    // the transaction back, and a recordset's rows came from the old link.
    if (m_inTransaction || !m_recordsets.isEmpty())
        return fail(ErrorInfo::linkLostMidOperation(m_server));
    // An attempt already failed in this action, so its error is repeated without a further wait
    // for the server.
    if (m_reopenFailure)
        return fail(m_reopenFailure);
    if (reopen())
        return true;
    const ErrorInfo failure = ErrorInfo::serverUnreachable(m_server);
    // The action ends when the thread's event loop next runs; without an
    // application there is no event loop, and each step is an action.
    if (QCoreApplication::instance()) {
        // Set after reopen() has returned, because the close() within it clears this field.
        m_reopenFailure = failure;
        if (!m_actionEnd)
            m_actionEnd = std::make_unique<QObject>();
        // m_actionEnd is the context object of the queued call: when the connection is destroyed
        // first, Qt drops the call with it, and the lambda does not run on a dead `this`.
        QMetaObject::invokeMethod(
            m_actionEnd.get(), [this] { m_reopenFailure = {}; }, Qt::QueuedConnection);
    }
    return fail(failure);
}

// Turns a driver error into the program's own. With the link up it is the dialect's reading of the
// error; with the link lost it is linkLostMidOperation inside a transaction, and otherwise a
// connection failure that keeps the engine's text where there is one. The answer depends on
// m_inTransaction at the time of the call, so callers must mind when they clear that flag.
ErrorInfo Connection::failureOf(const QSqlError &error)
{
    const ErrorInfo failure = m_dialect->errorFrom(error);
    if (!m_dialect->linkLost(m_db))
        return failure;
    if (m_inTransaction)
        return ErrorInfo::linkLostMidOperation(m_server);
    return ErrorInfo(ErrorInfo::kProviderUnspecified,
                     failure ? failure.description() : QStringLiteral("the connection to the server ended"), m_server);
}

bool Connection::openEmbeddedFile(const QString &filePath, bool createIfMissing, int commandTimeoutSeconds)
{
    close();
    m_lastError = {};
    // Without open() arguments reopen() refuses, so that it cannot bring back a server this object
    // was connected to earlier.
    m_openArguments.reset();
    // Checked beforehand because SQLite by default creates a missing file when it opens it.
    if (!createIfMissing && !QFileInfo(filePath).isFile())
        return fail(ErrorInfo(ErrorInfo::kProviderUnspecified,
                              QStringLiteral("database file \"%1\" does not exist").arg(filePath)));
    if (!openWith(std::make_unique<SqliteDialect>(), filePath, {}, 0, {}, {}, {}, commandTimeoutSeconds))
        return false;
    // The folder stands for the server and the file name without its last suffix for the database:
    // /data/north.db gives "/data" and "north".
    m_server = QFileInfo(filePath).absolutePath();
    m_database = QFileInfo(filePath).completeBaseName();
    return true;
}

bool Connection::openWith(std::unique_ptr<SqlDialect> dialect, const QString &databaseName, const QString &host,
                          int port, const QString &user, const QString &password, const QString &options,
                          int commandTimeoutSeconds)
{
    // QtSql finds connections by name, and adding a name already in use replaces the connection
    // that had it, so each opening takes a new number.
    m_connectionName = QStringLiteral("wk-connection-%1").arg(++s_connectionCounter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(dialect->driverName(), m_connectionName);
        db.setDatabaseName(databaseName);
        if (!host.isEmpty())
            db.setHostName(host);
        if (port > 0)
            db.setPort(port);
        if (!user.isEmpty())
            db.setUserName(user);
        if (!password.isEmpty())
            db.setPassword(password);
        if (!options.isEmpty())
            db.setConnectOptions(options);
        ErrorInfo error;
        bool ok = db.open();
        if (!ok)
            error = dialect->errorFrom(db.lastError());
        else
            ok = dialect->prepareConnection(db, commandTimeoutSeconds, &error);
        if (!ok) {
            db.close();
            // removeDatabase() expects that no handle to the connection remains, so the local one
            // is emptied first.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            m_connectionName.clear();
            if (!error)
                error = ErrorInfo(ErrorInfo::kProviderUnspecified, QStringLiteral("the connection failed"));
            return fail(error);
        }
        m_db = db;
    }
    m_dialect = std::move(dialect);
    m_commandTimeout = commandTimeoutSeconds;
    m_inTransaction = false;
    m_savepointCounter = 0;
    return true;
}

// The order matters: recordsets go first, then the kept statements, then the transaction and the
// link, since QtSql wants queries gone before their connection is removed. The loop runs over a
// copy of the list, so that a recordset unregistering itself meanwhile does not disturb it.
// Calling this on a closed connection does no harm.
void Connection::close()
{
    // Recordsets open on this connection are closed with it.
    const QList<Recordset *> recordsets = m_recordsets;
    for (Recordset *rs : recordsets)
        rs->close();
    m_recordsets.clear();
    dropIdleQueries();
    if (m_db.isValid()) {
        if (m_inTransaction && m_db.isOpen())
            m_db.rollback();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_connectionName.clear();
    m_dialect.reset();
    m_inTransaction = false;
    m_readOnly = false;
    m_reopenFailure = {};
}

bool Connection::isOpen() const
{
    if (!m_dialect)
        return false;
    if (m_db.isOpen())
        return true;
    // Not open underneath: still open for the program when the server ended
    // the link.
    QSqlDatabase db = m_db;
    return m_dialect->linkLost(db);
}

bool Connection::setCommandTimeout(int seconds)
{
    // A link to come takes it when it opens.
    if (!isOpen() || m_dialect->linkLost(m_db)) {
        m_commandTimeout = seconds;
        return true;
    }
    ErrorInfo error;
    if (!m_dialect->applyCommandTimeout(m_db, seconds, &error))
        return fail(error);
    // Recorded only once the engine has accepted it, so a refused value leaves commandTimeout()
    // telling the one still in force.
    m_commandTimeout = seconds;
    return true;
}

bool Connection::makeReadOnly()
{
    m_lastError = {};
    if (!linkReady())
        return false;
    ErrorInfo error;
    if (!m_dialect->makeReadOnly(m_db, &error))
        return fail(error);
    // Remembered so that reopen() applies it again to a new link. When reopen() calls this method
    // the new dialect is already in place, so linkReady() finds the link up and does not start
    // another reconnect.
    m_readOnly = true;
    return true;
}

const SqlDialect &Connection::dialect() const
{
    Q_ASSERT(m_dialect);
    return *m_dialect;
}

QSqlDatabase Connection::sqlDatabase() const
{
    return m_db;
}

Connection::PreparedQuery Connection::lendKept(const QString &sql)
{
    // The statement run last is usually run again: its text is compared
    // before the cache is looked up.
    KeptQuery *kept = m_lastKept;
    if (!kept || sql.size() != m_lastKeptSql.size() || sql != m_lastKeptSql) {
        const auto it = m_keptQueries.constFind(sql);
        if (it == m_keptQueries.cend())
            return {};
        kept = it.value();
        m_lastKept = kept;
        m_lastKeptSql = sql;
    }
    // The statement is busy, perhaps under an open recordset. The empty answer makes the caller
    // prepare a second one, which returnQuery() deletes because the text is already in the cache.
    if (kept->lent)
        return {};
    kept->lent = true;
    return {kept->query, kept->shape, kept, true};
}

Connection::PreparedQuery Connection::prepareQuery(const QString &sql)
{
    const bool mayKeep = m_dialect->mayKeepPrepared(sql);
    if (!mayKeep)
        m_dialect->refreshSchema(m_db);
    auto *q = new QSqlQuery(m_db);
    // Must be set before the statement runs; it spares the driver from buffering rows for
    // scrolling back.
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        m_lastError = failureOf(q->lastError());
        delete q;
        return {};
    }
    return {q, {}, nullptr, mayKeep && isPreparable(sql)};
}

// The old statement and its shape go together, since the columns may have changed with the tables.
// The cache entry itself stays, still lent, and receives the new statement.
bool Connection::renewQuery(PreparedQuery *prepared, const QString &sql)
{
    delete prepared->query;
    prepared->query = nullptr;
    prepared->shape.reset();
    auto *q = new QSqlQuery(m_db);
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        m_lastError = failureOf(q->lastError());
        delete q;
        if (prepared->kept) {
            // The statement is already deleted. With the pointer null, forgetKept() frees the
            // entry at once and does not wait for a return that will not come.
            prepared->kept->query = nullptr;
            forgetKept(prepared->kept);
            prepared->kept = nullptr;
        }
        return false;
    }
    prepared->query = q;
    if (prepared->kept)
        prepared->kept->query = q;
    return true;
}

void Connection::returnQuery(PreparedQuery prepared, const QString &sql)
{
    if (!prepared.query)
        return;
    // A statement that returned rows lets go of them (and of the engine's
    // read lock); one that wrote has nothing held.
    if (prepared.query->isSelect())
        prepared.query->finish();
    if (KeptQuery *kept = prepared.kept) {
        // The cache let go of this entry while it was lent, so the borrower's return is the last
        // moment to free it.
        if (kept->dropped) {
            delete kept->query;
            delete kept;
            return;
        }
        kept->shape = std::move(prepared.shape);
        kept->lent = false;
        return;
    }
    if (prepared.keepable && isOpen() && m_keptQueries.size() < kMaxIdleQueries && !m_keptQueries.contains(sql))
        m_keptQueries.insert(sql, new KeptQuery{prepared.query, std::move(prepared.shape)});
    else
        delete prepared.query;
}

// Takes a kept statement out of the cache; one lent out is deleted when it
// is given back.
void Connection::forgetKept(KeptQuery *kept)
{
    // Otherwise lendKept() would take its shortcut to a freed entry when the same text runs next.
    if (kept == m_lastKept)
        m_lastKept = nullptr;
    for (auto it = m_keptQueries.begin(); it != m_keptQueries.end(); ++it) {
        if (it.value() == kept) {
            m_keptQueries.erase(it);
            break;
        }
    }
    if (kept->lent && kept->query) {
        kept->dropped = true;
        return;
    }
    delete kept->query;
    delete kept;
}

void Connection::dropIdleQueries()
{
    m_lastKept = nullptr;
    const QHash<QString, KeptQuery *> kept = std::exchange(m_keptQueries, {});
    for (KeptQuery *k : kept) {
        if (k->lent) {
            // A borrower still uses this statement, so it is only marked here, and returnQuery()
            // deletes it.
            k->dropped = true;
        } else {
            delete k->query;
            delete k;
        }
    }
}

void Connection::registerRecordset(Recordset *recordset)
{
    if (!m_recordsets.contains(recordset))
        m_recordsets.append(recordset);
}

void Connection::unregisterRecordset(Recordset *recordset)
{
    // Usually the one opened last.
    if (!m_recordsets.isEmpty() && m_recordsets.constLast() == recordset)
        m_recordsets.removeLast();
    else
        m_recordsets.removeAll(recordset);
}

bool Connection::runPlain(const QString &sql)
{
    if (!linkReady())
        return false;
    QSqlQuery q(m_db);
    if (q.exec(sql))
        return true;
    return fail(failureOf(q.lastError()));
}

// Reads the first column of the first row, as a recordset reads it; false
// (and lastError()) for an amount that does not read.
bool Connection::readFirstValue(QSqlQuery &query, const ResultShape *shape, QVariant *firstValue)
{
    *firstValue = QVariant();
    // No row is not a failure: the caller gets true and an invalid QVariant.
    if (!query.next())
        return true;
    QVariant v = query.value(0);
    if (!v.isNull()) {
        // A statement run without preparing has no shape, so the dialect is asked for the column
        // kinds directly. SQL Null skips the conversion and keeps the type the driver gave it.
        const QList<SqlDialect::ValueKind> kinds = shape ? shape->kinds : m_dialect->columnKinds(query);
        if (!kinds.isEmpty() && kinds.first() == SqlDialect::ValueKind::Money) {
            const std::optional<Money> amount = m_dialect->readMoney(v);
            if (!amount)
                return fail(ResultShape::unreadableMoney(query.record().fieldName(0), v));
            v = QVariant::fromValue(*amount);
        } else if (!kinds.isEmpty() && kinds.first() == SqlDialect::ValueKind::DateTime) {
            v = QVariant(m_dialect->dateTimeFromDb(v));
        }
    }
    *firstValue = v;
    return true;
}

bool Connection::runBound(const QString &sql, const QVariantList *positional, const QVariantMap *named,
                          qint64 *rowsAffected, QVariant *firstValue)
{
    m_lastError = {};
    if (!linkReady())
        return false;
    // A kept statement first: only statements that read or write rows are kept.
    PreparedQuery prepared = lendKept(sql);
    const bool reused = prepared.query != nullptr;
    if (!reused) {
        // A statement outside the preparable kinds is still prepared when it has parameters, as
        // binding needs a prepared statement.
        const bool noParams = (!positional || positional->isEmpty()) && (!named || named->isEmpty());
        if (!isPreparable(sql) && noParams) {
            // DDL and the like: run as it is (PostgreSQL prepares only
            // statements that read or write rows), and forget the kept
            // statements, whose tables may have changed.
            QSqlQuery q(m_db);
            q.setForwardOnly(true);
            const bool ok = q.exec(sql);
            // Done on failure as well, since a text of several statements may have changed tables
            // before it failed.
            dropIdleQueries();
            if (!ok)
                return fail(failureOf(q.lastError()));
            if (rowsAffected)
                *rowsAffected = q.numRowsAffected();
            return !firstValue || readFirstValue(q, nullptr, firstValue);
        }
        prepared = prepareQuery(sql);
        if (!prepared.query)
            return false;
    }
    bindAll(prepared.query, *m_dialect, positional, named);
    bool ok = prepared.query->exec();
    // One retry, only for a statement from the cache, as one just prepared cannot have gone stale.
    // Inside a transaction it would be useless on PostgreSQL, where the failed statement has
    // already aborted the transaction.
    if (!ok && reused && !m_inTransaction && m_dialect->isStalePreparedStatement(prepared.query->lastError())) {
        if (!renewQuery(&prepared, sql))
            return false;
        // The renewed statement starts without values, so they are bound again.
        bindAll(prepared.query, *m_dialect, positional, named);
        ok = prepared.query->exec();
    }
    if (!ok) {
        // The error is read before the statement is given back, as returnQuery() may delete it.
        m_lastError = failureOf(prepared.query->lastError());
        returnQuery(std::move(prepared), sql);
        return false;
    }
    if (rowsAffected)
        *rowsAffected = prepared.query->numRowsAffected();
    if (firstValue) {
        // Worked out at the first read and handed back with the statement, so later reads with the
        // same kept statement reuse it.
        if (!prepared.shape)
            prepared.shape = std::make_shared<const ResultShape>(ResultShape::of(*prepared.query, *m_dialect));
        ok = readFirstValue(*prepared.query, prepared.shape.get(), firstValue);
    }
    returnQuery(std::move(prepared), sql);
    return ok;
}

bool Connection::execute(const QString &sql, const QVariantList &params, qint64 *rowsAffected)
{
    return runBound(sql, &params, nullptr, rowsAffected, nullptr);
}

bool Connection::execute(const QString &sql, const QVariantMap &namedParams, qint64 *rowsAffected)
{
    return runBound(sql, nullptr, &namedParams, rowsAffected, nullptr);
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    QVariant value;
    if (!runBound(sql, &params, nullptr, nullptr, &value))
        return QVariant();
    return value;
}

template<typename Work>
bool Connection::underSavepoint(Work work)
{
    // Outside a transaction the work runs bare: what it did before failing is not undone here.
    if (!m_inTransaction)
        return work();
    // The number keeps nested steps apart: an outer wk_step_1 may hold an inner wk_step_2, and
    // rolling back to the first undoes both.
    const QString name = QStringLiteral("wk_step_%1").arg(++m_savepointCounter);
    if (!runPlain(QStringLiteral("SAVEPOINT ") + name))
        return false;
    if (work()) {
        runPlain(QStringLiteral("RELEASE SAVEPOINT ") + name);
        return true;
    }
    // Saved because the two statements below can overwrite m_lastError, and the caller needs the
    // reason the work failed.
    const ErrorInfo failure = m_lastError;
    runPlain(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    // Rolling back to a savepoint leaves it defined, so it is released as well.
    runPlain(QStringLiteral("RELEASE SAVEPOINT ") + name);
    m_lastError = failure;
    return false;
}

bool Connection::executeQuietly(const QString &sql, const QVariantList &params, qint64 *rowsAffected)
{
    if (!isOpen())
        return failClosed();
    return underSavepoint([&] { return runBound(sql, &params, nullptr, rowsAffected, nullptr); });
}

QVariant Connection::scalarQuietly(const QString &sql, const QVariantList &params, bool *ok)
{
    QVariant value;
    const bool done =
        isOpen() ? underSavepoint([&] { return runBound(sql, &params, nullptr, nullptr, &value); }) : failClosed();
    if (ok)
        *ok = done;
    return done ? value : QVariant();
}

bool Connection::quietly(const std::function<bool()> &work)
{
    if (!isOpen())
        return failClosed();
    return underSavepoint([&] { return work(); });
}

bool Connection::beginTrans()
{
    m_lastError = {};
    if (!isOpen())
        return failClosed();
    if (m_inTransaction)
        return fail(ErrorInfo(ErrorInfo::kProviderUnspecified,
                              QStringLiteral("a transaction is already open on this connection"), m_server));
    // runPlain() asks linkReady() first, and with no transaction marked yet a lost link can be
    // opened again here. The flag is set only after the engine has begun.
    if (!runPlain(m_dialect->beginTransactionSql()))
        return false;
    m_inTransaction = true;
    m_savepointCounter = 0;
    return true;
}

bool Connection::commitTrans()
{
    m_lastError = {};
    if (!isOpen())
        return failClosed();
    if (!m_inTransaction)
        return fail(ErrorInfo(ErrorInfo::kProviderUnspecified, QStringLiteral("no transaction is open"), m_server));
    // A link the server ended took the transaction with it.
    if (m_dialect->linkLost(m_db)) {
        m_inTransaction = false;
        return fail(ErrorInfo::linkLostMidOperation(m_server));
    }
    // QSqlDatabase::commit reports a COMMIT that the server turned into a
    // rollback (PostgreSQL, after a failed statement) as a failure.
    const bool ok = m_db.commit();
    // Whatever the engine left behind, the transaction ends here. A link
    // that ended under the COMMIT itself leaves its outcome unknown: the
    // failure is the server's own text.
    m_inTransaction = false;
    if (!ok) {
        m_lastError = failureOf(m_db.lastError());
        if (!m_lastError)
            m_lastError = ErrorInfo(ErrorInfo::kProviderUnspecified, QStringLiteral("the commit failed"), m_server);
        const ErrorInfo failure = m_lastError;
        // A refused COMMIT can leave the engine's transaction open, as SQLite does when it is
        // busy; the rollback brings the engine in line with the cleared flag.
        if (!m_dialect->linkLost(m_db))
            m_db.rollback();
        m_lastError = failure;
    }
    return ok;
}

bool Connection::rollbackTrans()
{
    m_lastError = {};
    if (!isOpen())
        return failClosed();
    if (!m_inTransaction)
        return fail(ErrorInfo(ErrorInfo::kProviderUnspecified, QStringLiteral("no transaction is open"), m_server));
    // A link the server ended took the transaction with it: the server has
    // rolled it back.
    if (m_dialect->linkLost(m_db)) {
        m_inTransaction = false;
        return true;
    }
    const bool rolledBack = m_db.rollback();
    // Read while m_inTransaction is still set, so a link that ended under the ROLLBACK is reported
    // as lost in mid-operation, unlike in commitTrans().
    const ErrorInfo failure = rolledBack ? ErrorInfo() : failureOf(m_db.lastError());
    m_inTransaction = false;
    return rolledBack || fail(failure);
}

bool Connection::callProcedure(const QString &name, const QVariantList &params, Recordset *result)
{
    StoredProcedures::Parameters parameters;
    // Values become unnamed inputs in a local list, so this form gives back rows but no output
    // parameters.
    for (const QVariant &value : params)
        parameters.append({QString(), StoredProcedures::Direction::Input, value});
    return callProcedure(name, parameters, result);
}

bool Connection::callProcedure(const QString &name, StoredProcedures::Parameters &params, Recordset *result)
{
    if (!isOpen())
        return failClosed();
    const StoredProcedures::ParameterRoutine routine = StoredProcedures::findWithParameters(name);
    if (!routine)
        return fail(ErrorInfo(ErrorInfo::kProviderSyntax,
                              QStringLiteral("Could not find stored procedure '%1'.").arg(name), m_server));
    StoredProcedures::Result out;
    // The routine works on a copy: the caller's parameters change only when
    // it succeeds.
    StoredProcedures::Parameters work = params;
    m_lastError = {};
    // Inside a transaction a failing procedure leaves nothing behind and the
    // transaction usable; its work commits or rolls back with the caller's.
    const bool ok = underSavepoint([&] {
        if (routine(*this, work, &out))
            return true;
        // The routine's own error comes first, then one left by a statement it ran, and last a
        // general text, so a failure does not go unexplained.
        if (out.error)
            m_lastError = out.error;
        else if (!m_lastError)
            m_lastError = ErrorInfo(ErrorInfo::kProviderSyntax,
                                    QStringLiteral("stored procedure '%1' failed").arg(name), m_server);
        return false;
    });
    if (!ok)
        return false;
    // Matched by position, and bounded by both lists in case the routine changed the length of its
    // copy. With RETURN_VALUE, an input and an output, the first takes out.returnValue, the second
    // stays as it was and the third takes work.at(2).value.
    for (int i = 0; i < params.size() && i < work.size(); ++i) {
        StoredProcedures::Parameter &param = params[i];
        if (param.direction == StoredProcedures::Direction::ReturnValue)
            param.value = out.returnValue;
        else if (param.isOutput())
            param.value = work.at(i).value;
    }
    if (result) {
        // Columns without rows still give a recordset, an empty one; only when both are missing is
        // the caller's recordset closed.
        if (out.columns.isEmpty() && out.rows.isEmpty())
            result->close();
        else
            *result = Recordset::fromRows(out.columns, out.rows);
    }
    return true;
}

} // namespace wk
