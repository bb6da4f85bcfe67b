#pragma once

#include "common/BlobField.h"

#include <QByteArray>

namespace wk {

// An attachment of a queued record as EDiv::FileToBlob fills it: a binary
// field held in memory, whose bytes the queue writer binds in its INSERT.
class AnexoFicheiro : public BlobField
{
public:
    int type() const override { return adLongVarBinary; }
    qint64 actualSize() const override { return m_bytes.size(); }
    QVariant value() const override { return m_bytes; }
    void setValue(const QVariant &value) override;
    QVariant getChunk(qint64 size) override;
    void appendChunk(const QVariant &data) override;
    void reserve(qint64 size) override;

    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    qint64 m_lido = 0;
    qint64 m_reserva = 0; // room for the value the next appends make
    bool m_acrescentando = false;
};

} // namespace wk
