#include "agency/NavlorConfigData.h"

#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

// The first row is the oldest one: an unordered read would give, on an
// engine that moves an updated row, another row after each save.
const QString kLeitura = QStringLiteral("Select NumRegisto, TabelaIva, TipoMovGestao, TipoMovAdianta, TipoMovAgencia "
                                        "from NavlorConfig Order by NumRegisto");
const QString kActualizacao = QStringLiteral("Update NavlorConfig set TabelaIva=?, TipoMovGestao=?, TipoMovAdianta=?, "
                                             "TipoMovAgencia=?, Utilizador=?, DataSys=? where NumRegisto=?");
const QString kInsercao = QStringLiteral("Insert into NavlorConfig (TabelaIva, TipoMovGestao, TipoMovAdianta, "
                                         "TipoMovAgencia, Utilizador, DataSys) values (?, ?, ?, ?, ?, ?)");

} // namespace

QStringList NavlorConfigData::Instrucoes()
{
    return {kLeitura, kActualizacao, kInsercao};
}

std::optional<NavlorConfigData::Valores> NavlorConfigData::Le(Connection &conn)
{
    if (!conn.isOpen())
        return std::nullopt;
    Recordset rs;
    if (!rs.open(conn, kLeitura, Recordset::Cursor::ForwardOnly) || rs.isEOF())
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
    const auto falha = [erro](const ErrorInfo &causa) {
        if (erro)
            *erro = causa;
        return false;
    };
    if (!conn.isOpen())
        return falha(ErrorInfo::objectClosed());

    // The row to write: the first the table gives, none when it is empty.
    std::optional<qint64> registo;
    {
        Recordset rs;
        if (!rs.open(conn, kLeitura, Recordset::Cursor::ForwardOnly))
            return falha(DatabaseError::of(rs, conn).error());
        if (!rs.isEOF())
            registo = rs.toLong(QStringLiteral("NumRegisto"));
        rs.close();
    }

    QDateTime agora;
    try {
        agora = Orbo::Get_DataSysServer(&conn);
    } catch (const DatabaseError &e) {
        return falha(e.error());
    }

    QVariantList valoresSql{valores.TabelaIva, valores.TipoMovGestao, valores.TipoMovAdianta, valores.TipoMovAgencia,
                            utilizador, agora};
    bool gravou = false;
    if (registo) {
        valoresSql << *registo;
        gravou = conn.execute(kActualizacao, valoresSql);
    } else {
        gravou = conn.execute(kInsercao, valoresSql);
    }
    if (!gravou)
        return falha(conn.lastError());
    return true;
}

} // namespace wk
