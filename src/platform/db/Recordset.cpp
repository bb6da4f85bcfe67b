/*
 * Gives a query's result as a cursor with one current row, and writes edits of that row back to
 * its table. A forward-only cursor steps a live statement, while the other kinds copy all rows
 * into memory at open and give the statement back to the connection. An edit is gathered in a
 * separate copy of the row and reaches the database in update(), which the moves call too before
 * they leave the row. The state lives in Private, which exists only while the recordset is open;
 * the last error is kept outside it and so outlives a failed open. The connection knows its open
 * recordsets by address, so moving or closing one must keep that registration right.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Connection.h"
#include "platform/db/ResultShape.h"
#include "platform/db/SqlDialect.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

#include <utility>

namespace wk {

const QString Recordset::kNoCurrentRecordText = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
const QString Recordset::kItemNotFoundText =
    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");

namespace {

// The program's numbers for the failures of a recordset that ErrorInfo does not name.
constexpr long kNotUpdatable = 3251;
// The cast through int keeps the number negative where long has 64 bits; taken straight from the
// unsigned literal it would be positive there.
constexpr long kNoBackwardFetch = static_cast<int>(0x80040E24u);
constexpr long kRowNotFound = static_cast<int>(0x80040E38u);

const QString kNotUpdatableText = QStringLiteral(
    "Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype.");
const QString kNoBackwardFetchText = QStringLiteral("Rowset does not support fetching backward.");
const QString kRowNotFoundText =
    QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read.");
const QString kKeyInfoText = QStringLiteral("Insufficient key column information for updating or refreshing.");

// A bare table name opens the whole table.
QString statementFor(const QString &source)
{
    // Text that starts with a digit, or holds anything but ASCII letters, digits and underscores,
    // counts as SQL and is returned untouched. " customers " becomes SELECT * FROM customers,
    // while "SELECT 1" stays as it is because of its space.
    const QStringView name = QStringView(source).trimmed();
    if (name.isEmpty() || name.at(0).isDigit())
        return source;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return source;
    }
    return QStringLiteral("SELECT * FROM ") + name.toString();
}

// The table an updatable recordset writes to: the one after FROM. A join or a
// list of tables gives none (such a recordset is only read): a column could
// not be told to belong to its table.
QString tableOf(const QString &sql)
{
    // The second group takes an alias, so that the comma in "FROM a x, b" is still seen. It may
    // also take a keyword such as WHERE, which does no harm: only the first name and the comma are
    // used.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+([A-Za-z_][A-Za-z0-9_]*)(\\s+(?:AS\\s+)?[A-Za-z_][A-Za-z0-9_]*)?\\s*(,)?"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression join(QStringLiteral("\\bJOIN\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(sql);
    if (!m.hasMatch() || !m.captured(3).isEmpty() || join.match(sql).hasMatch())
        return {};
    return m.captured(1);
}

} // namespace

// The state of an open recordset; a null d means closed. The cursor kind decides which half is in
// use: the live members for ForwardOnly, otherwise rows, deleted and pos.
struct Recordset::Private
{
    // Changing: editRow is a copy of the current row. Adding: editRow is a row that is not in rows
    // yet, and pos still points at the row that was current before.
    enum class Edit { None, Changing, Adding };

    Connection *connection = nullptr;
    const SqlDialect *dialect = nullptr; // none for rows made in memory
    Cursor cursor = Cursor::ForwardOnly;
    QString sql;
    QVariantList params;
    QVariantMap namedParams;
    bool named = false;
    std::shared_ptr<const ResultShape> shape;

    // ForwardOnly: the live statement, positioned on the current row.
    Connection::PreparedQuery live;
    bool liveEOF = true;
    // Set when the statement is run and not touched by moves: whether it gave no row at all.
    bool liveEmpty = true;
    // Whether moveNext() has been called since the statement was run; until then moveFirst() has
    // nothing to do.
    bool liveMoved = false;

    // Static and Updatable: all rows, read at open.
    QList<QVariantList> rows;
    // Runs parallel to rows and must keep the same length. A deleted row stays in the list and is
    // skipped, so the positions of the others do not shift.
    QList<bool> deleted;
    qsizetype pos = 0; // rows.size() is EOF, -1 BOF

    // Updatable.
    QString table;
    // Left empty by loadKeys() when the key cannot be used; rows are then found by tableColumns.
    QStringList keys;
    bool keysKnown = false;
    QStringList tableColumns;
    Edit edit = Edit::None;
    QVariantList editRow;
    // Marks the columns set since the edit began; update() writes these and no others.
    QList<bool> changed;

    bool buffered() const { return cursor != Cursor::ForwardOnly; }
    int columnCount() const { return shape ? int(shape->names.size()) : 0; }

    // A value as the program reads it: Money for a money column, QDateTime
    // for a date and time. An amount that does not read stays as it came
    // (see unreadable()).
    QVariant read(QVariant raw, int column) const
    {
        // Nulls pass through unconverted, as do rows made in memory, which have no dialect.
        if (raw.isNull() || !dialect || column >= shape->kinds.size())
            return raw;
        switch (shape->kinds.at(column)) {
        case SqlDialect::ValueKind::Money:
            if (const std::optional<Money> amount = dialect->readMoney(raw))
                return QVariant::fromValue(*amount);
            return raw;
        case SqlDialect::ValueKind::DateTime:
            return QVariant(dialect->dateTimeFromDb(raw));
        case SqlDialect::ValueKind::Plain:
            break;
        }
        return raw;
    }

    // Whether `value`, read from `column`, is an amount that did not read.
    bool unreadable(const QVariant &value, int column) const
    {
        // read() turns every amount it can read into Money, so a non-null value of another type in
        // a money column is one that failed.
        return column < shape->kinds.size() && shape->kinds.at(column) == SqlDialect::ValueKind::Money
            && !value.isNull() && value.metaType() != QMetaType::fromType<Money>();
    }

    bool hasCurrent() const
    {
        // A row being added counts as current even when pos is at EOF or the result is empty.
        if (edit == Edit::Adding)
            return true;
        if (!buffered())
            return !liveEOF;
        return pos >= 0 && pos < rows.size() && !deleted.at(pos);
    }
};

Recordset::Recordset() = default;

Recordset::~Recordset()
{
    close();
}

Recordset::Recordset(Recordset &&other) noexcept
{
    *this = std::move(other);
}

Recordset &Recordset::operator=(Recordset &&other) noexcept
{
    // Without this test a self-move would close the recordset and lose its state.
    if (this == &other)
        return *this;
    close();
    d = std::move(other.d);
    m_lastError = other.m_lastError;
    if (d && d->connection) {
        // The registration is by address, so the entry of the old object is replaced by this one.
        // The old object is left without state, that is closed.
        d->connection->unregisterRecordset(&other);
        d->connection->registerRecordset(this);
    }
    return *this;
}

bool Recordset::open(Connection &connection, const QString &sql, const QVariantList &params, Cursor cursor)
{
    // Closing drops an unsaved edit of the earlier result without writing it. The parameters must
    // be stored before openOn(), which runs the statement with them.
    close();
    d = std::make_unique<Private>();
    d->params = params;
    return openOn(connection, sql, cursor);
}

bool Recordset::open(Connection &connection, const QString &sql, const QVariantMap &namedParams, Cursor cursor)
{
    close();
    d = std::make_unique<Private>();
    d->namedParams = namedParams;
    d->named = true;
    return openOn(connection, sql, cursor);
}

// Const so that readers such as value() can record an error too; the false result lets callers
// fail in one statement.
bool Recordset::fail(const ErrorInfo &error) const
{
    m_lastError = error;
    return false;
}

bool Recordset::openOn(Connection &connection, const QString &source, Cursor cursor)
{
    m_lastError = {};
    d->cursor = cursor;
    d->sql = statementFor(source);
    // The connection's reconnect policy: a link the server ended is opened
    // again first, or the open fails with the reason.
    if (!connection.linkReady()) {
        // The state is dropped directly, not through close(): the recordset is not registered yet.
        d.reset();
        return fail(connection.lastError());
    }
    d->connection = &connection;
    d->dialect = &connection.dialect();
    if (!execute()) {
        d.reset();
        return false;
    }
    connection.registerRecordset(this);
    // An empty table name does not fail the open; the rows can be read, and checkUpdatable()
    // refuses the edits.
    if (cursor == Cursor::Updatable)
        d->table = tableOf(d->sql);
    return true;
}

// Runs the statement and positions on the first row.
bool Recordset::execute()
{
    // Also called by moveFirst() to run a forward-only statement again, so it must work from the
    // stored text and parameters alone.
    Connection &c = *d->connection;
    // A kept statement first: only statements that read or write rows are kept.
    Connection::PreparedQuery prepared = c.lendKept(d->sql);
    const bool reused = prepared.query != nullptr;
    // Run directly, without preparing, when there is nothing to bind and the connection does not
    // count the text as preparable.
    const bool plain = !reused && d->params.isEmpty() && d->namedParams.isEmpty() && !Connection::isPreparable(d->sql);
    if (plain) {
        prepared.query = new QSqlQuery(c.m_db);
        prepared.query->setForwardOnly(true);
    } else if (!reused) {
        prepared = c.prepareQuery(d->sql);
        if (!prepared.query)
            return fail(c.lastError());
    }
    // A lambda because a renewed statement has to be bound again. Names may come with or without
    // the colon: both "id" and ":id" bind :id.
    auto bind = [&](QSqlQuery *q) {
        if (d->named) {
            for (auto it = d->namedParams.cbegin(); it != d->namedParams.cend(); ++it) {
                const QString key = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
                q->bindValue(key, d->dialect->toDb(it.value()));
            }
        } else {
            for (int i = 0; i < d->params.size(); ++i)
                q->bindValue(i, d->dialect->toDb(d->params.at(i)));
        }
    };
    bind(prepared.query);
    bool ok = plain ? prepared.query->exec(d->sql) : prepared.query->exec();
    // Only a reused statement is worth a second try. Inside a transaction there is none, because
    // PostgreSQL rejects further statements once one has failed there.
    if (!ok && reused && !c.inTransaction() && d->dialect->isStalePreparedStatement(prepared.query->lastError())) {
        if (!c.renewQuery(&prepared, d->sql))
            return fail(c.lastError());
        bind(prepared.query);
        ok = prepared.query->exec();
    }
    if (!ok) {
        // The error is read out while the query is still held, then set on the connection after
        // the query is given back, so that both objects report the same failure.
        const ErrorInfo error = c.failureOf(prepared.query->lastError());
        c.returnQuery(prepared, d->sql);
        c.setError(error);
        return fail(error);
    }
    // A kept statement keeps its columns: SQLite keeps none that could
    // change (SqlDialect::mayKeepPrepared), and PostgreSQL refuses to run
    // one whose columns changed, which is then prepared again (above).
    if (!prepared.shape)
        prepared.shape = std::make_shared<const ResultShape>(ResultShape::of(*prepared.query, *d->dialect));
    d->shape = prepared.shape;

    if (d->cursor == Cursor::ForwardOnly) {
        d->live = std::move(prepared);
        d->liveMoved = false;
        // Stepping here already puts the cursor on the first row. An empty result gives its
        // statement back at once instead of holding it until close().
        d->liveEOF = !d->live.query->next();
        d->liveEmpty = d->liveEOF;
        if (d->liveEOF)
            releaseLive();
        return true;
    }
    const int n = d->columnCount();
    while (prepared.query->next()) {
        QVariantList row;
        row.reserve(n);
        // Values are converted once, here; later reads of a buffered row take them as stored.
        for (int i = 0; i < n; ++i)
            row << d->read(prepared.query->value(i), i);
        d->rows << row;
    }
    d->deleted = QList<bool>(d->rows.size(), false);
    d->pos = 0;
    // The rows are copies by now, so the statement can serve others while this recordset stays
    // open.
    c.returnQuery(std::move(prepared), d->sql);
    return true;
}

void Recordset::releaseLive()
{
    // The member is emptied as the query is handed on, so a second call finds nothing and the
    // query is not given back or deleted twice.
    if (d && d->live.query) {
        if (d->connection)
            d->connection->returnQuery(std::exchange(d->live, {}), d->sql);
        else
            delete std::exchange(d->live, {}).query;
    }
}

// Builds a static recordset without connection or dialect: values come back as they were given,
// and edits are refused by checkUpdatable().
Recordset Recordset::fromRows(const QStringList &columns, const QList<QVariantList> &rows)
{
    Recordset rs;
    rs.d = std::make_unique<Private>();
    rs.d->cursor = Cursor::Static;
    auto shape = std::make_shared<ResultShape>();
    for (int i = 0; i < columns.size(); ++i) {
        shape->names << columns.at(i);
        shape->kinds << SqlDialect::ValueKind::Plain;
        // Names are looked up in lower case, and of two columns with the same name the first is
        // found.
        if (!shape->index.contains(columns.at(i).toLower()))
            shape->index.insert(columns.at(i).toLower(), i);
    }
    rs.d->shape = shape;
    for (const QVariantList &row : rows) {
        // Each row is brought to the column count, since value() checks an index against that
        // count and not against the row. With three columns, a row of two gets a null at its end
        // and a row of four loses its last value.
        QVariantList r = row;
        while (r.size() < columns.size())
            r << QVariant();
        rs.d->rows << r.mid(0, columns.size());
    }
    rs.d->deleted = QList<bool>(rs.d->rows.size(), false);
    return rs;
}

void Recordset::close()
{
    if (!d)
        return;
    // Must come before the reset, as giving the statement back needs the connection and the SQL
    // text held in d. An open edit is dropped, not saved.
    releaseLive();
    if (d->connection)
        d->connection->unregisterRecordset(this);
    d.reset();
}

bool Recordset::isOpen() const
{
    return d != nullptr;
}

bool Recordset::isEOF() const
{
    if (!d)
        return true;
    if (!d->buffered())
        return d->liveEOF;
    return d->pos >= d->rows.size();
}

bool Recordset::isBOF() const
{
    if (!d)
        return true;
    // A forward-only cursor cannot stand before its first row, so BOF is reported only for an
    // empty result, and then stays true.
    if (!d->buffered())
        return d->liveEmpty;
    // With no row left undeleted this is true wherever pos stands.
    return d->pos < 0 || recordCount() == 0;
}

bool Recordset::leaveEdit()
{
    // Leaving a row saves its open edit. If the save fails, the caller does not move and the edit
    // stays open, to be corrected or cancelled.
    if (d->edit == Private::Edit::None)
        return true;
    return update();
}

bool Recordset::moveNext()
{
    if (!d)
        return fail(ErrorInfo::objectClosed());
    // Saving an added row makes it the current and last one, so this move then ends at EOF.
    if (!leaveEdit())
        return false;
    // Stepping from the last row onto EOF succeeds; it is the next call after that which fails.
    if (isEOF())
        return fail(ErrorInfo(ErrorInfo::kNoCurrentRecord, kNoCurrentRecordText));
    if (!d->buffered()) {
        d->liveMoved = true;
        if (!d->live.query->next()) {
            d->liveEOF = true;
            // The statement goes back as soon as its rows are used up, without waiting for
            // close().
            releaseLive();
        }
        return true;
    }
    // Deleted rows are passed over: with rows 1 and 2 of four deleted, the move from row 0 ends on
    // row 3. From BOF, at -1, it reaches the first undeleted row.
    do {
        ++d->pos;
    } while (d->pos < d->rows.size() && d->deleted.at(d->pos));
    return true;
}

bool Recordset::moveFirst()
{
    if (!d)
        return fail(ErrorInfo::objectClosed());
    if (!leaveEdit())
        return false;
    if (!d->buffered()) {
        if (!d->liveMoved)
            return true;
        // A forward-only cursor starts again by running its statement again.
        releaseLive();
        // The second run reads the database anew, so its rows may differ from those of the first
        // pass.
        return execute();
    }
    d->pos = 0;
    while (d->pos < d->rows.size() && d->deleted.at(d->pos))
        ++d->pos;
    return true;
}

bool Recordset::movePrevious()
{
    if (!d)
        return fail(ErrorInfo::objectClosed());
    if (!d->buffered())
        return fail(ErrorInfo(kNoBackwardFetch, kNoBackwardFetchText));
    if (!leaveEdit())
        return false;
    // Stepping back from the first row succeeds and lands on BOF; a further call fails. From EOF
    // the move reaches the last undeleted row.
    if (d->pos < 0)
        return fail(ErrorInfo(ErrorInfo::kNoCurrentRecord, kNoCurrentRecordText));
    do {
        --d->pos;
    } while (d->pos >= 0 && d->deleted.at(d->pos));
    return true;
}

bool Recordset::moveLast()
{
    if (!d)
        return fail(ErrorInfo::objectClosed());
    if (!d->buffered())
        return fail(ErrorInfo(kNoBackwardFetch, kNoBackwardFetchText));
    if (!leaveEdit())
        return false;
    d->pos = d->rows.size() - 1;
    while (d->pos >= 0 && d->deleted.at(d->pos))
        --d->pos;
    if (d->pos < 0)
        d->pos = d->rows.size(); // no row: EOF (and BOF)
    return true;
}

int Recordset::recordCount() const
{
    // The number of rows is not known while a live statement is being stepped, hence -1.
    if (!d || !d->buffered())
        return -1;
    return int(d->deleted.count(false));
}

int Recordset::absolutePosition() const
{
    if (!d || !d->buffered() || !d->hasCurrent() || d->edit == Private::Edit::Adding)
        return -1;
    // Counts from 1 and leaves out deleted rows: at pos 3 with row 1 deleted the result is 3.
    int n = 0;
    for (qsizetype i = 0; i <= d->pos; ++i)
        n += d->deleted.at(i) ? 0 : 1;
    return n;
}

int Recordset::fieldCount() const
{
    return d ? d->columnCount() : 0;
}

QString Recordset::fieldName(int index) const
{
    if (!d || index < 0 || index >= d->columnCount())
        return {};
    return d->shape->names.at(index);
}

int Recordset::fieldIndex(const QString &name) const
{
    return d ? d->shape->find(name) : -1;
}

QVariant Recordset::value(int index) const
{
    if (!d) {
        fail(ErrorInfo::objectClosed());
        return {};
    }
    if (index < 0 || index >= d->columnCount()) {
        fail(ErrorInfo(ErrorInfo::kItemNotFound, kItemNotFoundText));
        return {};
    }
    QVariant v;
    // An open edit comes first, so a read sees the values just set, and works for a new row that
    // has no place in rows yet.
    if (d->edit != Private::Edit::None) {
        v = d->editRow.at(index);
    } else if (!d->hasCurrent()) {
        fail(ErrorInfo(ErrorInfo::kNoCurrentRecord, kNoCurrentRecordText));
        return {};
    } else if (!d->buffered()) {
        v = d->read(d->live.query->value(index), index);
    } else {
        v = d->rows.at(d->pos).at(index);
    }
    // An amount that did not read is reported as an error instead of being passed on in its raw
    // form. A successful read leaves m_lastError as it was, so an older error may still stand
    // there.
    if (d->unreadable(v, index)) {
        fail(ResultShape::unreadableMoney(d->shape->names.at(index), v));
        return {};
    }
    return v;
}

QVariant Recordset::value(const QString &name) const
{
    if (!d) {
        fail(ErrorInfo::objectClosed());
        return {};
    }
    const int index = d->shape->find(name);
    if (index < 0) {
        fail(ErrorInfo(ErrorInfo::kItemNotFound, kItemNotFoundText));
        return {};
    }
    return value(index);
}

bool Recordset::isNull(const QString &name) const
{
    // Also true when the read fails, as with an unknown name or no current row; the last error
    // tells these from a real null.
    return value(name).isNull();
}

QString Recordset::text(const QString &name) const
{
    if (!d) {
        fail(ErrorInfo::objectClosed());
        return QString(QLatin1String(""));
    }
    // An unknown name arrives as -1, which value() turns into the item-not-found error.
    return text(d->shape->find(name));
}

QString Recordset::text(int index) const
{
    const QVariant v = value(index);
    // Text, the usual case, is taken straight out of the variant without a conversion.
    if (v.metaType() == QMetaType::fromType<QString>())
        return v.isNull() ? QString(QLatin1String("")) : *static_cast<const QString *>(v.constData());
    if (v.isNull())
        return QString(QLatin1String(""));
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toString();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

qint64 Recordset::toLong(const QString &name) const
{
    const QVariant v = value(name);
    // Amounts are rounded to whole units, a half going to the even neighbour: 2.50 gives 2 and
    // 3.50 gives 4. A null or a failed read gives 0.
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().rounded(0, Money::Rounding::HalfEven).raw() / Money::kScale;
    return v.isNull() ? 0 : v.toLongLong();
}

int Recordset::toInt(const QString &name) const
{
    return int(toLong(name));
}

double Recordset::toDouble(const QString &name) const
{
    const QVariant v = value(name);
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDouble();
    return v.isNull() ? 0.0 : v.toDouble();
}

bool Recordset::toBool(const QString &name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return false;
    // Text is true when it reads "true" in any case or is a whole number other than 0; "0", "no"
    // and "1.5" are false.
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (t.toLongLong() != 0);
    }
    return v.toLongLong() != 0 || v.toBool();
}

Money Recordset::money(const QString &name) const
{
    // A money column of a forward-only recordset's row: straight from the
    // statement to Money.
    if (d && d->dialect && !d->buffered() && d->edit == Private::Edit::None && !d->liveEOF) {
        const int index = d->shape->find(name);
        if (index >= 0 && index < d->shape->kinds.size() && d->shape->kinds.at(index) == SqlDialect::ValueKind::Money) {
            const QVariant raw = d->live.query->value(index);
            if (const std::optional<Money> amount = d->dialect->readMoney(raw))
                return *amount;
            fail(ResultShape::unreadableMoney(d->shape->names.at(index), raw));
            return Money();
        }
    }
    const QVariant v = value(name);
    // A failed read ends here as well and looks like a null; only the last error shows the
    // difference.
    if (v.isNull())
        return Money();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    // A column of another type: a sum, a number or decimal text.
    std::optional<Money> amount;
    // Rows made in memory have no dialect, so their text is parsed directly, and blank text gives
    // a default Money instead of an error.
    if (d && d->dialect) {
        amount = d->dialect->readMoney(v);
    } else {
        const QString text = v.toString();
        amount = text.trimmed().isEmpty() ? Money() : Money::parse(text);
    }
    if (!amount) {
        fail(ResultShape::unreadableMoney(name, v));
        return Money();
    }
    return *amount;
}

QDateTime Recordset::dateTime(const QString &name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    // A column not marked as date and time may still hold one as text. The dialect reads it in the
    // database's form; without a dialect ISO text is expected.
    if (d && d->dialect)
        return d->dialect->dateTimeFromDb(v);
    return QDateTime::fromString(v.toString(), Qt::ISODate);
}

// ---- updatable recordsets ----

bool Recordset::checkUpdatable() const
{
    if (!d)
        return fail(ErrorInfo::objectClosed());
    // The table is empty for a join or a list of tables, so those are refused here even when
    // opened as Updatable.
    if (d->cursor != Cursor::Updatable || !d->connection || d->table.isEmpty())
        return fail(ErrorInfo(kNotUpdatable, kNotUpdatableText));
    return true;
}

bool Recordset::isEditing() const
{
    return d && d->edit != Private::Edit::None;
}

bool Recordset::addNew()
{
    if (!checkUpdatable())
        return false;
    // An edit still open is saved first; if that fails, no new row is begun.
    if (!leaveEdit())
        return false;
    d->edit = Private::Edit::Adding;
    // All columns start as null. pos is left alone, so cancelling brings back the row that was
    // current before.
    d->editRow = QVariantList(d->columnCount());
    d->changed = QList<bool>(d->columnCount(), false);
    return true;
}

// Brings a value to what a column of its kind holds, as a read gives it.
static bool normalise(const SqlDialect &dialect, SqlDialect::ValueKind kind, const QVariant &in, QVariant *out)
{
    // Null is accepted for every kind, so a money or date column can be set to null.
    if (in.isNull() || kind == SqlDialect::ValueKind::Plain) {
        *out = in;
        return true;
    }
    if (kind == SqlDialect::ValueKind::Money) {
        if (in.metaType() == QMetaType::fromType<Money>()) {
            *out = in;
            return true;
        }
        switch (in.metaType().id()) {
        // Whole numbers count as units of the currency, not as the raw scaled figure: 5 means
        // 5.00.
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            *out = QVariant::fromValue(Money::fromUnits(in.toLongLong()));
            return true;
        case QMetaType::Double:
            *out = QVariant::fromValue(Money::fromDouble(in.toDouble()));
            return true;
        default: {
            const QString text = in.toString().trimmed();
            // Blank text becomes a default Money, not a null.
            if (text.isEmpty()) {
                *out = QVariant::fromValue(Money());
                return true;
            }
            const std::optional<Money> m = Money::parse(text);
            if (!m)
                return false;
            *out = QVariant::fromValue(*m);
            return true;
        }
        }
    }
    // Date and time.
    const QDateTime dt = dialect.dateTimeFromDb(in);
    // A date that does not read is refused, so setField() leaves the earlier value in place.
    if (!dt.isValid())
        return false;
    *out = QVariant(dt);
    return true;
}

bool Recordset::setField(const QString &name, const QVariant &value)
{
    if (!checkUpdatable())
        return false;
    const int index = d->shape->find(name);
    if (index < 0)
        return fail(ErrorInfo(ErrorInfo::kItemNotFound, kItemNotFoundText));
    // The first field set on a row opens the edit with a copy of it; rows keeps the values as
    // read, which rowCriteria() needs later. During addNew() the edit is already open and is
    // filled further.
    if (d->edit == Private::Edit::None) {
        if (!d->hasCurrent())
            return fail(ErrorInfo(ErrorInfo::kNoCurrentRecord, kNoCurrentRecordText));
        d->edit = Private::Edit::Changing;
        d->editRow = d->rows.at(d->pos);
        d->changed = QList<bool>(d->columnCount(), false);
    }
    QVariant stored;
    // A refused value marks no column as changed. If it was the first one set, the edit stays open
    // but empty, and update() ends it without touching the database.
    if (!normalise(*d->dialect, d->shape->kinds.value(index), value, &stored))
        return fail(ErrorInfo(ErrorInfo::kProviderSyntax,
                              QStringLiteral("Multiple-step operation generated errors. Check each status value.")));
    d->editRow[index] = stored;
    d->changed[index] = true;
    return true;
}

void Recordset::cancelUpdate()
{
    if (!d)
        return;
    // Ends an edit after a successful save as well as on a cancel, so it must not touch rows or
    // pos.
    d->edit = Private::Edit::None;
    d->editRow.clear();
    d->changed.clear();
}

bool Recordset::loadKeys()
{
    // The key is looked up at the first update or delete after opening, and then kept.
    if (d->keysKnown)
        return true;
    Connection &c = *d->connection;
    QStringList keys;
    if (!d->dialect->keyColumns(c, d->table, &keys))
        return fail(c.lastError());
    // Without a key (or with the key not among the columns read) a row is
    // found by all its values; that needs the table's own columns.
    bool keysRead = !keys.isEmpty();
    // All key columns must be among those read: half of a two-column key could match several rows.
    for (const QString &k : keys)
        keysRead = keysRead && d->shape->find(k) >= 0;
    if (keysRead) {
        d->keys = keys;
    } else {
        // The condition 1 = 0 returns no rows, just the names of the table's columns. They are
        // needed because the query may also hold calculated columns, which cannot stand in a WHERE
        // clause on the table.
        Recordset probe;
        if (!probe.open(c, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(d->table), QVariantList(),
                        Cursor::ForwardOnly))
            return fail(probe.lastError());
        for (int i = 0; i < probe.fieldCount(); ++i)
            d->tableColumns << probe.fieldName(i);
    }
    // Set last, so a failed lookup is tried again by the next update or delete.
    d->keysKnown = true;
    return true;
}

// The WHERE clause that finds the current row as it was read.
bool Recordset::rowCriteria(QString *where, QVariantList *params) const
{
    // Taken from rows and not from editRow: when the key itself is edited, the row is still found
    // by its old value.
    const QVariantList &row = d->rows.at(d->pos);
    QStringList parts;
    const QStringList &columns = d->keys.isEmpty() ? d->tableColumns : d->keys;
    for (const QString &column : columns) {
        const int i = d->shape->find(column);
        if (i < 0)
            continue;
        // In SQL "= NULL" is never true, so a null needs IS NULL and adds no parameter. Values 1
        // and null in columns a and b give "a = ? AND b IS NULL" with the single parameter 1.
        if (row.at(i).isNull()) {
            parts << column + QStringLiteral(" IS NULL");
        } else {
            parts << column + QStringLiteral(" = ?");
            params->append(row.at(i));
        }
    }
    if (parts.isEmpty())
        return fail(ErrorInfo(ErrorInfo::kProviderUnspecified, kKeyInfoText));
    *where = parts.join(QStringLiteral(" AND "));
    // Found by all its values, the row must be the only one so.
    if (d->keys.isEmpty()) {
        Connection &c = *d->connection;
        // Without a key, two equal rows would both be changed. A count of 0 means that the row is
        // no longer as it was read; more than 1 means that its values do not tell it apart.
        const QVariant n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(d->table, *where), *params);
        if (!n.isValid())
            return fail(c.lastError());
        if (n.toLongLong() != 1)
            return fail(ErrorInfo(kRowNotFound, n.toLongLong() == 0 ? kRowNotFoundText : kKeyInfoText));
    }
    return true;
}

bool Recordset::update()
{
    if (!checkUpdatable())
        return false;
    if (d->edit == Private::Edit::None)
        return true;
    Connection &c = *d->connection;
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < d->columnCount(); ++i) {
        // Columns that were not set stay out of the statement, so the database keeps what it holds
        // in them, or fills in defaults on an insert.
        if (d->changed.at(i)) {
            columns << d->shape->names.at(i);
            values << d->editRow.at(i);
        }
    }
    if (d->edit == Private::Edit::Adding)
        return insertRow(columns, values);
    if (columns.isEmpty()) {
        cancelUpdate();
        return true;
    }
    if (!loadKeys())
        return false;
    QString where;
    QVariantList criteria;
    // From here to the end, each failure returns before cancelUpdate(), so the edit stays open and
    // can be tried again or cancelled.
    if (!rowCriteria(&where, &criteria))
        return false;
    QStringList sets;
    for (const QString &column : columns)
        sets << column + QStringLiteral(" = ?");
    qint64 affected = 0;
    // The new values come before the criteria, as the question marks are filled in order: "SET
    // name = ? WHERE id = ?" takes the new name, then the old id.
    if (!c.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(d->table, sets.join(QStringLiteral(", ")), where),
                   values + criteria, &affected))
        return fail(c.lastError());
    if (affected != 1)
        return fail(ErrorInfo(kRowNotFound, kRowNotFoundText));
    // The copy in memory follows only after the database has taken the change; later criteria are
    // built from it.
    d->rows[d->pos] = d->editRow;
    cancelUpdate();
    return true;
}

bool Recordset::insertRow(const QStringList &columns, const QVariantList &values)
{
    Connection &c = *d->connection;
    QString sql;
    // With no field set there is no column list to write, so the database is asked for a row made
    // of defaults.
    if (columns.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(d->table);
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING *")
                  .arg(d->table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    // The new row comes back whole: its identity value and defaults.
    Recordset inserted;
    // A static cursor reads the returned row into memory and gives its statement back at once.
    if (!inserted.open(c, sql, values, Cursor::Static))
        return fail(inserted.lastError());
    // Starts from the edited values: a column that the table does not return under the same name,
    // such as a calculated one, keeps what was set or stays null.
    QVariantList row = d->editRow;
    if (!inserted.isEOF()) {
        for (int i = 0; i < d->columnCount(); ++i) {
            const int j = inserted.fieldIndex(d->shape->names.at(i));
            if (j < 0)
                continue;
            row[i] = d->read(inserted.value(j), i);
        }
    }
    // The row goes to the end whatever the query's ORDER BY says, and becomes current. rows and
    // deleted must grow together.
    d->rows << row;
    d->deleted << false;
    d->pos = d->rows.size() - 1;
    cancelUpdate();
    return true;
}

bool Recordset::deleteCurrent()
{
    if (!checkUpdatable())
        return false;
    // A row not saved yet is unknown to the database, so dropping the edit is enough; the row that
    // was current before is current again.
    if (d->edit == Private::Edit::Adding) {
        cancelUpdate();
        return true;
    }
    // Changes pending on the row are thrown away, not written first, since the row itself is about
    // to go.
    cancelUpdate();
    if (!d->hasCurrent())
        return fail(ErrorInfo(ErrorInfo::kNoCurrentRecord, kNoCurrentRecordText));
    if (!loadKeys())
        return false;
    QString where;
    QVariantList criteria;
    if (!rowCriteria(&where, &criteria))
        return false;
    Connection &c = *d->connection;
    qint64 affected = 0;
    if (!c.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(d->table, where), criteria, &affected))
        return fail(c.lastError());
    if (affected != 1)
        return fail(ErrorInfo(kRowNotFound, kRowNotFoundText));
    // The row stays current, as deleted, until the next move.
    d->deleted[d->pos] = true;
    // Until then hasCurrent() is false, so reading or setting a field fails, though isEOF() does
    // not become true. pos still marks the place, and moveNext() goes on from it.
    return true;
}

} // namespace wk
