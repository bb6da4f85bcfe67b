/*
 * Reads a client and its sub-clients as a flat list of tree nodes and picks the one to preselect.
 * Nos puts the client at index 0 and the sub-clients after it, and NoAPreseleccionar relies on
 * that layout.
 */
#include "dialogs/SubClientesArvore.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

const QString kDescricaoCliente = QStringLiteral("SELECT Descricao FROM Clientes WHERE Codigo = ?");
// Clientes holds one row per Codigo, so the join adds no node.
const QString kSubClientes = QStringLiteral("SELECT s.NumRegisto, s.SubCliente, c.Descricao FROM SubClientes s "
                                            "LEFT JOIN Clientes c ON c.Codigo = s.SubCliente "
                                            "WHERE s.Cliente = ? ORDER BY s.NumRegisto");

// The client's own Descricao; "" when it has no row or the read fails.
QString descricaoCliente(Connection &conn, const QString &strCodigo)
{
    Recordset rs;
    if (!rs.open(conn, kDescricaoCliente, {strCodigo}, Recordset::Cursor::ForwardOnly)
        || rs.isEOF())
        return QString();
    return rs.text(QStringLiteral("Descricao"));
}

QString texto(const QString &strCodigo, const QString &strDescricao)
{
    return strCodigo + QStringLiteral(" - ") + strDescricao;
}

} // namespace

QStringList SubClientesArvore::Instrucoes()
{
    return {kDescricaoCliente, kSubClientes};
}

QList<SubClientesArvore::No> SubClientesArvore::Nos(Connection &conn, const QString &strCliente)
{
    // Added before the sub-clients are read, so the list is never empty even when both reads fail.
    QList<No> nos{{QStringLiteral("K0"), texto(strCliente, descricaoCliente(conn, strCliente)), strCliente}};

    Recordset rs;
    if (!rs.open(conn, kSubClientes, {strCliente}, Recordset::Cursor::ForwardOnly))
        return nos;
    while (!rs.isEOF()) {
        const QString sub = rs.text(QStringLiteral("SubCliente"));
        // The key comes from the row number, not the code, so a sub-client listed twice still gets
        // distinct keys: NumRegisto 12 gives "K12".
        nos.append({QStringLiteral("K") + QString::number(rs.toLong(QStringLiteral("NumRegisto"))),
                    texto(sub, rs.text(QStringLiteral("Descricao"))), sub});
        rs.moveNext();
    }
    return nos;
}

int SubClientesArvore::NoAPreseleccionar(const QList<No> &nos, const QString &strSubCliente, bool blnCli)
{
    if (nos.isEmpty())
        return -1;
    if (blnCli)
        return 0;
    const QString procurado = strSubCliente.trimmed();
    int escolhido = -1;
    // Starts after the client's node and runs to the end without stopping, so the last match wins:
    // for codes C1, S2, S3, S2 and a search for S2 the result is 3. Searching for C1 there gives
    // -1, as the client is chosen through blnCli alone.
    for (int i = 1; i < nos.size(); ++i)
        if (nos.at(i).Tag.trimmed() == procurado)
            escolhido = i;
    return escolhido;
}

} // namespace wk
