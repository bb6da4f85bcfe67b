#pragma once

#include <QVariant>

namespace wk {

// One long field of the current row of a recordset, as the file copies of
// EDiv see it: its type, its size, its whole value, and reads and appends in
// chunks. Text fields work in characters (a QString), binary fields in bytes
// (a QByteArray). Failures throw FileFieldError.
class BlobField
{
public:
    // The long field types; any other number is a field the copies leave alone.
    static constexpr int adLongVarChar = 201;
    static constexpr int adLongVarWChar = 203;
    static constexpr int adLongVarBinary = 205;

    virtual ~BlobField();

    virtual int type() const = 0;
    bool isText() const { return type() == adLongVarChar || type() == adLongVarWChar; }
    bool isBinary() const { return type() == adLongVarBinary; }

    // Characters of a text field, bytes of a binary one; 0 for Null.
    virtual qint64 actualSize() const = 0;
    // The whole value; a null QVariant for SQL Null.
    virtual QVariant value() const = 0;
    virtual void setValue(const QVariant &value) = 0;
    // The next `size` units from where the last read ended (the first read
    // starts at the beginning); a null QVariant when nothing is left.
    virtual QVariant getChunk(qint64 size) = 0;
    // Adds to the value: the first append replaces what the field held, the
    // next ones follow it.
    virtual void appendChunk(const QVariant &data) = 0;
    // Told before the appends of a value of about `size` units; the value is
    // unchanged. A field may make room for it at once.
    virtual void reserve(qint64 size) { Q_UNUSED(size); }
};

} // namespace wk
