#pragma once

#include "platform/ErrorInfo.h"
#include "platform/Money.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace wk {

class Connection;

// The rows of a SELECT: open, test EOF/BOF, move,
// read fields by name (case-insensitive), and for an updatable recordset add,
// change and delete rows of its table.
//
//  - ForwardOnly: read-only, rows come from the server as they are read;
//    recordCount() is -1.
//  - Static: read-only, all rows read at open; recordCount() and moving back.
//  - Updatable: like Static, on a SELECT of one table; addNew/setField/update
//    and deleteCurrent write through at once, keyed on the table's identity
//    column or primary key (or, without one, on all the row's original values).
//
// Fields keep SQL Null apart from empty text: value() gives a null QVariant for
// Null; text() gives "" for it (the `& ""` idiom). A money column gives Money.
class Recordset
{
public:
    enum class Cursor { ForwardOnly, Static, Updatable };

    // The texts of the errors a recordset raises itself.
    static const QString kNoCurrentRecordText;
    static const QString kItemNotFoundText;

    Recordset();
    ~Recordset();
    Recordset(Recordset &&other) noexcept;
    Recordset &operator=(Recordset &&other) noexcept;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // `sql` may also be a bare table name (the whole table).
    bool open(Connection &connection, const QString &sql, const QVariantList &params = {},
              Cursor cursor = Cursor::ForwardOnly);
    bool open(Connection &connection, const QString &sql, const QVariantMap &namedParams,
              Cursor cursor = Cursor::ForwardOnly);
    bool open(Connection &connection, const QString &sql, Cursor cursor)
    {
        return open(connection, sql, QVariantList(), cursor);
    }
    // A static, read-only recordset over rows made in memory (the rows a stored
    // procedure or a catalogue call returns).
    static Recordset fromRows(const QStringList &columns, const QList<QVariantList> &rows);
    void close();
    bool isOpen() const;

    bool isEOF() const;
    bool isBOF() const;
    bool moveNext();
    // Not for ForwardOnly (fails with an error there, except moveFirst before
    // the first moveNext).
    bool moveFirst();
    bool movePrevious();
    bool moveLast();
    // Rows of a Static or Updatable recordset; -1 for ForwardOnly.
    int recordCount() const;
    // 1-based position of the current row, -1 at EOF/BOF or for ForwardOnly.
    int absolutePosition() const;

    int fieldCount() const;
    QString fieldName(int index) const;
    // Index of a field, name compared without regard to case; -1 if none.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    // The field of the current row. An unknown name (kItemNotFound) or no
    // current row (kNoCurrentRecord) gives an invalid QVariant and sets
    // lastError(). Money columns give a QVariant holding Money; date-and-time
    // columns a QDateTime.
    QVariant value(const QString &name) const;
    QVariant value(int index) const;
    bool isNull(const QString &name) const;
    // Typed reads; Null gives the type's empty value ("" / 0 / invalid date).
    QString text(const QString &name) const;
    QString text(int index) const; // a long read names its columns once (fieldIndex)
    qint64 toLong(const QString &name) const;
    int toInt(const QString &name) const;
    double toDouble(const QString &name) const;
    bool toBool(const QString &name) const;
    // Exact: a money column, a sum made with SqlDialect::sumMoney, or decimal text.
    Money money(const QString &name) const;
    QDateTime dateTime(const QString &name) const;

    // Updatable recordsets.
    bool addNew();
    bool setField(const QString &name, const QVariant &value);
    // Writes the new or changed row; after an insert the row is read back, so
    // its identity value and defaults are in the fields.
    bool update();
    void cancelUpdate();
    bool deleteCurrent();
    bool isEditing() const;

    const ErrorInfo &lastError() const { return m_lastError; }

private:
    struct Private;
    bool openOn(Connection &connection, const QString &source, Cursor cursor);
    bool execute();
    void releaseLive();
    bool fail(const ErrorInfo &error) const;
    bool leaveEdit();
    bool checkUpdatable() const;
    bool loadKeys();
    bool rowCriteria(QString *where, QVariantList *params) const;
    bool insertRow(const QStringList &columns, const QVariantList &values);

    std::unique_ptr<Private> d;
    mutable ErrorInfo m_lastError;
};

} // namespace wk
