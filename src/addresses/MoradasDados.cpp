#include "addresses/MoradasDados.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

const QString kRuas = QStringLiteral("Select NumRegisto, Codigo, Descricao, Rua from TabPostal where Codigo = ? "
                                     "order by Rua");

} // namespace

QStringList MoradasDados::Instrucoes()
{
    return {kRuas};
}

QList<MoradasDados::Rua> MoradasDados::Ruas(Connection &conn, const QString &strCodigoPostal)
{
    QList<Rua> ruas;
    Recordset rs;
    if (!rs.open(conn, kRuas, {strCodigoPostal}, Recordset::Cursor::ForwardOnly))
        return {};
    for (; !rs.isEOF(); rs.moveNext()) {
        Rua r;
        r.NumRegisto = rs.value(QStringLiteral("NumRegisto")).toInt();
        r.Codigo = rs.text(QStringLiteral("Codigo"));
        r.Descricao = rs.text(QStringLiteral("Descricao"));
        r.Rua = rs.text(QStringLiteral("Rua"));
        ruas.append(r);
    }
    if (rs.lastError())
        return {};
    return ruas;
}

} // namespace wk
