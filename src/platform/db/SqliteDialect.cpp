#include "platform/db/SqliteDialect.h"

#include "platform/db/Connection.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <limits>

namespace wk {

// This name is written into the declaration of each text column, so it lives in the database
// files: a connection that does not register a collation under the same name cannot compare or
// sort those columns.
const QString SqliteDialect::kNoCaseCollation = QStringLiteral("WKNOCASE");
// Both type names are stored in the table declarations too, and columnKinds recognises columns by
// them. Changing one would make the columns of existing tables read as plain values.
const QString SqliteDialect::kMoneyType = QStringLiteral("MONEY");
const QString SqliteDialect::kDateTimeType = QStringLiteral("DATETIME");

namespace {

QString fromValue16(sqlite3_value *value)
{
    // The text is fetched before its size, since the first call may convert the value to UTF-16
    // and the byte count must be that of the converted form. Two bytes make one QChar.
    const void *text = sqlite3_value_text16(value);
    const int bytes = sqlite3_value_bytes16(value);
    return QString(reinterpret_cast<const QChar *>(text), bytes / 2);
}

int compareFolded(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The collation of text columns: Unicode case folding, so "ção" = "ÇÃO".
// All-ASCII text (the usual codes) is compared without decoding.
int noCaseCollation(void *, int length1, const void *text1, int length2, const void *text2)
{
    const auto *a = static_cast<const unsigned char *>(text1);
    const auto *b = static_cast<const unsigned char *>(text2);
    const int n = std::min(length1, length2);
    for (int i = 0; i < n; ++i) {
        unsigned ca = a[i];
        unsigned cb = b[i];
        // A byte of 0x80 or more belongs to a multi-byte UTF-8 character. Both texts are then
        // compared whole, which agrees with the loop because all bytes before this one were equal
        // after folding.
        if ((ca | cb) & 0x80u)
            return compareFolded(QString::fromUtf8(reinterpret_cast<const char *>(a), length1),
                                 QString::fromUtf8(reinterpret_cast<const char *>(b), length2));
        // Letters fold to lower case, as Qt's folding does, so that both paths give one order: "_"
        // (0x5F) sorts before "A" (taken as 0x61) in each. An index built on the collation is only
        // usable while that order is consistent.
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // One text is the beginning of the other here, and the shorter sorts first. Trailing blanks
    // count, so "ab" and "ab " differ.
    return length1 == length2 ? 0 : (length1 < length2 ? -1 : 1);
}

// One step of a parsed pattern: any run of characters, exactly one UTF-16 unit, or one case-folded
// literal. `ch` has a meaning for Literal only.
struct PatternToken
{
    enum Kind { Any, One, Literal } kind;
    QChar ch;
};

// LIKE with '%' and '_', case folded as the collation does; `escape` (if not
// null) makes the next character literal.
bool likeMatch(const QString &pattern, const QString &text, QChar escape)
{
    QList<PatternToken> tokens;
    tokens.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // The escaped character is taken out of the pattern here, so "\%" gives a literal "%". An
        // escape character at the very end has nothing to escape and is treated like any other
        // character by the branches below.
        if (!escape.isNull() && c == escape && i + 1 < pattern.size())
            tokens.append(PatternToken{PatternToken::Literal, pattern.at(++i).toCaseFolded()});
        else if (c == QLatin1Char('%'))
            tokens.append(PatternToken{PatternToken::Any, QChar()});
        else if (c == QLatin1Char('_'))
            tokens.append(PatternToken{PatternToken::One, QChar()});
        else
            tokens.append(PatternToken{PatternToken::Literal, c.toCaseFolded()});
    }
    const QString folded = text.toCaseFolded();
    // starP is the last "%" met and starT the text position up to which it reaches. On a mismatch
    // that "%" takes one more character and matching resumes behind it. "%ab" on "aab": "a"
    // matches, "b" fails on the second "a", the "%" takes the first "a", and "ab" then matches the
    // rest.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < folded.size()) {
        if (p < tokens.size() && (tokens[p].kind == PatternToken::One
                                  || (tokens[p].kind == PatternToken::Literal && tokens[p].ch == folded.at(t)))) {
            ++t;
            ++p;
        } else if (p < tokens.size() && tokens[p].kind == PatternToken::Any) {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up, so only "%" may remain, as it can match nothing. Empty text therefore
    // matches "" and "%" but not "_".
    while (p < tokens.size() && tokens[p].kind == PatternToken::Any)
        ++p;
    return p == tokens.size();
}

// like(pattern, text [, escape]): SQLite calls it for "text LIKE pattern".
void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // A Null operand gives Null and not 0, as LIKE does in SQL; with 0, a NOT LIKE condition would
    // start to keep rows whose column is Null.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    QChar escape;
    if (argc == 3) {
        const QString e = fromValue16(argv[2]);
        // The size counts UTF-16 units, so an empty text and a character outside the basic plane
        // (two units) both fail the statement.
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0);
    }
    sqlite3_result_int(context, likeMatch(fromValue16(argv[0]), fromValue16(argv[1]), escape) ? 1 : 0);
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    // The type name is checked before the cast, because the handle of another driver would be read
    // as the wrong pointer type. Both callers take a null result as a failure.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

bool run(QSqlDatabase &db, const QString &sql, ErrorInfo *error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    // A null `error` drops only the details; the caller still gets false.
    if (error)
        *error = SqliteDialect().errorFrom(q.lastError());
    return false;
}

} // namespace

QString SqliteDialect::engineName() const { return QStringLiteral("sqlite"); }
QString SqliteDialect::driverName() const { return QStringLiteral("QSQLITE"); }

// Functions and collations belong to the open handle and not to the file, so each new connection
// needs its own registration. The first call that fails stops the rest, and its SQLite code is
// returned.
int SqliteDialect::registerFunctions(sqlite3 *handle)
{
    const QByteArray collation = kNoCaseCollation.toLatin1();
    int rc = sqlite3_create_collation_v2(handle, collation.constData(), SQLITE_UTF8, nullptr,
                                         noCaseCollation, nullptr);
    // These replace the built-in LIKE, with two arguments and, below, with ESCAPE as the third.
    // SQLite does not use an index for LIKE by itself once like() is replaced; prefixRange makes
    // up for that with a written range.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(handle, "like", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                        likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(handle, "like", 3, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                        likeFunction, nullptr, nullptr, nullptr);
    return rc;
}

bool SqliteDialect::prepareConnection(QSqlDatabase &db, int commandTimeoutSeconds, ErrorInfo *error) const
{
    sqlite3 *handle = handleOf(db);
    if (!handle) {
        if (error)
            *error = ErrorInfo(ErrorInfo::kProviderUnspecified, QStringLiteral("no SQLite handle"));
        return false;
    }
    if (registerFunctions(handle) != SQLITE_OK) {
        if (error)
            *error = ErrorInfo(ErrorInfo::kProviderUnspecified, QString::fromUtf8(sqlite3_errmsg(handle)));
        return false;
    }
    // WAL lets readers go on while one workstation writes. A read-only file
    // keeps its journal mode; that is no reason to refuse it.
    QSqlQuery wal(db);
    wal.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    return applyCommandTimeout(db, commandTimeoutSeconds, error);
}

// The limit is on waiting for another connection's lock; a statement that is merely slow is not
// cut short. Seconds are multiplied in 64 bits and capped: 30 gives 30000, while 3000000 would
// pass the int range and gives INT_MAX.
bool SqliteDialect::applyCommandTimeout(QSqlDatabase &db, int commandTimeoutSeconds, ErrorInfo *error) const
{
    // 0 means no limit: wait as long as SQLite lets us.
    const long long ms = commandTimeoutSeconds <= 0 ? INT_MAX : std::min<long long>(INT_MAX, commandTimeoutSeconds * 1000LL);
    return run(db, QStringLiteral("PRAGMA busy_timeout=%1").arg(ms), error);
}

bool SqliteDialect::makeReadOnly(QSqlDatabase &db, ErrorInfo *error) const
{
    return run(db, QStringLiteral("PRAGMA query_only = ON"), error);
}

QString SqliteDialect::beginTransactionSql() const
{
    // Takes the write lock at the start, where the busy time-out can wait for it. After a plain
    // BEGIN the transaction could read first and then be refused at its first write, because
    // another connection had written meanwhile.
    return QStringLiteral("BEGIN IMMEDIATE");
}

QString SqliteDialect::currentDateTime() const
{
    // Gives text in the form of dateTimeText, so that computed and bound times compare and sort
    // correctly as text.
    return QStringLiteral("datetime('now','localtime')");
}

QString SqliteDialect::digitsOnly(const QString &expression) const
{
    // GLOB looks for one character that is no digit. Empty text has none and would pass, hence the
    // first test: "012" is accepted, "" and "-1" are not. The expression is written twice, so it
    // must not hold a "?" parameter.
    return QStringLiteral("(%1 <> '' AND %1 NOT GLOB '*[^0-9]*')").arg(expression);
}

// The sum is in scaled units like its column, and has no declared type by which columnKinds could
// know it as money. Over no rows it is Null, which readMoney gives as 0.
QString SqliteDialect::sumMoney(const QString &expression) const
{
    // Amounts are integers here: SUM is an exact integer sum (and fails on
    // overflow rather than going to floating point).
    return QStringLiteral("SUM(%1)").arg(expression);
}

bool SqliteDialect::prefixRange(Connection &connection, const QString &table, const QString &column,
                                const QString &expression, const QString &pattern, QString *condition,
                                QVariantList *params) const
{
    // The column must be text in the program's own collation, which orders
    // case-folded text by code unit as the program's like() matches it. The
    // range holds every match and the LIKE stays beside it: SQLite's planner
    // reads the range from the index in the column's order and stops at the
    // page's end.
    QString from;
    QString to;
    // This test needs no database, so a pattern that is no plain prefix costs no catalogue lookup.
    if (!prefixBounds(pattern, &from, &to))
        return false;
    sqlite3 *handle = handleOf(connection.sqlDatabase());
    if (!handle)
        return false;
    const char *type = nullptr;
    const char *collation = nullptr;
    // The lookup fails for a view or an unknown name, and a column declared without a type gives a
    // null type. In each case the caller keeps its plain LIKE.
    if (sqlite3_table_column_metadata(handle, nullptr, table.toUtf8().constData(), column.toUtf8().constData(),
                                      &type, &collation, nullptr, nullptr, nullptr)
            != SQLITE_OK
        || !type || !collation)
        return false;
    const QString declared = QString::fromUtf8(type).toUpper();
    // Follows SQLite's affinity rules, in which INT wins over the text words: "CHARINT" is an
    // integer column. Numbers sort before all text in SQLite, so on a column that stores numbers
    // the range could miss rows that the LIKE keeps.
    const bool textAffinity = !declared.contains(QStringLiteral("INT"))
        && (declared.contains(QStringLiteral("TEXT")) || declared.contains(QStringLiteral("CHAR"))
            || declared.contains(QStringLiteral("CLOB")));
    if (!textAffinity || QString::fromUtf8(collation).compare(kNoCaseCollation, Qt::CaseInsensitive) != 0)
        return false;
    // The outputs are first touched here, so each refusal above leaves *condition and *params as
    // they were.
    appendRange(expression, pattern, true, from, to, condition, params);
    return true;
}

QString SqliteDialect::moneyText(const QString &expression) const
{
    // The stored integer counts units of Money::kScale: sign, whole units,
    // then the decimals without their trailing zeros (no point when none is
    // left).
    const QString magnitude = QStringLiteral("abs(") + expression + u')';
    const QString scale = QString::number(Money::kScale);
    const QString zeros(Money::kDecimals, u'0');
    // With four decimals, 12345000 gives "1234", then ".5000" trimmed to ".5"; -1 gives "-0.0001".
    // For 20000 the zeros go first and then the bare point, leaving "2". Only the decimal part is
    // trimmed, so 100 keeps its zeros. The expression appears three times and must not hold a "?"
    // parameter.
    return QStringLiteral("(CASE WHEN ") + expression + QStringLiteral("<0 THEN '-' ELSE '' END || (") + magnitude
        + u'/' + scale + QStringLiteral(") || rtrim(rtrim('.' || substr('") + zeros + QStringLiteral("' || (")
        + magnitude + QStringLiteral(" % ") + scale + QStringLiteral("), -") + QString::number(Money::kDecimals)
        + QStringLiteral("), '0'), '.'))");
}

QVariant SqliteDialect::toDb(const QVariant &value) const
{
    // An amount is bound as its raw integer, 1234.5 as 12345000, and a null one as an integer
    // Null. This comes before commonToDb, which does not convert Money.
    if (isMoney(value))
        return value.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(qlonglong(value.value<Money>().raw()));
    return commonToDb(value);
}

std::optional<Money> SqliteDialect::readMoney(const QVariant &value) const
{
    if (value.isNull())
        return Money();
    if (isMoney(value))
        return value.value<Money>();
    // Amounts are stored as whole ten-thousandths.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return Money::fromRaw(value.toLongLong());
    case QMetaType::ULongLong:
        // A larger value would turn negative in the cast to a signed integer.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return Money::fromRaw(qint64(value.toULongLong()));
    case QMetaType::Double: {
        // Beyond 2^63 llround has no answer.
        const double raw = value.toDouble();
        // The limit lies just under 2^63 (about 9.22e18). The double counts raw units as well, as
        // the integers above do.
        if (!std::isfinite(raw) || std::fabs(raw) >= 9.2e18)
            return std::nullopt;
        return Money::fromRaw(std::llround(raw));
    }
    default:
        // Text is read as a written amount and not as raw units: the text "12345000" is about
        // twelve million, while the integer 12345000 is 1234.5.
        return moneyFromText(value.toString());
    }
}

QString SqliteDialect::columnDefinition(const ColumnSpec &column) const
{
    QString type;
    switch (column.type) {
    case ColumnType::Identity:
        // SQLite accepts AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, which then
        // is the row's own id. AUTOINCREMENT also keeps the numbers of deleted rows from being
        // given out again. No default or NOT NULL is added, hence the early return.
        return column.name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Text:
        type = QStringLiteral("TEXT");
        break;
    case ColumnType::Integer:
    case ColumnType::BigInt:
    case ColumnType::Bit:
        type = QStringLiteral("INTEGER");
        break;
    case ColumnType::Money:
        // SQLite gives this unknown type name numeric affinity, so whole amounts stay integers.
        // The same holds for the date type below, where text such as "2024-01-31 08:00:00" is no
        // number and stays text.
        type = kMoneyType;
        break;
    case ColumnType::Double:
        type = QStringLiteral("REAL");
        break;
    case ColumnType::DateTime:
        type = kDateTimeType;
        break;
    case ColumnType::Blob:
        type = QStringLiteral("BLOB");
        break;
    }
    // A Blob column accepts Null even when it is declared as not nullable. For the other types the
    // default matters too: ALTER TABLE refuses a NOT NULL column whose default is missing or Null.
    const bool notNull = !column.nullable && column.type != ColumnType::Blob;
    QString def = column.name + QLatin1Char(' ') + type + (notNull ? QStringLiteral(" NOT NULL") : QString())
        + defaultClause(column);
    // With the collation in the declaration, comparisons, sorting and indexes on the column ignore
    // case without each statement asking for it.
    if (column.type == ColumnType::Text)
        def += QStringLiteral(" COLLATE ") + kNoCaseCollation;
    return def;
}

QStringList SqliteDialect::createTable(const TableSpec &table) const
{
    QStringList columns;
    for (const ColumnSpec &c : table.columns)
        columns << columnDefinition(c);
    QStringList statements;
    // The table's statement comes first because the index statements name the table; the list has
    // to be run in order.
    statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, columns.join(QStringLiteral(", ")));
    statements << indexStatements(table);
    return statements;
}

bool SqliteDialect::addColumnIfMissing(Connection &connection, const QString &table, const ColumnSpec &column) const
{
    // NOCASE folds ASCII letters only, which is also how SQLite compares identifiers.
    const QVariant found = connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
        {table, column.name});
    // COUNT gives a row even for an unknown table, so an invalid value means that the query
    // failed.
    if (!found.isValid())
        return false;
    if (found.toLongLong() > 0)
        return true;
    // An Identity column cannot be added this way, since SQLite refuses a PRIMARY KEY in ADD
    // COLUMN.
    return connection.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, columnDefinition(column)));
}

QList<SqlDialect::ValueKind> SqliteDialect::columnKinds(const QSqlQuery &query) const
{
    const int count = query.record().count();
    QList<ValueKind> kinds(count, ValueKind::Plain);
    const QVariant h = query.result() ? query.result()->handle() : QVariant();
    // The type name guards the cast below. Without a usable statement handle all columns stay
    // Plain.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return kinds;
    sqlite3_stmt *stmt = *static_cast<sqlite3_stmt *const *>(h.constData());
    if (!stmt)
        return kinds;
    for (int i = 0; i < count && i < sqlite3_column_count(stmt); ++i) {
        // SQLite knows a declared type only for a result column taken straight from a table
        // column, also through a view or subquery. An expression such as SUM(x) has none and stays
        // Plain.
        const char *decl = sqlite3_column_decltype(stmt, i);
        if (!decl)
            continue;
        const QString type = QString::fromLatin1(decl);
        if (type.compare(kMoneyType, Qt::CaseInsensitive) == 0)
            kinds[i] = ValueKind::Money;
        else if (type.compare(kDateTimeType, Qt::CaseInsensitive) == 0)
            kinds[i] = ValueKind::DateTime;
    }
    return kinds;
}

bool SqliteDialect::keyColumns(Connection &connection, const QString &table, QStringList *columns) const
{
    QSqlQuery q(connection.sqlDatabase());
    // pk is 0 for a column outside the key and otherwise its place in the key, counted from 1, so
    // the order is that of the declared key. An unknown table gives no rows: the result is true
    // with an empty list.
    q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"));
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

bool SqliteDialect::mayKeepPrepared(const QString &sql) const
{
    // SQLite prepares a statement again by itself after a schema change; for
    // "SELECT *" that can change its column count under QtSql, which sized its
    // row buffer before. Such statements are prepared anew each time, after
    // refreshSchema; COUNT(*) and the like are safe.
    for (qsizetype i = sql.indexOf(QLatin1Char('*')); i >= 0; i = sql.indexOf(QLatin1Char('*'), i + 1)) {
        qsizetype before = i - 1;
        while (before >= 0 && sql.at(before).isSpace())
            --before;
        qsizetype after = i + 1;
        while (after < sql.size() && sql.at(after).isSpace())
            ++after;
        // Only a star alone in parentheses passes, blanks allowed: "COUNT( * )" may be kept. A
        // product "a * b" or a star inside a text literal is refused as well, which costs no more
        // than preparing the statement again.
        if (before < 0 || sql.at(before) != QLatin1Char('(') || after >= sql.size() || sql.at(after) != QLatin1Char(')'))
            return false;
    }
    return true;
}

void SqliteDialect::refreshSchema(QSqlDatabase &db) const
{
    // SQLite prepares against the schema it read last and notices a change
    // only when the statement first runs, after QtSql has counted its
    // columns. Reading the schema table first brings the schema up to date.
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
}

bool SqliteDialect::isStalePreparedStatement(const QSqlError &) const
{
    // SQLite prepares a statement again by itself when the schema changed.
    return false;
}

bool SqliteDialect::linkLost(QSqlDatabase &) const
{
    // A file of this process: there is no server to go away.
    return false;
}

QString SqliteDialect::moneyLiteral(Money amount) const
{
    // Raw units without quotes, 12345000 for 1234.5, so the literal compares directly with a
    // stored amount.
    return QString::number(amount.raw());
}

QString SqliteDialect::dateTimeLiteral(const QDateTime &value) const
{
    return quoteText(dateTimeText(value));
}

QString SqliteDialect::layoutFunction(LayoutFunction function, const QStringList &a) const
{
    switch (function) {
    case LayoutFunction::Left:
        return QStringLiteral("substr(%1, 1, %2)").arg(a.value(0), a.value(1));
    // The parentheses keep the minus over a whole expression: for a count of 1+2 the start is
    // -(1+2) and not -1+2.
    case LayoutFunction::Right:
        // A negative start counts from the end; a count of 0 gives "".
        return QStringLiteral("substr(%1, -(%2), %2)").arg(a.value(0), a.value(1));
    case LayoutFunction::Text:
        // Without a length the plain cast of the base class is used.
        if (a.size() > 1)
            return QStringLiteral("substr(CAST(%1 AS TEXT), 1, %2)").arg(a.value(0), a.value(1));
        break;
    // Only the scale, the third argument, has an effect; the precision before it is not applied.
    case LayoutFunction::Decimal:
        // No exact decimals here: a float rounded to the scale.
        return QStringLiteral("round(CAST(%1 AS REAL), %2)").arg(a.value(0), a.value(2));
    case LayoutFunction::Float:
        return QStringLiteral("CAST(%1 AS REAL)").arg(a.value(0));
    // datetime() and date() give Null, and no error, for text they cannot read as a date.
    case LayoutFunction::DateTime:
        return QStringLiteral("datetime(%1)").arg(a.value(0));
    case LayoutFunction::Date:
        return QStringLiteral("date(%1)").arg(a.value(0));
    default:
        break;
    }
    return SqlDialect::layoutFunction(function, a);
}

bool SqliteDialect::tableExists(Connection &connection, const QString &table) const
{
    // A view counts as a table here; viewExistsSql is the query that tells them apart.
    return hasRow(connection,
                  QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view')"
                                 " AND name = ? COLLATE NOCASE"),
                  {table});
}

bool SqliteDialect::columnExists(Connection &connection, const QString &table, const QString &column) const
{
    return hasRow(connection, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                  {table, column});
}

qint64 SqliteDialect::databaseBytes(Connection &connection) const
{
    const QVariant count = connection.scalar(QStringLiteral("PRAGMA page_count"));
    const QVariant size = connection.scalar(QStringLiteral("PRAGMA page_size"));
    if (!count.isValid() || !size.isValid() || connection.lastError())
        return -1;
    // 256 pages of 4096 bytes give 1048576. Free pages are counted too, so deleting rows alone
    // need not lower the result.
    return count.toLongLong() * size.toLongLong();
}

long SqliteDialect::errorNumber(const QString &code, QSqlError::ErrorType type, const QString &text) const
{
    // Extended result codes keep the primary code in the low byte.
    switch (code.toInt() & 0xFF) {
    // SQLite uses this one code for syntax errors and missing objects alike, so only the message
    // tells them apart. A missing column is not singled out and ends as a syntax error.
    case SQLITE_ERROR:
        if (text.contains(QLatin1String("no such table"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("no such view"), Qt::CaseInsensitive))
            return ErrorInfo::kProviderNoObject;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorInfo::kProviderTimeout;
    // The unique-key code 2067 is 0x813; its low byte 0x13 is 19, SQLITE_CONSTRAINT, so all kinds
    // of constraint failure arrive here.
    case SQLITE_CONSTRAINT:
        return ErrorInfo::kProviderIntegrity;
    case SQLITE_AUTH:
        return ErrorInfo::kProviderLoginFailed;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
        return ErrorInfo::kProviderUnspecified;
    default:
        break;
    }
    // Codes not settled above are judged by the driver's error type.
    if (type == QSqlError::ConnectionError)
        return ErrorInfo::kProviderUnspecified;
    return ErrorInfo::kProviderSyntax;
}

QString SqliteDialect::lockTimeoutSql(int milliseconds) const
{
    // Sets the same value as applyCommandTimeout, so the one run last counts. Zero means the
    // opposite here: a locked statement fails at once, where 0 seconds there means the longest
    // wait.
    return QStringLiteral("PRAGMA busy_timeout=%1").arg(qMax(0, milliseconds));
}

QString SqliteDialect::indexExistsSql() const
{
    return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE");
}

QString SqliteDialect::createView(const ViewSpec &view) const
{
    // Both texts are put in by one arg call, so a "%1" inside the view's select, as in LIKE '%1',
    // is left as it is.
    return QStringLiteral("CREATE VIEW %1 AS %2").arg(view.name, view.select);
}

QString SqliteDialect::viewExistsSql() const
{
    return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE");
}

bool SqliteDialect::tableColumns(Connection &connection, const QString &table, QList<CatalogColumn> *columns) const
{
    // Cleared first, so that an older failure is not taken for one of this read.
    connection.clearError();
    QSqlQuery q(connection.sqlDatabase());
    q.setForwardOnly(true);
    // "notnull" is quoted because NOTNULL is also an operator in SQLite.
    q.prepare(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"));
    q.addBindValue(table);
    if (!q.exec()) {
        connection.setError(errorFrom(q.lastError()));
        return false;
    }
    // The declared type as written: a base name and an optional size,
    // "NUMERIC(15,4)", "VARCHAR (10)", "character varying(20)".
    static const QRegularExpression declared(
        QStringLiteral("^([^(]*?)\\s*(?:\\(\\s*([0-9]+)\\s*(?:,\\s*([0-9]+)\\s*)?\\))?$"));
    columns->clear();
    while (q.next()) {
        CatalogColumn c;
        c.name = q.value(0).toString();
        const QString type = q.value(1).toString().trimmed();
        // "NUMERIC(15,4)" is split into "NUMERIC", 15 and 4; "TEXT" leaves the sizes empty. A form
        // that does not match, such as "VARCHAR(MAX)", is passed on whole and counts as unsized.
        const QRegularExpressionMatch m = declared.match(type);
        const bool sized = m.hasMatch() && m.capturedLength(2) > 0;
        c.typeName = catalogueTypeName(m.hasMatch() ? m.captured(1) : type, sized);
        if (sized && (c.typeName == u"numeric" || c.typeName == u"decimal")) {
            c.precision = m.captured(2).toInt();
            // "NUMERIC(15)" has no second number, which means a scale of 0.
            c.scale = m.capturedLength(3) > 0 ? m.captured(3).toInt() : 0;
        } else if (sized && (c.typeName == u"varchar" || c.typeName == u"char" || c.typeName == u"nvarchar"
                             || c.typeName == u"nchar")) {
            // For text types the precision holds the declared length.
            c.precision = m.captured(2).toInt();
        }
        // A key column never holds Null, whatever its declaration says.
        c.nullable = q.value(2).toInt() == 0 && q.value(3).toInt() == 0;
        columns->append(c);
    }
    return true;
}

bool SqliteDialect::tableIndexes(Connection &connection, const QString &table, QList<CatalogIndex> *indexes) const
{
    connection.clearError();
    QSqlQuery q(connection.sqlDatabase());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT il.name, il.\"unique\", ix.name, ix.\"desc\""
                             " FROM pragma_index_list(?) AS il, pragma_index_xinfo(il.name) AS ix"
                             " WHERE ix.key = 1 ORDER BY lower(il.name), il.name, ix.seqno"));
    q.addBindValue(table);
    if (!q.exec()) {
        connection.setError(errorFrom(q.lastError()));
        return false;
    }
    indexes->clear();
    while (q.next()) {
        const QString name = q.value(0).toString();
        // One row arrives per key column, so a changed name starts a new index and further rows
        // add to the last one. This relies on the query's order.
        if (indexes->isEmpty() || indexes->constLast().name != name) {
            CatalogIndex index;
            index.name = name;
            index.unique = q.value(1).toInt() != 0;
            indexes->append(index);
        }
        // An expression key has no column name.
        QString key = q.value(2).toString();
        // A descending key is marked behind its name, as in "Data(-)".
        if (q.value(3).toInt() != 0)
            key += QStringLiteral("(-)");
        indexes->last().keys << key;
    }
    return true;
}

// The embedded server is one account's: it keeps no rights of its own.
bool SqliteDialect::beginSchemaChange(Connection &) const
{
    return true;
}

bool SqliteDialect::endSchemaChange(Connection &) const
{
    return true;
}

bool SqliteDialect::secureDatabase(Connection &) const
{
    return true;
}

bool SqliteDialect::grantUserRights(Connection &, const QList<TableSpec> &) const
{
    return true;
}

// With no rights kept there is nothing a login could hold beyond them, so the answer is yes
// without a query. `login` may be null, `only` may not.
bool SqliteDialect::holdsOnlyRowRights(Connection &connection, bool *only, QString *login) const
{
    *only = true;
    if (login)
        *login = connection.login();
    return true;
}

} // namespace wk
