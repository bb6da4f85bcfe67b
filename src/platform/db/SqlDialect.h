#pragma once

#include "platform/ErrorInfo.h"
#include "platform/Money.h"
#include "platform/TableSpec.h"
#include "platform/ViewSpec.h"
#include "platform/db/CatalogColumn.h"
#include "platform/db/CatalogIndex.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace wk {

class Connection;

// What differs between the two engines, and nothing else. Statements are
// written once in the plain SQL both engines take; where they part, the caller
// asks the connection's dialect for the fragment:
//  - the server's local date and time to the second (currentDateTime),
//  - the first n rows (firstRows),
//  - identity columns, money and case-insensitive text (the DDL),
//  - a digits-only test in place of IsNumeric (digitsOnly),
//  - insert-or-ignore and upsert,
//  - adding a column when it is missing,
//  - the DDL of a declared view and whether a view exists,
//  - the sum of a money column (sumMoney) and its plain text (moneyText),
//  - catalogue reads (tableExists, columnExists, databaseBytes, tableColumns,
//    tableIndexes),
//  - what the engine's error codes mean (errorFrom),
//  - whether the server has ended a connection's link (linkLost).
// Text compares without regard to case on both engines ("ção" = "ÇÃO", also in
// LIKE), as the program's data always did; identifiers are never quoted.
class SqlDialect
{
public:
    virtual ~SqlDialect();

    // "sqlite" or "postgres" (for messages and test names).
    virtual QString engineName() const = 0;
    // The QtSql driver: "QSQLITE" or "QPSQL".
    virtual QString driverName() const = 0;

    // Set-up of a newly opened connection (collations, journal mode, time-outs,
    // session settings). Sets *error on failure.
    virtual bool prepareConnection(QSqlDatabase &db, int commandTimeoutSeconds, ErrorInfo *error) const = 0;
    virtual bool applyCommandTimeout(QSqlDatabase &db, int commandTimeoutSeconds, ErrorInfo *error) const = 0;
    // Makes a connection of its own refuse every write for the rest of its
    // life (statements read only: configuration SQL run as stored). Sets
    // *error on failure.
    virtual bool makeReadOnly(QSqlDatabase &db, ErrorInfo *error) const = 0;
    // The statement that begins a write transaction.
    virtual QString beginTransactionSql() const = 0;

    // SQL fragments.
    // The server's local date and time, whole seconds.
    virtual QString currentDateTime() const = 0;
    // `select` limited to its first n rows. Both engines share the LIMIT and
    // ON CONFLICT forms of the three statements below; an engine that differs
    // overrides them.
    virtual QString firstRows(const QString &select, int n) const;
    // A condition true when `expression` is non-empty text of digits only.
    virtual QString digitsOnly(const QString &expression) const = 0;
    // INSERT of `columns` (as `?` parameters) that does nothing when a unique
    // key is already taken.
    virtual QString insertOrIgnore(const QString &table, const QStringList &columns) const;
    // INSERT of `columns` that updates the other columns when the row with the
    // same `keyColumns` exists (they must form a unique index).
    virtual QString upsert(const QString &table, const QStringList &columns,
                           const QStringList &keyColumns) const;
    // SUM of a money expression, read back exactly with Recordset::money or
    // moneyFromDb (value() of a computed column gives the engine's own form).
    // On the embedded server amounts are stored scaled: write amounts into
    // SQL text with moneyLiteral, and bind Money, never a plain number.
    virtual QString sumMoney(const QString &expression) const = 0;
    // An amount column's plain text, as Money::toString writes it ("1234.5",
    // "-0.0001", "0"): for a condition on the text a list shows of an amount.
    virtual QString moneyText(const QString &expression) const = 0;
    // The condition "<expression> LIKE <pattern>" (no ESCAPE) for a pattern
    // that is a plain prefix ("mar%": no "%", "_" or backslash before its one
    // final "%"), written as a range of the column's own case-insensitive
    // order, which an index on the column serves: "<expression> >= ? AND
    // <expression> < ?" (or ">= ?" alone), with the LIKE beside it where the
    // range alone could hold more rows than the LIKE keeps. It keeps exactly
    // the rows the LIKE keeps; its values are appended to *params in their
    // order. `table` and `column` name the expression's column (plain names).
    // False, with nothing appended, when the pattern is no plain prefix, the
    // column is not this engine's case-insensitive text or the engine's order
    // cannot bound the prefix: the caller keeps its LIKE.
    virtual bool prefixRange(Connection &connection, const QString &table, const QString &column,
                             const QString &expression, const QString &pattern, QString *condition,
                             QVariantList *params) const = 0;

    // Values. toDb turns a value a caller binds into what the engine stores
    // (Money, QDateTime, QDate, bool); other values pass unchanged. SQL Null
    // is a null QVariant; a QString, even a null one, is text.
    virtual QVariant toDb(const QVariant &value) const = 0;
    // Reads an amount as stored (or summed) by this engine. Null and blank
    // text are 0; a value that is no amount (text that is no number, a number
    // outside Money's range) gives nothing.
    virtual std::optional<Money> readMoney(const QVariant &value) const = 0;
    // As readMoney, with 0 for a value that is no amount.
    Money moneyFromDb(const QVariant &value) const { return readMoney(value).value_or(Money()); }
    // Reads a date and time as stored by this engine.
    virtual QDateTime dateTimeFromDb(const QVariant &value) const;

    // DDL made from a table's one declaration: CREATE TABLE, then one CREATE
    // [UNIQUE] INDEX per index.
    virtual QStringList createTable(const TableSpec &table) const = 0;
    virtual QString columnDefinition(const ColumnSpec &column) const = 0;
    // Adds the column unless the table has it already. Runs on `connection`.
    virtual bool addColumnIfMissing(Connection &connection, const QString &table,
                                    const ColumnSpec &column) const = 0;

    // How the columns of a result are read: which hold money and which a date
    // and time (by their declared type), so that reads give Money and QDateTime
    // on both engines. `query` has been executed.
    enum class ValueKind { Plain, Money, DateTime };
    virtual QList<ValueKind> columnKinds(const QSqlQuery &query) const = 0;
    // The key of a table for updatable recordsets: its identity column or
    // primary key; empty when it has none.
    virtual bool keyColumns(Connection &connection, const QString &table, QStringList *columns) const = 0;

    // Whether a prepared statement may be kept and run again: one whose
    // columns could change when a table gains a column is not kept where the
    // engine would quietly prepare it again with other columns.
    virtual bool mayKeepPrepared(const QString &sql) const = 0;
    // Called before such a statement is prepared: makes the connection see
    // the tables as they are now (another connection may have changed them).
    virtual void refreshSchema(QSqlDatabase &db) const = 0;
    // A failure of a statement that was prepared earlier and reused, which
    // preparing it again would cure (the table's columns changed meanwhile).
    virtual bool isStalePreparedStatement(const QSqlError &error) const = 0;
    // Whether the server has ended this connection's link (it was shut down
    // or restarted): looks, without waiting, at what the server has sent.
    // The connection then opens it again at its next step outside a
    // transaction (Connection's reconnect policy). The embedded server has
    // no link to lose.
    virtual bool linkLost(QSqlDatabase &db) const = 0;

    // An amount and a date and time written into SQL text, for statements
    // written out whole (bound parameters are the rule).
    virtual QString moneyLiteral(Money amount) const = 0;
    virtual QString dateTimeLiteral(const QDateTime &value) const = 0;
    // A text written into SQL text as a literal that reads back as exactly
    // that text (no character is taken as an escape). The text holds no NUL.
    virtual QString textLiteral(const QString &text) const;

    // The functions and casts a print layout's field may use. The layouts
    // speak SQL Server's words; each engine writes them in its own, from
    // arguments written already (the caller checks how many there are):
    //  - Substring (text, start, length), Left and Right (text, count),
    //    LTrim, RTrim, Upper, Lower (text), Length (text, trailing blanks
    //    not counted), Coalesce (two or more values: the first not Null);
    //  - casts of the first argument: Text (a second argument, when there
    //    is one, cuts it to that many characters), Integer, Decimal (its
    //    precision and scale follow), Float, DateTime, Date.
    enum class LayoutFunction
    {
        Substring,
        Left,
        Right,
        LTrim,
        RTrim,
        Upper,
        Lower,
        Length,
        Coalesce,
        Text,
        Integer,
        Decimal,
        Float,
        DateTime,
        Date,
    };
    // The forms both engines read alike (SUBSTRING as substr, the trims, the
    // cases, the length without trailing blanks, COALESCE, the casts to text
    // and to integer); each dialect writes the others and may write these
    // otherwise.
    virtual QString layoutFunction(LayoutFunction function, const QStringList &arguments) const;

    // Catalogue reads on a connection to one database of this engine (names
    // compared without regard to case). Failures are in connection.lastError().
    virtual bool tableExists(Connection &connection, const QString &table) const = 0;
    virtual bool columnExists(Connection &connection, const QString &table, const QString &column) const = 0;
    // Size of the connection's database in bytes; -1 on failure.
    virtual qint64 databaseBytes(Connection &connection) const = 0;

    // A failure this engine reported, as the provider code and text the
    // program knows: the engine's text (the driver's when it gives none) and
    // the code its own error code maps to.
    ErrorInfo errorFrom(const QSqlError &error) const;

protected:
    // The provider code of one of this engine's errors (`code` is its native
    // code, trimmed; `text` its message).
    virtual long errorNumber(const QString &code, QSqlError::ErrorType type, const QString &text) const = 0;
    // True when `sql` gives a row; false with no row or on failure.
    static bool hasRow(Connection &connection, const QString &sql, const QVariantList &params);

    // Text in single quotes, inner quotes doubled.
    static QString quoteText(const QString &text);
    // "yyyy-MM-dd HH:mm:ss" in local time: how a date and time travels to
    // either engine.
    static QString dateTimeText(const QDateTime &value);
    // Common conversions of bound values (bool, QDate, QDateTime, a null
    // QString, which is empty text and not Null); Money is left to the engine.
    static QVariant commonToDb(const QVariant &value);
    // An amount written as text: blank is 0, otherwise Money::parse.
    static std::optional<Money> moneyFromText(QStringView text);
    static bool isMoney(const QVariant &value);
    // The DEFAULT clause of a column, from its declared default or its type;
    // `moneyDefault` and `now` are the engine's forms.
    QString defaultClause(const ColumnSpec &column) const;
    // CREATE [UNIQUE] INDEX statements of a table.
    static QStringList indexStatements(const TableSpec &table);
    static QString insertColumns(const QString &table, const QStringList &columns);
    // The bounds of a plain prefix pattern (see prefixRange) in an order of
    // case-folded text by code point: *from is the prefix, *to a text above
    // every text whose folded form begins with the prefix's (its last
    // character replaced by the next character without case above it; empty
    // when there is none). False when the pattern is no plain prefix.
    static bool prefixBounds(const QString &pattern, QString *from, QString *to);
    // The condition of prefixRange for bounds made by prefixBounds: the
    // range, after the LIKE when `withLike`.
    static void appendRange(const QString &expression, const QString &pattern, bool withLike, const QString &from,
                            const QString &to, QString *condition, QVariantList *params);

public:
    // The statement that bounds how long this connection waits for a lock
    // held by another one (milliseconds); a longer wait fails with a time-out.
    // Statements themselves keep the command time-out.
    virtual QString lockTimeoutSql(int milliseconds) const = 0;
    // A query with one bound parameter, an index name, that gives a row when
    // the connection's database has an index of that name (in any case).
    virtual QString indexExistsSql() const = 0;
    // The name an index of a declared table has (its declared name, else the
    // table and its columns) and the statement that creates it.
    static QString indexName(const TableSpec &table, const IndexSpec &index);
    static QString createIndex(const TableSpec &table, const IndexSpec &index);

    // The statement that creates a declared view (its select as declared).
    virtual QString createView(const ViewSpec &view) const = 0;
    // A query with one bound parameter, a view name, that gives a row when
    // the connection's database has a view of that name (in any case); a
    // table of that name gives none.
    virtual QString viewExistsSql() const = 0;

    // Columns and indexes of one table, as ServerCatalog::tableColumns and
    // tableIndexes give them (read there; see CatalogColumn, CatalogIndex).
    // `table` is a checked plain name, found in any case; a table the
    // database lacks gives empty lists. Failures are in connection.lastError().
    virtual bool tableColumns(Connection &connection, const QString &table, QList<CatalogColumn> *columns) const = 0;
    // Ordered by index name; key columns in the index's order.
    virtual bool tableIndexes(Connection &connection, const QString &table, QList<CatalogIndex> *indexes) const = 0;

    // ---- Who may do what --------------------------------------------------
    // On PostgreSQL a company database and everything in it belong to the
    // owner's role (ServerCatalog::kPostgresOwnerRole); the company logins
    // (ServerCatalog::kPostgresGroupRole) hold row rights only. The embedded
    // server is one account's and keeps no rights: there each of these does
    // nothing and succeeds.
    //
    // Makes the connection act as the schema's owner for what changes the
    // schema (tables, views, their rights), until endSchemaChange; a login
    // that is not a member of the owner's role is refused with the server's
    // text. Inside a transaction both are undone with it.
    virtual bool beginSchemaChange(Connection &connection) const = 0;
    virtual bool endSchemaChange(Connection &connection) const = 0;
    // Brings the connection's database to that form, whatever form it had:
    // what the company logins' group owned goes to the owner's role, the
    // database's setting that made every session act as that group goes,
    // the company logins may create nothing in it, and their row rights on
    // tables and sequences the owner adds later are given as those are made.
    // Run by an administering login; repeating it changes nothing.
    virtual bool secureDatabase(Connection &connection) const = 0;
    // The company logins' row rights on the connection's database: SELECT,
    // INSERT, UPDATE and DELETE on every table and view, and the sequences,
    // except what `tables` declares read-only for users (SELECT only) and
    // the columns they declare kept to a readers' role (not read at all, the
    // role reading them). Run as the schema's owner; repeating it changes
    // nothing.
    virtual bool grantUserRights(Connection &connection, const QList<TableSpec> &tables) const = 0;
    // Whether the connection's login holds no more than a company login's
    // row rights: false when it is a superuser, may create databases or
    // roles, or is a member of the database's owner. *login is the login's
    // name. False with lastError() set when that cannot be read.
    virtual bool holdsOnlyRowRights(Connection &connection, bool *only, QString *login) const = 0;

protected:
    // The catalogue's type name of an engine's type (its base name in any
    // case, without its size: "VARCHAR", "character varying", "int4",
    // "citext") and whether a size was declared. The one mapping both
    // engines' catalogue reads go through.
    static QString catalogueTypeName(const QString &engineType, bool sized);
};

} // namespace wk
