/*
 * Keeps an attachment's bytes in memory, set whole or built by appends, and hands them out in
 * parts from a read position that getChunk advances.
 */
#include "exchange/AnexoFicheiro.h"

namespace wk {

void AnexoFicheiro::setValue(const QVariant &value)
{
    m_bytes = value.toByteArray();
    m_acrescentando = false;
}

QVariant AnexoFicheiro::getChunk(qint64 size)
{
    if (m_lido >= m_bytes.size())
        return {};
    // The position moves by the bytes actually taken: 10 bytes read by 4 give 4, 4 and 2, then an
    // invalid value.
    const QByteArray parte = m_bytes.mid(m_lido, size);
    m_lido += parte.size();
    return parte;
}

void AnexoFicheiro::appendChunk(const QVariant &data)
{
    // The first append after setValue starts a new value, using up the reserved room; later ones
    // add to it.
    if (!m_acrescentando) {
        m_bytes = QByteArray();
        m_bytes.reserve(m_reserva);
        m_reserva = 0;
        m_acrescentando = true;
    }
    m_bytes += data.toByteArray();
}

void AnexoFicheiro::reserve(qint64 size)
{
    m_reserva = size;
}

} // namespace wk
