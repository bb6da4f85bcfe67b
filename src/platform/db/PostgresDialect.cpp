#include "platform/db/PostgresDialect.h"

#include "platform/MoneyOverflow.h"
#include "platform/db/Connection.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

#include <libpq-fe.h>
#include <poll.h>

namespace wk {

namespace {

// Type oids of the result columns that need reading in the program's types.
constexpr int kNumericOid = 1700;
constexpr int kTimestampOid = 1114;
constexpr int kTimestampTzOid = 1184;

// A statement that reads a page of rows (a LIMIT above one: a page of a
// list, a count that stops past the page) is planned for each run's values.
// From a kept statement's sixth run the server may plan it once for any
// values (a generic plan), which cannot tell how many rows a key selects: a
// page whose key selects a narrow range may then read far more of the table
// than the plan made for its values (several times slower). Prepared afresh,
// each run is planned for its own values; the statement's own cost (a
// prepare and its release) is small beside a page's. A read of the first row
// alone (LIMIT 1) stays kept.
bool plannedForEachRun(const QString &sql)
{
    static const QRegularExpression limit(QStringLiteral("\\bLIMIT\\s+(\\d+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (QRegularExpressionMatchIterator it = limit.globalMatch(sql); it.hasNext();) {
        bool number = false;
        const qlonglong rows = it.next().capturedView(1).toLongLong(&number);
        if (!number || rows > 1)
            return true;
    }
    return false;
}

bool run(QSqlDatabase &db, const QString &sql, ErrorInfo *error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = PostgresDialect().errorFrom(q.lastError());
    return false;
}

} // namespace

QString PostgresDialect::engineName() const { return QStringLiteral("postgres"); }
QString PostgresDialect::driverName() const { return QStringLiteral("QPSQL"); }

bool PostgresDialect::prepareConnection(QSqlDatabase &db, int commandTimeoutSeconds, ErrorInfo *error) const
{
    // NUMERIC arrives as text, so amounts never pass through a double.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return run(db, QStringLiteral("SET DateStyle = 'ISO, YMD'"), error)
        && applyCommandTimeout(db, commandTimeoutSeconds, error);
}

bool PostgresDialect::applyCommandTimeout(QSqlDatabase &db, int commandTimeoutSeconds, ErrorInfo *error) const
{
    // statement_timeout also ends a wait for a lock; 0 is no limit.
    const qint64 ms = commandTimeoutSeconds <= 0 ? 0 : qint64(commandTimeoutSeconds) * 1000;
    return run(db, QStringLiteral("SET statement_timeout = %1").arg(ms), error);
}

bool PostgresDialect::makeReadOnly(QSqlDatabase &db, ErrorInfo *error) const
{
    // Every transaction of the session, the implicit one of a lone
    // statement included.
    return run(db, QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"), error);
}

QString PostgresDialect::beginTransactionSql() const
{
    return QStringLiteral("BEGIN");
}

QString PostgresDialect::currentDateTime() const
{
    // The statement's time (as GetDate() gives it), not the transaction's.
    return QStringLiteral("date_trunc('second', statement_timestamp()::timestamp)");
}

QString PostgresDialect::digitsOnly(const QString &expression) const
{
    return QStringLiteral("(%1 ~ '^[0-9]+$')").arg(expression);
}

QString PostgresDialect::sumMoney(const QString &expression) const
{
    // NUMERIC sums are exact; the cast keeps four decimals.
    return QStringLiteral("CAST(SUM(%1) AS NUMERIC(19,4))").arg(expression);
}

QString PostgresDialect::moneyText(const QString &expression) const
{
    return QStringLiteral("CAST(trim_scale(%1) AS TEXT)").arg(expression);
}

bool PostgresDialect::prefixRange(Connection &connection, const QString &table, const QString &column,
                                  const QString &expression, const QString &pattern, QString *condition,
                                  QVariantList *params) const
{
    // citext orders the lower-case forms by the column's collation: a prefix
    // is a range of that order only where the collation orders by code point
    // (C, POSIX, C.UTF-8 of the C library), on the column or, for the
    // column's default, on the database.
    QString from;
    QString to;
    if (!prefixBounds(pattern, &from, &to))
        return false;
    const bool ordered = hasRow(
        connection,
        QStringLiteral("SELECT 1 FROM pg_catalog.pg_attribute a"
                       " JOIN pg_catalog.pg_class c ON c.oid = a.attrelid"
                       " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                       " LEFT JOIN pg_catalog.pg_collation k ON k.oid = a.attcollation"
                       " JOIN pg_catalog.pg_database d ON d.datname = current_database()"
                       " WHERE a.attnum > 0 AND NOT a.attisdropped"
                       " AND n.nspname = ANY (current_schemas(false))"
                       " AND lower(c.relname) = lower(?) AND lower(a.attname) = lower(?)"
                       " AND a.atttypid = to_regtype('citext')"
                       " AND CASE WHEN k.collname = 'default'"
                       " THEN COALESCE(to_jsonb(d) ->> 'datlocprovider', 'c') = 'c'"
                       " AND d.datcollate IN ('C', 'POSIX', 'C.UTF-8', 'C.utf8')"
                       " ELSE k.collname IN ('C', 'POSIX', 'ucs_basic') END"),
        {table, column});
    if (!ordered)
        return false;
    // citext compares and matches the lower-case forms only. In Latin-1,
    // where the C library's case mapping and the program's agree, the
    // prefix's last character lowered and the next character that is its
    // own lower case bound exactly the texts whose lower-case form begins
    // with the prefix's: the range stands alone (the planner misjudges a
    // LIKE beside it as rare and sorts every row of the range). Elsewhere
    // (the mappings part, as for "İ") the LIKE stays beside the wider range.
    bool latin1 = true;
    for (const QChar c : from)
        latin1 = latin1 && c.unicode() <= 0xFF;
    if (latin1) {
        const QChar last = from.back().toLower();
        for (char16_t d = last.unicode() + 1; d <= 0x17F; ++d) {
            if (QChar(d).toLower() == QChar(d)) {
                appendRange(expression, pattern, false, from, from.chopped(1) + QChar(d), condition, params);
                return true;
            }
        }
    }
    appendRange(expression, pattern, true, from, to, condition, params);
    return true;
}

QVariant PostgresDialect::toDb(const QVariant &value) const
{
    if (isMoney(value))
        return value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value.value<Money>().toString());
    return commonToDb(value);
}

std::optional<Money> PostgresDialect::readMoney(const QVariant &value) const
{
    if (value.isNull())
        return Money();
    if (isMoney(value))
        return value.value<Money>();
    try {
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return Money::fromUnits(value.toLongLong());
        case QMetaType::ULongLong:
            if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            return Money::fromUnits(qint64(value.toULongLong()));
        case QMetaType::Double:
            return Money::fromDouble(value.toDouble());
        case QMetaType::QString:
            // NUMERIC arrives as text ("NaN" and amounts past Money's range
            // do not read), read where the value holds it.
            return moneyFromText(*static_cast<const QString *>(value.constData()));
        default:
            return moneyFromText(value.toString());
        }
    } catch (const MoneyOverflow &) {
        return std::nullopt;
    }
}

QString PostgresDialect::columnDefinition(const ColumnSpec &column) const
{
    QString type;
    switch (column.type) {
    case ColumnType::Identity:
        return column.name + QStringLiteral(" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    case ColumnType::Text:
        type = QStringLiteral("CITEXT");
        break;
    case ColumnType::Integer:
        type = QStringLiteral("INTEGER");
        break;
    case ColumnType::BigInt:
        type = QStringLiteral("BIGINT");
        break;
    case ColumnType::Bit:
        type = QStringLiteral("SMALLINT");
        break;
    case ColumnType::Money:
        type = QStringLiteral("NUMERIC(19,4)");
        break;
    case ColumnType::Double:
        type = QStringLiteral("DOUBLE PRECISION");
        break;
    case ColumnType::DateTime:
        type = QStringLiteral("TIMESTAMP(0)");
        break;
    case ColumnType::Blob:
        type = QStringLiteral("BYTEA");
        break;
    }
    const bool notNull = !column.nullable && column.type != ColumnType::Blob;
    return column.name + QLatin1Char(' ') + type + (notNull ? QStringLiteral(" NOT NULL") : QString())
        + defaultClause(column);
}

QStringList PostgresDialect::createTable(const TableSpec &table) const
{
    QStringList columns;
    for (const ColumnSpec &c : table.columns)
        columns << columnDefinition(c);
    QStringList statements;
    statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, columns.join(QStringLiteral(", ")));
    statements << indexStatements(table);
    return statements;
}

bool PostgresDialect::addColumnIfMissing(Connection &connection, const QString &table, const ColumnSpec &column) const
{
    return connection.execute(
        QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS %2").arg(table, columnDefinition(column)));
}

QList<SqlDialect::ValueKind> PostgresDialect::columnKinds(const QSqlQuery &query) const
{
    const QSqlRecord record = query.record();
    QList<ValueKind> kinds(record.count(), ValueKind::Plain);
    for (int i = 0; i < record.count(); ++i) {
        const int oid = record.field(i).typeID();
        if (oid == kNumericOid)
            kinds[i] = ValueKind::Money;
        else if (oid == kTimestampOid || oid == kTimestampTzOid)
            kinds[i] = ValueKind::DateTime;
    }
    return kinds;
}

bool PostgresDialect::keyColumns(Connection &connection, const QString &table, QStringList *columns) const
{
    QSqlQuery q(connection.sqlDatabase());
    q.prepare(QStringLiteral(
        "SELECT a.attname FROM pg_index i"
        " JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey)"
        " WHERE i.indrelid = to_regclass(?) AND i.indisprimary"
        " ORDER BY array_position(i.indkey::int2[], a.attnum)"));
    q.addBindValue(table);
    if (!q.exec()) {
        connection.setError(errorFrom(q.lastError()));
        return false;
    }
    columns->clear();
    while (q.next())
        columns->append(q.value(0).toString());
    return true;
}

bool PostgresDialect::mayKeepPrepared(const QString &sql) const
{
    // A kept statement whose table changed fails (isStalePreparedStatement)
    // and is prepared again; it never returns other columns unnoticed.
    return !plannedForEachRun(sql);
}

void PostgresDialect::refreshSchema(QSqlDatabase &) const
{
    // Each statement is planned against the tables as they are.
}

bool PostgresDialect::isStalePreparedStatement(const QSqlError &error) const
{
    // "cached plan must not change result type" after a column was added.
    return error.nativeErrorCode() == QLatin1String("0A000");
}

bool PostgresDialect::linkLost(QSqlDatabase &db) const
{
    // The driver's own state: a step that met the end of the link has
    // closed it.
    if (!db.isOpen())
        return true;
    // The driver's libpq connection (its type named by the struct or by
    // the typedef).
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return false;
    PGconn *conn = *static_cast<PGconn *const *>(handle.constData());
    if (!conn)
        return true;
    if (PQstatus(conn) != CONNECTION_OK)
        return true;
    // A server that shuts down ends each session's link after a last
    // message (the FATAL or WARNING of the shutdown). A live idle link has
    // nothing to read; otherwise what arrived is read without waiting
    // (libpq's socket does not block): a read takes the message, the next
    // meets the end of the link, which marks the connection bad.
    pollfd socket{PQsocket(conn), POLLIN, 0};
    if (socket.fd < 0)
        return true;
    if (::poll(&socket, 1, 0) <= 0)
        return false;
    for (int read = 0; read < 3 && PQstatus(conn) == CONNECTION_OK; ++read)
        PQconsumeInput(conn);
    return PQstatus(conn) != CONNECTION_OK;
}

QString PostgresDialect::moneyLiteral(Money amount) const
{
    return amount.toString();
}

QString PostgresDialect::dateTimeLiteral(const QDateTime &value) const
{
    return QStringLiteral("TIMESTAMP ") + quoteText(dateTimeText(value));
}

QString PostgresDialect::textLiteral(const QString &text) const
{
    // An escape string reads its backslashes the same whatever the
    // server's standard_conforming_strings says.
    if (!text.contains(u'\\'))
        return quoteText(text);
    QString escaped = text;
    escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    escaped.replace(QStringLiteral("'"), QStringLiteral("''"));
    return QStringLiteral("E'") + escaped + u'\'';
}

QString PostgresDialect::layoutFunction(LayoutFunction function, const QStringList &a) const
{
    switch (function) {
    case LayoutFunction::Left:
        return QStringLiteral("left(%1, %2)").arg(a.value(0), a.value(1));
    case LayoutFunction::Right:
        return QStringLiteral("right(%1, %2)").arg(a.value(0), a.value(1));
    case LayoutFunction::Text:
        if (a.size() > 1)
            return QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(a.value(0), a.value(1));
        break;
    case LayoutFunction::Decimal:
        return QStringLiteral("CAST(%1 AS NUMERIC(%2, %3))").arg(a.value(0), a.value(1), a.value(2));
    case LayoutFunction::Float:
        return QStringLiteral("CAST(%1 AS DOUBLE PRECISION)").arg(a.value(0));
    case LayoutFunction::DateTime:
        return QStringLiteral("CAST(%1 AS TIMESTAMP(0))").arg(a.value(0));
    case LayoutFunction::Date:
        return QStringLiteral("CAST(%1 AS DATE)").arg(a.value(0));
    default:
        break;
    }
    return SqlDialect::layoutFunction(function, a);
}

bool PostgresDialect::tableExists(Connection &connection, const QString &table) const
{
    return hasRow(connection,
                  QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c"
                                 " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                 " WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f')"
                                 " AND n.nspname = ANY (current_schemas(false))"
                                 " AND lower(c.relname) = lower(?)"),
                  {table});
}

bool PostgresDialect::columnExists(Connection &connection, const QString &table, const QString &column) const
{
    return hasRow(connection,
                  QStringLiteral("SELECT 1 FROM pg_catalog.pg_attribute a"
                                 " JOIN pg_catalog.pg_class c ON c.oid = a.attrelid"
                                 " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                 " WHERE a.attnum > 0 AND NOT a.attisdropped"
                                 " AND n.nspname = ANY (current_schemas(false))"
                                 " AND lower(c.relname) = lower(?) AND lower(a.attname) = lower(?)"),
                  {table, column});
}

qint64 PostgresDialect::databaseBytes(Connection &connection) const
{
    const QVariant size = connection.scalar(QStringLiteral("SELECT pg_catalog.pg_database_size(current_database())"));
    if (!size.isValid() || connection.lastError())
        return -1;
    return size.toLongLong();
}

long PostgresDialect::errorNumber(const QString &code, QSqlError::ErrorType type, const QString &text) const
{
    // SQLSTATE class 28: invalid authorization (28000) and wrong password
    // (28P01). A refused connection reaches QPSQL without a SQLSTATE, only
    // libpq's text.
    if (code.startsWith(QLatin1String("28"))
        || (code.isEmpty()
            && (text.contains(QLatin1String("authentication failed"), Qt::CaseInsensitive)
                || text.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive))))
        return ErrorInfo::kProviderLoginFailed;
    if (code == QLatin1String("42P01")) // undefined table or view
        return ErrorInfo::kProviderNoObject;
    if (code == QLatin1String("42501")) // insufficient privilege
        return ErrorInfo::kProviderPermissionDenied;
    if (code == QLatin1String("57014") // statement time-out (query cancelled)
        || code == QLatin1String("55P03")) // lock wait time-out
        return ErrorInfo::kProviderTimeout;
    if (code.startsWith(QLatin1String("23"))) // integrity constraint violation
        return ErrorInfo::kProviderIntegrity;
    if (code.startsWith(QLatin1String("08")) // connection exception
        || code == QLatin1String("3D000") // database does not exist
        || code.startsWith(QLatin1String("57P"))) // server shut down or not accepting
        return ErrorInfo::kProviderUnspecified;
    if (type == QSqlError::ConnectionError)
        return ErrorInfo::kProviderUnspecified;
    return ErrorInfo::kProviderSyntax;
}

QString PostgresDialect::lockTimeoutSql(int milliseconds) const
{
    return QStringLiteral("SET lock_timeout = %1").arg(qMax(0, milliseconds));
}

QString PostgresDialect::indexExistsSql() const
{
    return QStringLiteral("SELECT 1 FROM pg_catalog.pg_indexes WHERE schemaname = ANY (current_schemas(false))"
                          " AND lower(indexname) = lower(?)");
}

QString PostgresDialect::createView(const ViewSpec &view) const
{
    return QStringLiteral("CREATE VIEW %1 AS %2").arg(view.name, view.select);
}

QString PostgresDialect::viewExistsSql() const
{
    return QStringLiteral("SELECT 1 FROM pg_catalog.pg_views WHERE schemaname = ANY (current_schemas(false))"
                          " AND lower(viewname) = lower(?)");
}

bool PostgresDialect::tableColumns(Connection &connection, const QString &table, QList<CatalogColumn> *columns) const
{
    connection.clearError();
    QSqlQuery q(connection.sqlDatabase());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT a.attname, t.typname, a.atttypmod, a.attnotnull"
                             " FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t ON t.oid = a.atttypid"
                             " WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped"
                             " ORDER BY a.attnum"));
    q.addBindValue(table);
    if (!q.exec()) {
        connection.setError(errorFrom(q.lastError()));
        return false;
    }
    columns->clear();
    while (q.next()) {
        CatalogColumn c;
        c.name = q.value(0).toString();
        const QString type = q.value(1).toString();
        // The type modifier holds the declared size plus 4; a numeric's
        // precision in its upper 16 bits and its scale in the lower ones.
        const int typmod = q.value(2).toInt();
        const bool sized = typmod >= 4;
        c.typeName = catalogueTypeName(type, sized);
        if (sized && type == u"numeric") {
            c.precision = ((typmod - 4) >> 16) & 0xffff;
            c.scale = (typmod - 4) & 0xffff;
        } else if (sized && (type == u"varchar" || type == u"bpchar")) {
            c.precision = typmod - 4;
        }
        c.nullable = !q.value(3).toBool();
        columns->append(c);
    }
    return true;
}

bool PostgresDialect::tableIndexes(Connection &connection, const QString &table, QList<CatalogIndex> *indexes) const
{
    connection.clearError();
    QSqlQuery q(connection.sqlDatabase());
    q.setForwardOnly(true);
    // indoption's bit 0 marks a descending key.
    q.prepare(QStringLiteral("SELECT ic.relname, i.indisunique, pg_catalog.pg_get_indexdef(i.indexrelid, k.n, true),"
                             " (i.indoption[k.n - 1]::int & 1) = 1"
                             " FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class ic ON ic.oid = i.indexrelid"
                             " CROSS JOIN LATERAL generate_series(1, i.indnkeyatts::int) AS k(n)"
                             " WHERE i.indrelid = to_regclass(?)"
                             " ORDER BY lower(ic.relname), ic.relname, k.n"));
    q.addBindValue(table);
    if (!q.exec()) {
        connection.setError(errorFrom(q.lastError()));
        return false;
    }
    indexes->clear();
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (indexes->isEmpty() || indexes->constLast().name != name) {
            CatalogIndex index;
            index.name = name;
            index.unique = q.value(1).toBool();
            indexes->append(index);
        }
        QString key = q.value(2).toString();
        if (q.value(3).toBool())
            key += QStringLiteral("(-)");
        indexes->last().keys << key;
    }
    return true;
}

} // namespace wk
