/*
 * Builds fragments of SQL text and converts values between Qt types and what a database stores.
 * Whole statements come out with "?" marks in the order of the column list, so callers bind their
 * values in that same order, while defaults are written into the text as literals. The default
 * clause calls moneyLiteral, dateTimeLiteral and currentDateTime for the parts it does not spell
 * itself, and errorFrom leaves the number to errorNumber. Table, column and expression texts go in
 * as given, without quoting, so they must be valid SQL already. Only hasRow runs a statement; the
 * rest work on their arguments alone.
 */
#include "platform/db/SqlDialect.h"

#include "platform/db/Connection.h"

#include <QDate>

#include <algorithm>

namespace wk {

SqlDialect::~SqlDialect() = default;

QString SqlDialect::quoteText(const QString &text)
{
    QString quoted = text;
    // Doubling the quote keeps it inside the literal: O'Brien becomes 'O''Brien'. Backslashes are
    // left as they are.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString SqlDialect::textLiteral(const QString &text) const
{
    return quoteText(text);
}

// A missing argument reads as empty text through value(), which avoids an index out of range but
// leaves incomplete SQL, so the caller must pass the full number. A function with no case here
// gives an empty string.
QString SqlDialect::layoutFunction(LayoutFunction function, const QStringList &a) const
{
    switch (function) {
    case LayoutFunction::Substring:
        return QStringLiteral("substr(%1, %2, %3)").arg(a.value(0), a.value(1), a.value(2));
    case LayoutFunction::LTrim:
        return QStringLiteral("ltrim(%1)").arg(a.value(0));
    case LayoutFunction::RTrim:
        return QStringLiteral("rtrim(%1)").arg(a.value(0));
    case LayoutFunction::Upper:
        return QStringLiteral("upper(%1)").arg(a.value(0));
    case LayoutFunction::Lower:
        return QStringLiteral("lower(%1)").arg(a.value(0));
    case LayoutFunction::Length:
        // Trailing blanks are not counted: "ab" followed by two blanks has length 2.
        return QStringLiteral("length(rtrim(%1))").arg(a.value(0));
    case LayoutFunction::Coalesce:
        return QStringLiteral("coalesce(%1)").arg(a.join(QStringLiteral(", ")));
    case LayoutFunction::Text:
        return QStringLiteral("CAST(%1 AS TEXT)").arg(a.value(0));
    case LayoutFunction::Integer:
        return QStringLiteral("CAST(%1 AS INTEGER)").arg(a.value(0));
    default:
        return {};
    }
}

QString SqlDialect::dateTimeText(const QDateTime &value)
{
    // The text carries no offset, so a value in UTC or another zone is first turned into local
    // time: 10:00 UTC is written as 11:00:00 where local time is one hour ahead. Milliseconds are
    // dropped.
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool SqlDialect::isMoney(const QVariant &value)
{
    // The stored type must be Money itself; a number or text that could be converted does not
    // count.
    return value.metaType() == QMetaType::fromType<Money>();
}

QVariant SqlDialect::commonToDb(const QVariant &value)
{
    // Null goes through untouched before the type is looked at, so a typed null does not turn into
    // 0 or an empty text.
    if (value.isNull())
        return value;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QVariant(value.toBool() ? 1 : 0);
    case QMetaType::QDate:
        return QVariant(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QDateTime:
        return QVariant(dateTimeText(value.toDateTime()));
    case QMetaType::QString:
        // A text is never Null (QtSql would bind a null QString as Null):
        // Null is only an empty QVariant.
        if (static_cast<const QString *>(value.constData())->isNull())
            return QVariant(QString(QLatin1String("")));
        return value;
    // Numbers and Money fall through here unchanged; a caller that needs another form for Money
    // has to convert it itself.
    default:
        return value;
    }
}

std::optional<Money> SqlDialect::moneyFromText(QStringView text)
{
    // The usual amount is read at once; blank text only once it is not.
    if (const std::optional<Money> amount = Money::parse(text))
        return amount;
    // Blank text counts as a default Money, while other unreadable text gives nullopt, so the
    // caller can tell an empty field from a bad one.
    if (text.trimmed().isEmpty())
        return Money();
    return std::nullopt;
}

QString SqlDialect::defaultClause(const ColumnSpec &column) const
{
    const QVariant &def = column.defaultValue;
    // An invalid QVariant means that no default was declared, whereas a valid one holding null
    // asks for DEFAULT NULL in so many words.
    if (def.isValid()) {
        if (def.isNull())
            return QStringLiteral(" DEFAULT NULL");
        if (isMoney(def))
            return QStringLiteral(" DEFAULT ") + moneyLiteral(def.value<Money>());
        switch (def.metaType().id()) {
        case QMetaType::Bool:
            return def.toBool() ? QStringLiteral(" DEFAULT 1") : QStringLiteral(" DEFAULT 0");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // A whole number on a money column goes to Money::fromUnits, so it counts that type's
            // units and is not written as a plain integer.
            if (column.type == ColumnType::Money)
                return QStringLiteral(" DEFAULT ") + moneyLiteral(Money::fromUnits(def.toLongLong()));
            return QStringLiteral(" DEFAULT ") + QString::number(def.toLongLong());
        case QMetaType::Double:
            // Seventeen significant digits are enough to read back the same double: 0.1 is written
            // as 0.10000000000000001.
            return QStringLiteral(" DEFAULT ") + QString::number(def.toDouble(), 'g', 17);
        case QMetaType::QDateTime:
            return QStringLiteral(" DEFAULT ") + dateTimeLiteral(def.toDateTime());
        default:
            return QStringLiteral(" DEFAULT ") + quoteText(def.toString());
        }
    }
    // Without a declared default, a nullable column needs no clause; the others get their type's
    // empty value, so that an insert may leave the column out.
    if (column.nullable)
        return {};
    switch (column.type) {
    case ColumnType::Text:
        return QStringLiteral(" DEFAULT ''");
    case ColumnType::Integer:
    case ColumnType::BigInt:
    case ColumnType::Double:
    case ColumnType::Bit:
        return QStringLiteral(" DEFAULT 0");
    case ColumnType::Money:
        return QStringLiteral(" DEFAULT ") + moneyLiteral(Money());
    case ColumnType::DateTime:
        // The parentheses are needed because SQLite takes a general expression as a default only
        // inside them.
        return QStringLiteral(" DEFAULT (") + currentDateTime() + QLatin1Char(')');
    case ColumnType::Identity:
    case ColumnType::Blob:
        return {};
    }
    return {};
}

QStringList SqlDialect::indexStatements(const TableSpec &table)
{
    QStringList statements;
    for (const IndexSpec &index : table.indexes)
        statements << createIndex(table, index);
    return statements;
}

QString SqlDialect::indexName(const TableSpec &table, const IndexSpec &index)
{
    // Table T with columns a and b gives T_a_b. Uniqueness and the `where` filter play no part in
    // that name, so two indexes over the same columns need a name of their own on at least one of
    // them.
    return index.name.isEmpty() ? table.name + QLatin1Char('_') + index.columns.join(QLatin1Char('_')) : index.name;
}

QString SqlDialect::createIndex(const TableSpec &table, const IndexSpec &index)
{
    // A `where` text makes a partial index and goes in as raw SQL. All five parts are filled in
    // one pass, so a "%1" inside one of them is not taken for a placeholder.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), indexName(table, index), table.name,
             index.columns.join(QStringLiteral(", ")),
             index.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + index.where);
}

// Takes a driver's native date types as well as text. The form dateTimeText writes is tried first,
// then ISO, then a bare date, which becomes the start of that day. Null and unreadable text both
// give an invalid QDateTime, with no error reported.
QDateTime SqlDialect::dateTimeFromDb(const QVariant &value) const
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QString SqlDialect::firstRows(const QString &select, int n) const
{
    // The clause is simply added at the end, so `select` must have no LIMIT of its own and no
    // closing semicolon.
    return select + QStringLiteral(" LIMIT ") + QString::number(n);
}

QString SqlDialect::insertOrIgnore(const QString &table, const QStringList &columns) const
{
    // With no conflict target named, a clash on any unique key skips the row silently; other
    // errors, such as a null in a NOT NULL column, are still raised.
    return insertColumns(table, columns) + QStringLiteral(" ON CONFLICT DO NOTHING");
}

// For columns Code and Name with key code, the tail is "ON CONFLICT (code) DO UPDATE SET Name =
// EXCLUDED.Name". The key columns must match a unique index or constraint of the table, or the
// engine refuses the statement.
QString SqlDialect::upsert(const QString &table, const QStringList &columns, const QStringList &keyColumns) const
{
    QStringList sets;
    for (const QString &c : columns) {
        if (!keyColumns.contains(c, Qt::CaseInsensitive))
            sets << QStringLiteral("%1 = EXCLUDED.%1").arg(c);
    }
    const QString conflict = QStringLiteral(" ON CONFLICT (%1) ").arg(keyColumns.join(QStringLiteral(", ")));
    // When every column is a key there is nothing to set, and an empty SET list is not valid SQL,
    // so an existing row is left alone.
    return insertColumns(table, columns) + conflict
        + (sets.isEmpty() ? QStringLiteral("DO NOTHING") : QStringLiteral("DO UPDATE SET ") + sets.join(QStringLiteral(", ")));
}

QString SqlDialect::insertColumns(const QString &table, const QStringList &columns)
{
    QStringList marks;
    marks.reserve(columns.size());
    // One mark per column, so three columns give "?, ?, ?". An empty list would give "()", so at
    // least one column is needed.
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

ErrorInfo SqlDialect::errorFrom(const QSqlError &error) const
{
    if (error.type() == QSqlError::NoError)
        return {};
    QString text = error.databaseText();
    // The server's own message is preferred; the driver's text serves when the server sent none.
    if (text.isEmpty())
        text = error.driverText();
    return ErrorInfo(errorNumber(error.nativeErrorCode().trimmed(), error.type(), text), text);
}

// Turns a LIKE pattern that is a plain prefix into bounds for a range: "12%" gives from "12" and
// to "13". False means the pattern has no such range, and the outputs are then untouched. True
// with an empty `to` means there is a lower bound only.
bool SqlDialect::prefixBounds(const QString &pattern, QString *from, QString *to)
{
    if (!pattern.endsWith(u'%'))
        return false;
    const QString prefix = pattern.chopped(1);
    if (prefix.isEmpty())
        return false;
    for (const QChar c : prefix) {
        // An inner wildcard matches more than a fixed prefix, a backslash is PostgreSQL's default
        // escape in LIKE, and half of a surrogate pair cannot be stepped to a next character.
        if (c == u'%' || c == u'_' || c == u'\\' || c.isSurrogate())
            return false;
    }
    *from = prefix;
    to->clear();
    // A character that is its own lower and folded form stands for itself in
    // either engine's order of case-folded text.
    auto stable = [](char16_t d) {
        const QChar q(d);
        return !q.isSurrogate() && q.toLower() == q && q.toCaseFolded() == q;
    };
    for (qsizetype n = prefix.size(); n > 0; --n) {
        const QChar c = prefix.at(n - 1);
        // The search starts above the highest of the character's case forms, so that matches in
        // either case stay below the bound: for "ABC%" it starts after "c", not "C", and `to`
        // becomes "ABd".
        const char16_t above = std::max({c.unicode(), c.toLower().unicode(), c.toCaseFolded().unicode()});
        // The counter is wider than char16_t because a 16-bit one would wrap at 0xFFFF and never
        // end the loop. If no higher character is found, the last one is dropped and the one
        // before it is raised instead.
        for (uint d = uint(above) + 1; d <= 0xFFFF; ++d) {
            if (stable(char16_t(d))) {
                *to = prefix.left(n - 1) + QChar(char16_t(d));
                return true;
            }
        }
    }
    return true;
}

// Despite the name, `condition` is replaced, while `params` is added to. With `withLike`,
// expression Name and "AB%", the result is "Name LIKE ? AND Name >= ? AND Name < ?" with "AB%",
// "AB" and "Ac". The expression is repeated, so it must hold no "?" of its own, and values are
// pushed in the order of their marks.
void SqlDialect::appendRange(const QString &expression, const QString &pattern, bool withLike, const QString &from,
                             const QString &to, QString *condition, QVariantList *params)
{
    condition->clear();
    if (withLike) {
        *condition = expression + QStringLiteral(" LIKE ? AND ");
        *params << pattern;
    }
    *condition += expression + QStringLiteral(" >= ?");
    *params << from;
    // An empty `to` is prefixBounds saying there is no upper bound; comparing with it would shut
    // out every row.
    if (!to.isEmpty()) {
        *condition += QStringLiteral(" AND ") + expression + QStringLiteral(" < ?");
        *params << to;
    }
}

bool SqlDialect::hasRow(Connection &connection, const QString &sql, const QVariantList &params)
{
    // An error left by an earlier statement would otherwise make a found row count as missing.
    // False covers a failed query too, so a caller that must know the difference reads
    // connection.lastError().
    connection.clearError();
    const QVariant v = connection.scalar(sql, params);
    return v.isValid() && !connection.lastError().isError();
}

// `sized` matters to the character types alone: "varchar" gives "varchar" with a size and "text"
// without. The type must come without its length, since "varchar(20)" matches no entry and would
// be returned as it is.
QString SqlDialect::catalogueTypeName(const QString &engineType, bool sized)
{
    // Engine spellings (SQLite keeps the declared words; PostgreSQL gives its
    // internal names) -> the catalogue's names.
    struct Entry
    {
        // Spellings in this column must be lower case with single blanks, because the input is
        // brought to that form before it is compared.
        const char *engine;
        const char *catalogue;
    };
    static const Entry kEntries[] = {
        {"int", "int"},           {"integer", "int"},
        {"int4", "int"},          {"mediumint", "int"},
        {"bigint", "bigint"},     {"int8", "bigint"},
        {"smallint", "smallint"}, {"int2", "smallint"},
        {"tinyint", "tinyint"},   {"bit", "bit"},
        {"bool", "bit"},          {"boolean", "bit"},
        {"numeric", "numeric"},   {"decimal", "decimal"},
        {"money", "money"},       {"smallmoney", "smallmoney"},
        // SQLite's REAL is eight bytes, as PostgreSQL's float8.
        {"real", "float"},        {"float", "float"},
        {"double", "float"},      {"double precision", "float"},
        {"float8", "float"},      {"float4", "real"},
        {"datetime", "datetime"}, {"timestamp", "datetime"},
        {"timestamp without time zone", "datetime"},
        {"smalldatetime", "smalldatetime"},
        {"date", "date"},         {"time", "time"},
        {"text", "text"},         {"citext", "text"},
        {"clob", "text"},         {"ntext", "ntext"},
        {"blob", "image"},        {"bytea", "image"},
        {"image", "image"},       {"uuid", "uniqueidentifier"},
        {"uniqueidentifier", "uniqueidentifier"},
    };
    // Character types: their name with a size, the long text without one.
    struct Sized
    {
        const char *engine;
        const char *withSize;
        const char *withoutSize;
    };
    static const Sized kCharacter[] = {
        {"varchar", "varchar", "text"},
        {"character varying", "varchar", "text"},
        {"char", "char", "char"},
        {"character", "char", "char"},
        {"bpchar", "char", "char"},
        {"nvarchar", "nvarchar", "ntext"},
        {"national character varying", "nvarchar", "ntext"},
        {"nchar", "nchar", "nchar"},
        {"national character", "nchar", "nchar"},
    };
    // Declared words may come in any case and spacing: "DOUBLE  PRECISION" becomes "double
    // precision" and is found as "float".
    const QString type = engineType.simplified().toLower();
    for (const Sized &c : kCharacter) {
        if (type == QLatin1String(c.engine))
            return QString::fromLatin1(sized ? c.withSize : c.withoutSize);
    }
    for (const Entry &e : kEntries) {
        if (type == QLatin1String(e.engine))
            return QString::fromLatin1(e.catalogue);
    }
    // A type in neither table is passed on in its normalised spelling, not as an error or an empty
    // name.
    return type;
}

} // namespace wk
