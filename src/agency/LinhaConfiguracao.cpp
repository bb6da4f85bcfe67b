/*
 * Reads and writes a one-row table through three statements given by the caller; NumRegisto's
 * answer is what tells Grava to update or insert.
 */
#include "agency/LinhaConfiguracao.h"

#include "data/DatabaseError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

LinhaConfiguracao::LinhaConfiguracao(QString leitura, QString actualizacao, QString insercao)
    : m_leitura(std::move(leitura))
    , m_actualizacao(std::move(actualizacao))
    , m_insercao(std::move(insercao))
{
}

QStringList LinhaConfiguracao::Instrucoes() const
{
    return {m_leitura, m_actualizacao, m_insercao};
}

bool LinhaConfiguracao::Abre(Connection &conn, Recordset &rs) const
{
    // The tests run left to right, so a closed connection is not read. Failure and an empty table
    // both give false here, while NumRegisto raises the first.
    return conn.isOpen() && rs.open(conn, m_leitura, Recordset::Cursor::ForwardOnly) && !rs.isEOF();
}

std::optional<qint64> LinhaConfiguracao::NumRegisto(Connection &conn) const
{
    Recordset rs;
    if (!rs.open(conn, m_leitura, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return std::nullopt;
    return rs.toLong(QStringLiteral("NumRegisto"));
}

void LinhaConfiguracao::Grava(Connection &conn, std::optional<qint64> registo, QVariantList valores) const
{
    bool gravou = false;
    if (registo) {
        // The record number is bound last: values a, b for row 7 go as a, b, 7. The list is the
        // method's own copy.
        valores << *registo;
        gravou = conn.execute(m_actualizacao, valores);
    } else {
        gravou = conn.execute(m_insercao, valores);
    }
    if (!gravou)
        DatabaseError::raise(nullptr, &conn);
}

} // namespace wk
