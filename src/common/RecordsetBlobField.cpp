/*
 * Reads and writes one long column of a recordset's current row, whole or in pieces, as bytes or
 * text according to the field type. Reads go through value(), and getChunk keeps its own position
 * between calls. Writes go through store(); appendChunk gathers the pieces in a buffer and stores
 * the whole content so far each time. A failed read or write is thrown as FileFieldError with the
 * recordset's last error.
 */
#include "common/RecordsetBlobField.h"

#include "common/FileFieldError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

namespace wk {

RecordsetBlobField::RecordsetBlobField(Recordset &recordset, QString name, int type)
    : m_recordset(recordset)
    , m_name(std::move(name))
    , m_type(type)
{
}

int RecordsetBlobField::typeOf(Connection &connection, const QString &table, const QString &column)
{
    // The declared type of the column as a statement's result reports it.
    QSqlQuery query(connection.sqlDatabase());
    // The condition matches no row, so only the column's description comes back.
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(column, table)))
        return 0;
    const QMetaType type = query.record().field(0).metaType();
    if (type == QMetaType::fromType<QByteArray>())
        return adLongVarBinary;
    if (type == QMetaType::fromType<QString>())
        return adLongVarChar;
    return 0;
}

QVariant RecordsetBlobField::value() const
{
    const QVariant v = m_recordset.value(m_name);
    // An invalid variant means the read failed, a null one an empty field. isNull() is true for
    // both, so this test has to come first.
    if (!v.isValid())
        throw FileFieldError(m_recordset.lastError());
    if (v.isNull())
        return v;
    if (isBinary())
        return v.toByteArray();
    if (isText())
        return v.toString();
    return v;
}

qint64 RecordsetBlobField::actualSize() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    return isBinary() ? v.toByteArray().size() : v.toString().size();
}

void RecordsetBlobField::store(const QVariant &value)
{
    if (!m_recordset.setField(m_name, value))
        throw FileFieldError(m_recordset.lastError());
}

void RecordsetBlobField::setValue(const QVariant &value)
{
    // Ends any run of appends, so the next appendChunk starts from an empty buffer and does not
    // add to the value set here.
    m_appending = false;
    m_bytes.clear();
    m_text.clear();
    store(value);
}

QVariant RecordsetBlobField::getChunk(qint64 size)
{
    const QVariant v = value();
    if (v.isNull() || size <= 0)
        return {};
    if (isBinary()) {
        const QByteArray bytes = v.toByteArray();
        if (m_readPosition >= bytes.size())
            return {};
        const QByteArray chunk = bytes.mid(m_readPosition, size);
        // Advances by what was really read: 10 bytes in chunks of 4 come as 4, 4 and 2, and the
        // next call gives an invalid variant.
        m_readPosition += chunk.size();
        return chunk;
    }
    const QString text = v.toString();
    if (m_readPosition >= text.size())
        return {};
    const QString chunk = text.mid(m_readPosition, size);
    m_readPosition += chunk.size();
    return chunk;
}

void RecordsetBlobField::appendChunk(const QVariant &data)
{
    // The first append of a run replaces the field's old content; only later ones add to it.
    if (!m_appending) {
        m_bytes.clear();
        m_text.clear();
        m_appending = true;
    } else {
        // Let the row drop its copy first, so the append grows our buffer
        // in place instead of copying the whole value again.
        store(QVariant());
    }
    if (isBinary()) {
        m_bytes.append(data.toByteArray());
        store(m_bytes);
    } else {
        m_text.append(data.toString());
        store(m_text);
    }
}

} // namespace wk
