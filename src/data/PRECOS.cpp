/*
 * Fetches one price of a product in a warehouse from its newest stock entry. The query is built
 * with bound parameters, limited to a single row, and the flags then decide which of its columns
 * is returned.
 */
#include "data/PRECOS.h"

#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

namespace wk {

QVariant PRECOS::UltimoPrecoArmazem_var(std::shared_ptr<Connection> &Conn, const QString &strProduto,
                                        const QString &strArmazem, const QString &strData, bool blnUPCompra,
                                        bool blnUPCusto, bool blnPMCusto, bool blnPreco)
{
    QVariant resultado = 0;
    Connection &connection = Orbo::ligacaoOuPrincipal(Conn);
    if (!connection.isOpen())
        throw DatabaseError(ErrorInfo::objectClosed());

    QString sql = QStringLiteral("SELECT Preco, Armazem_UPCompra, Armazem_UPCusto, Armazem_PMCusto FROM MovProduto "
                                 "WHERE Codigo = ? AND Armazem = ? AND AfectaStk = 'E+'");
    QVariantList params{strProduto, strArmazem};
    // A blank date leaves out both the condition and its parameter, so the placeholders and the
    // bound values stay equal in number.
    if (!strData.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Data <= ?");
        params << strData;
    }
    // Lines sharing the same Data are ranked by NumRegisto, so the single row taken is the one
    // with the highest number.
    sql += QStringLiteral(" ORDER BY Data DESC, NumRegisto DESC");
    Recordset rs;
    if (!rs.open(connection, connection.dialect().firstRows(sql, 1), params, Recordset::Cursor::ForwardOnly))
        throw DatabaseError(rs.lastError());
    if (!rs.isEOF()) {
        // Separate tests rather than an else chain: with blnUPCompra and blnPreco both true, Preco
        // overwrites the first value.
        if (blnUPCompra)
            resultado = QVariant::fromValue(rs.money(QStringLiteral("Armazem_UPCompra")));
        if (blnUPCusto)
            resultado = QVariant::fromValue(rs.money(QStringLiteral("Armazem_UPCusto")));
        if (blnPMCusto)
            resultado = QVariant::fromValue(rs.money(QStringLiteral("Armazem_PMCusto")));
        if (blnPreco)
            resultado = rs.value(QStringLiteral("Preco"));
    }
    rs.close();
    return resultado;
}

} // namespace wk
