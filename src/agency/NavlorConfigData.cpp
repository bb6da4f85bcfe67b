/*
 * Reads and writes the single configuration row of the agency through one shared
 * LinhaConfiguracao, which holds the select, update and insert statements. Reading answers with a
 * value or nothing, and writing turns every DatabaseError it meets into a false result, with the
 * cause handed to the caller if asked for.
 */
#include "agency/NavlorConfigData.h"

#include "agency/LinhaConfiguracao.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

// The row is the oldest one.
const LinhaConfiguracao kLinha(
    QStringLiteral("Select NumRegisto, TabelaIva, TipoMovGestao, TipoMovAdianta, TipoMovAgencia "
                   "from NavlorConfig Order by NumRegisto"),
    QStringLiteral("Update NavlorConfig set TabelaIva=?, TipoMovGestao=?, TipoMovAdianta=?, "
                   "TipoMovAgencia=?, Utilizador=?, DataSys=? where NumRegisto=?"),
    QStringLiteral("Insert into NavlorConfig (TabelaIva, TipoMovGestao, TipoMovAdianta, "
                   "TipoMovAgencia, Utilizador, DataSys) values (?, ?, ?, ?, ?, ?)"));

} // namespace

QStringList NavlorConfigData::Instrucoes()
{
    return kLinha.Instrucoes();
}

std::optional<NavlorConfigData::Valores> NavlorConfigData::Le(Connection &conn)
{
    Recordset rs;
    // A table without a row and a failed read both end here, so the caller cannot tell them apart.
    if (!kLinha.Abre(conn, rs))
        return std::nullopt;
    Valores valores;
    valores.TabelaIva = rs.text(QStringLiteral("TabelaIva"));
    valores.TipoMovGestao = rs.text(QStringLiteral("TipoMovGestao"));
    valores.TipoMovAdianta = rs.text(QStringLiteral("TipoMovAdianta"));
    valores.TipoMovAgencia = rs.text(QStringLiteral("TipoMovAgencia"));
    rs.close();
    return valores;
}

bool NavlorConfigData::Grava(Connection &conn, const Valores &valores, const QString &utilizador, ErrorInfo *erro)
{
    // Common exit for the failures: `erro` may be null, and the result is false either way.
    const auto falha = [erro](const ErrorInfo &causa) {
        if (erro)
            *erro = causa;
        return false;
    };
    if (!conn.isOpen())
        return falha(ErrorInfo::objectClosed());
    try {
        // The row to write: the oldest, none when the table is empty.
        const std::optional<qint64> registo = kLinha.NumRegisto(conn);
        // The clock is read before the write, so a failure here leaves the row untouched.
        const QDateTime agora = Orbo::Get_DataSysServer(&conn);
        // These six values follow the placeholders of both statements; the update's seventh,
        // NumRegisto, comes from `registo`.
        kLinha.Grava(conn, registo,
                     {valores.TabelaIva, valores.TipoMovGestao, valores.TipoMovAdianta, valores.TipoMovAgencia,
                      utilizador, agora});
    } catch (const DatabaseError &e) {
        return falha(e.error());
    }
    return true;
}

} // namespace wk
