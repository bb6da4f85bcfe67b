#pragma once

#include "platform/db/SqlDialect.h"

struct sqlite3;

namespace wk {

// The embedded server: one SQLite file per database. Text columns use the
// Unicode case-folding collation registered on each connection (kNoCaseCollation),
// and LIKE is replaced by one that folds case the same way. Money is a 64-bit
// count of ten-thousandths, so SUM is an exact integer sum. Dates and times are
// text "yyyy-MM-dd HH:mm:ss". Journal in WAL mode; write transactions take the
// write lock when they begin (BEGIN IMMEDIATE) and wait up to the command
// time-out for it.
class SqliteDialect : public SqlDialect
{
public:
    static const QString kNoCaseCollation; // "WKNOCASE"
    // Declared types that mark money and date-and-time columns.
    static const QString kMoneyType;    // "MONEY"
    static const QString kDateTimeType; // "DATETIME"

    // Registers the collation and LIKE on a file opened without QtSql, so
    // statements over the program's tables (ANALYZE, an index) can run on it.
    // SQLite's result code.
    static int registerFunctions(sqlite3 *handle);

    QString engineName() const override;
    QString driverName() const override;
    bool prepareConnection(QSqlDatabase &db, int commandTimeoutSeconds, ErrorInfo *error) const override;
    bool applyCommandTimeout(QSqlDatabase &db, int commandTimeoutSeconds, ErrorInfo *error) const override;
    bool makeReadOnly(QSqlDatabase &db, ErrorInfo *error) const override;
    QString beginTransactionSql() const override;
    QString currentDateTime() const override;
    QString digitsOnly(const QString &expression) const override;
    QString sumMoney(const QString &expression) const override;
    QString moneyText(const QString &expression) const override;
    bool prefixRange(Connection &connection, const QString &table, const QString &column, const QString &expression,
                     const QString &pattern, QString *condition, QVariantList *params) const override;
    QVariant toDb(const QVariant &value) const override;
    std::optional<Money> readMoney(const QVariant &value) const override;
    QStringList createTable(const TableSpec &table) const override;
    QString columnDefinition(const ColumnSpec &column) const override;
    bool addColumnIfMissing(Connection &connection, const QString &table, const ColumnSpec &column) const override;
    QList<ValueKind> columnKinds(const QSqlQuery &query) const override;
    bool keyColumns(Connection &connection, const QString &table, QStringList *columns) const override;
    bool mayKeepPrepared(const QString &sql) const override;
    void refreshSchema(QSqlDatabase &db) const override;
    bool isStalePreparedStatement(const QSqlError &error) const override;
    bool linkLost(QSqlDatabase &db) const override;
    QString moneyLiteral(Money amount) const override;
    QString dateTimeLiteral(const QDateTime &value) const override;
    QString layoutFunction(LayoutFunction function, const QStringList &arguments) const override;
    QString lockTimeoutSql(int milliseconds) const override;
    QString indexExistsSql() const override;
    QString createView(const ViewSpec &view) const override;
    QString viewExistsSql() const override;
    bool tableExists(Connection &connection, const QString &table) const override;
    bool columnExists(Connection &connection, const QString &table, const QString &column) const override;
    qint64 databaseBytes(Connection &connection) const override;
    bool tableColumns(Connection &connection, const QString &table, QList<CatalogColumn> *columns) const override;
    bool tableIndexes(Connection &connection, const QString &table, QList<CatalogIndex> *indexes) const override;
    bool beginSchemaChange(Connection &connection) const override;
    bool endSchemaChange(Connection &connection) const override;
    bool secureDatabase(Connection &connection) const override;
    bool grantUserRights(Connection &connection, const QList<TableSpec> &tables) const override;
    bool holdsOnlyRowRights(Connection &connection, bool *only, QString *login) const override;

protected:
    long errorNumber(const QString &code, QSqlError::ErrorType type, const QString &text) const override;
};

} // namespace wk
