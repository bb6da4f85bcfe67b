#pragma once

#include "common/BlobField.h"

#include <QByteArray>
#include <QString>

namespace wk {

class Connection;
class Recordset;

// A long field of a Recordset's current row. Reads come from the row as the
// recordset holds it; appends and setValue change the row through setField
// (an updatable recordset), which the caller saves with update().
class RecordsetBlobField : public BlobField
{
public:
    RecordsetBlobField(Recordset &recordset, QString name, int type);

    // The field type of a table's column from its declared type: binary
    // columns adLongVarBinary, text columns adLongVarChar, anything else 0.
    static int typeOf(Connection &connection, const QString &table, const QString &column);

    int type() const override { return m_type; }
    qint64 actualSize() const override;
    QVariant value() const override;
    void setValue(const QVariant &value) override;
    QVariant getChunk(qint64 size) override;
    void appendChunk(const QVariant &data) override;

private:
    void store(const QVariant &value);

    Recordset &m_recordset;
    QString m_name;
    int m_type;
    qint64 m_readPosition = 0;
    bool m_appending = false;
    QByteArray m_bytes; // what the appends have gathered
    QString m_text;
};

} // namespace wk
