#pragma once

#include "platform/ErrorInfo.h"
#include "platform/db/StoredProcedures.h"

#include <QHash>
#include <QObject>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace wk {

class Recordset;
struct ResultShape;
class SqlDialect;

// An open session with a company database (or a server's own database): open
// with server, database, login, password and authentication type; run
// statements with bound parameters; begin, commit and roll back; the last
// failure in lastError().
//
// The server text names the embedded server ("(local)" or an absolute folder:
// one SQLite file per database) or a PostgreSQL server ("host" or "host:port").
// How each kind of server is reached is in DatabaseServer; everything else that
// differs between the two engines is in dialect().
//
// A connection belongs to the thread that opened it.
//
// Reconnecting: a server that shuts down or restarts ends the link of every
// connection to it (the dialect's linkLost tells; the embedded server has no
// link to lose). The connection stays open for the program, and its next step
// outside a transaction opens the link again (reopen) before it runs, so the
// session goes on after a restart. Nothing is reopened under an operation in
// progress: inside a transaction (which the server has rolled back) or while a
// recordset is open on the old link, each step fails with
// ErrorInfo::linkLostMidOperation until the caller ends the transaction or
// closes the recordset. An attempt that fails is made once per action (until
// the thread's event loop next runs): the action's further steps fail with
// ErrorInfo::serverUnreachable without trying again.
class Connection
{
public:
    static constexpr int kDefaultCommandTimeout = 120;   // seconds
    static constexpr int kDefaultConnectionTimeout = 60; // seconds

    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens `database` on `server`. authType is "SQL" (login and password
    // checked by the server) or "WIN" (the operating-system account: peer
    // authentication on PostgreSQL), compared in any case but not trimmed
    // (" SQL" is refused); empty counts as "SQL". A database that does
    // not exist is an error; opening never creates one. Database and login
    // names compare without regard to case: on PostgreSQL they are folded to
    // lower case, as an unquoted name in CREATE DATABASE or CREATE ROLE is.
    bool open(const QString &server, const QString &database, const QString &login,
              const QString &password, const QString &authType = {},
              int commandTimeoutSeconds = kDefaultCommandTimeout,
              int connectionTimeoutSeconds = kDefaultConnectionTimeout);

    // Opens an SQLite file of the embedded server directly, without a login:
    // for the server's own bookkeeping (its master file, creating a database),
    // after the caller has checked the login. With createIfMissing false a
    // missing file is an error.
    bool openEmbeddedFile(const QString &filePath, bool createIfMissing = false,
                          int commandTimeoutSeconds = kDefaultCommandTimeout);

    void close();
    // Whether the program has it open: opened, and not closed since. A
    // connection whose link the server ended is still open (see above).
    bool isOpen() const;
    // Opens a closed connection again with what open() was last given
    // (server, database, login, password, authentication, time-outs), as its
    // own connection string would; true when it is open afterwards. An open
    // connection whose link the server ended gets a new link, with its
    // current command time-out and read-only state; when that fails it stays
    // open (and lost) for a later attempt. A connection that was never opened
    // with open() cannot be reopened.
    bool reopen();

    // What the connection was opened with.
    QString server() const { return m_server; }
    QString databaseName() const { return m_database; }
    QString login() const { return m_login; }

    // Seconds a statement may run (or wait for a lock) before it fails with
    // ErrorInfo::kProviderTimeout; 0 waits for ever. On the embedded server it
    // bounds the wait for a lock only.
    int commandTimeout() const { return m_commandTimeout; }
    bool setCommandTimeout(int seconds);

    // Makes the connection refuse every write for the rest of its life (the
    // dialect's makeReadOnly), a new link after a reconnect included.
    bool makeReadOnly();

    // The differences between the engines; valid while open.
    const SqlDialect &dialect() const;

    // Runs a statement with positional (`?`) or named (`:name`) parameters.
    // Values may be Money, QDateTime, QDate, bool, numbers, QString or a null
    // QVariant (SQL Null); the dialect stores them. rowsAffected, when given,
    // receives the count of rows the statement changed.
    bool execute(const QString &sql, const QVariantList &params = {}, qint64 *rowsAffected = nullptr);
    bool execute(const QString &sql, const QVariantMap &namedParams, qint64 *rowsAffected = nullptr);

    // First column of the first row; an invalid QVariant when there is no row or
    // the statement failed (see lastError()). SQL Null is a null QVariant of the
    // column's type.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // A step whose failure the caller lets pass: inside a transaction it runs
    // under a savepoint, so a failure leaves the transaction usable (PostgreSQL
    // would otherwise abort it). Returns whether the step succeeded; a failure
    // is in lastError().
    bool executeQuietly(const QString &sql, const QVariantList &params = {}, qint64 *rowsAffected = nullptr);
    // scalar() as such a step: *ok tells a failed read from a read that found
    // no row (both give an invalid QVariant).
    QVariant scalarQuietly(const QString &sql, const QVariantList &params, bool *ok);
    // Several statements (and recordset reads) as one such step: inside a
    // transaction `work` runs under one savepoint, and when it answers false
    // everything it did is undone and the transaction stays usable. Answers
    // what `work` answers (false on a closed connection); `work` must not
    // throw.
    bool quietly(const std::function<bool()> &work);

    // Transactions. beginTrans takes the write lock at once on the embedded
    // server, so two workstations serialise at the start, not at the first
    // write. commitTrans checks the commit's own result: a transaction the
    // server has rolled back (a failed statement on PostgreSQL) is reported as
    // a failure, not as a commit.
    bool beginTrans();
    bool commitTrans();
    bool rollbackTrans();
    bool inTransaction() const { return m_inTransaction; }

    // Runs a stored procedure registered in StoredProcedures on this connection,
    // inside its current transaction. Rows the procedure returns, if any, are
    // given in `result` (a static recordset).
    bool callProcedure(const QString &name, const QVariantList &params = {}, Recordset *result = nullptr);
    // The same with parameters bound by position (RETURN_VALUE first when
    // listed): when the procedure succeeds its output parameters and
    // RETURN_VALUE are written back into `params`; the inputs are left as
    // they were. On failure `params` is unchanged.
    bool callProcedure(const QString &name, StoredProcedures::Parameters &params, Recordset *result = nullptr);

    // The failure of the last call (cleared when a call begins).
    const ErrorInfo &lastError() const { return m_lastError; }
    void clearError() { m_lastError = {}; }
    // Records a failure (used by recordsets and procedures running on this connection).
    void setError(const ErrorInfo &error) { m_lastError = error; }

    // The QtSql connection underneath, for recordsets and the catalogue.
    QSqlDatabase sqlDatabase() const;
    QString connectionName() const { return m_connectionName; }

private:
    friend class Recordset;
    bool openWith(std::unique_ptr<SqlDialect> dialect, const QString &databaseName, const QString &host, int port,
                  const QString &user, const QString &password, const QString &options, int commandTimeoutSeconds);
    bool fail(const ErrorInfo &error);
    bool failClosed();
    // The reconnect policy (see the class comment), asked before each step:
    // true when the link is up, or was opened again; false, with
    // lastError(), when the step cannot run.
    bool linkReady();
    // A failure the engine reported on this connection; one that met the end
    // of the link is a connection failure.
    ErrorInfo failureOf(const QSqlError &error);
    // Runs a statement without preparing it (transaction control, DDL).
    bool runPlain(const QString &sql);
    bool runBound(const QString &sql, const QVariantList *positional, const QVariantMap *named,
                  qint64 *rowsAffected, QVariant *firstValue);
    bool readFirstValue(QSqlQuery &query, const ResultShape *shape, QVariant *firstValue);
    // Statements that read or write rows, which are prepared and kept; others
    // (DDL, SET, SHOW, PRAGMA) run as they are when they have no parameters.
    static bool isPreparable(const QString &sql);
    // Runs `work` under a savepoint when a transaction is open: a failure
    // rolls back to the savepoint and leaves the transaction usable.
    template<typename Work>
    bool underSavepoint(Work work);

    // Prepared statements are kept by their text and reused (the engines'
    // own way to run the same statement fast). A kept statement in use by a
    // recordset is lent out and not shared: a second user of the same text
    // gets a statement of its own.
    struct KeptQuery
    {
        QSqlQuery *query = nullptr;
        std::shared_ptr<const ResultShape> shape;
        bool lent = false;
        bool dropped = false; // forgotten while lent: deleted when given back
    };
    struct PreparedQuery
    {
        QSqlQuery *query = nullptr;
        std::shared_ptr<const ResultShape> shape; // set once it has run
        KeptQuery *kept = nullptr; // the kept statement it was lent from
        bool keepable = false;     // may be kept when given back
    };
    // The kept statement of this text, when there is one not in use.
    PreparedQuery lendKept(const QString &sql);
    // A newly prepared statement; no query (and lastError()) on failure.
    PreparedQuery prepareQuery(const QString &sql);
    void returnQuery(PreparedQuery prepared, const QString &sql);
    // Prepares the statement again (after a stale-statement failure); false
    // (and lastError()) when that fails.
    bool renewQuery(PreparedQuery *prepared, const QString &sql);
    void forgetKept(KeptQuery *kept);
    void dropIdleQueries();
    void registerRecordset(Recordset *recordset);
    void unregisterRecordset(Recordset *recordset);

    std::unique_ptr<SqlDialect> m_dialect;
    QSqlDatabase m_db;
    QString m_connectionName;
    QString m_server;
    QString m_database;
    QString m_login;
    // What open() was last given, for reopen().
    struct OpenArguments
    {
        QString server, database, login, password, authType;
        int commandTimeout = kDefaultCommandTimeout;
        int connectionTimeout = kDefaultConnectionTimeout;
    };
    std::unique_ptr<OpenArguments> m_openArguments;
    int m_commandTimeout = kDefaultCommandTimeout;
    bool m_readOnly = false;
    // The failure of this action's attempt to reopen the link (none: the next
    // lost step may try), and the object whose queued call clears it when the
    // thread's event loop next runs.
    ErrorInfo m_reopenFailure;
    std::unique_ptr<QObject> m_actionEnd;
    bool m_inTransaction = false;
    int m_savepointCounter = 0;
    QHash<QString, KeptQuery *> m_keptQueries;
    // The kept statement lent last and its text (lendKept).
    KeptQuery *m_lastKept = nullptr;
    QString m_lastKeptSql;
    QList<Recordset *> m_recordsets;
    ErrorInfo m_lastError;
};

} // namespace wk
