/*
 * Reads the open documents in two passes. Lista copies the rows of kAbertos into Linha values and
 * closes the recordset, then goes over the list again to build the two display names, with one
 * lookup for each name. Instrucoes hands out the same constant Lista runs, so the statement that
 * is checked cannot drift from the one in use.
 */
#include "agency/DocumentosEmAberto.h"

#include "common/EDiv.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "startup/MainMod.h"

namespace wk {

namespace {

const QString kAbertos =
    QStringLiteral("Select Tipo, Numero, Ano, DataArrival, DataSaling, Cliente, Navio from NavlorMov "
                   "where Numero=? order by Data, Tipo, Numero, NumRegisto");

} // namespace

QStringList DocumentosEmAberto::Instrucoes()
{
    return {kAbertos};
}

QList<DocumentosEmAberto::Linha> DocumentosEmAberto::Lista()
{
    QList<Linha> linhas;
    const std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    // A missing or closed connection gives the same empty list as a failed open, so the caller
    // cannot tell either from having no open documents.
    if (!conn || !conn->isOpen())
        return linhas;
    Recordset rs;
    if (!rs.open(*conn, kAbertos, {QStringLiteral("")}, Recordset::Cursor::ForwardOnly))
        return linhas;
    // The rows first, then the names: one query at a time on the connection.
    for (; !rs.isEOF(); rs.moveNext()) {
        Linha linha;
        linha.Tipo = rs.text(QStringLiteral("Tipo"));
        linha.Numero = rs.text(QStringLiteral("Numero"));
        linha.Ano = rs.text(QStringLiteral("Ano"));
        linha.DataEntrada = EDiv::GData(rs.text(QStringLiteral("DataArrival")));
        linha.DataSaida = EDiv::GData(rs.text(QStringLiteral("DataSaling")));
        linha.Cliente = rs.text(QStringLiteral("Cliente"));
        linha.Navio = rs.text(QStringLiteral("Navio"));
        linhas.append(linha);
    }
    rs.close();
    const QString separador = QStringLiteral(" - ");
    // By reference, because the names are written into the list's own elements. Cliente "C1"
    // described as "Alfa" becomes "C1 - Alfa", while the bare code stays in Cliente.
    for (Linha &linha : linhas) {
        linha.Armador = linha.Cliente + separador
            + MainMod::SelectCampo_str(QStringLiteral("Clientes"), QStringLiteral("Descricao"),
                                       QStringLiteral("Codigo"), linha.Cliente);
        linha.NavioNome = linha.Navio + separador
            + MainMod::SelectCampo_str(QStringLiteral("NavlorNavios"), QStringLiteral("Descricao"),
                                       QStringLiteral("Codigo"), linha.Navio);
    }
    return linhas;
}

} // namespace wk
