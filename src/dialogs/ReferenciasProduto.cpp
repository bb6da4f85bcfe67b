#include "dialogs/ReferenciasProduto.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

const QString kReferencias = QStringLiteral(
    "Select estacao, sexo, referencia, modelo, cor, tamanho, comprimento, fornece, chave from MovProduto "
    "where Codigo = ? order by Codigo, chave");
const QString kChave = QStringLiteral("chave");

} // namespace

QList<CamposReferencia::Codigos> ReferenciasProduto::Referencias(Connection &conn, const QString &strProduto)
{
    QList<CamposReferencia::Codigos> linhas;
    if (strProduto.trimmed().isEmpty())
        return linhas;
    Recordset rs;
    if (!rs.open(conn, kReferencias, {strProduto}, Recordset::Cursor::ForwardOnly))
        return linhas;
    QString ultima;
    for (; !rs.isEOF(); rs.moveNext()) {
        if (rs.isNull(kChave))
            continue;
        const QString chave = rs.text(kChave);
        if (chave == ultima)
            continue;
        ultima = chave;
        CamposReferencia::Codigos valores;
        for (int i = 0; i < CamposReferencia::kNumCampos; ++i)
            valores[i] = rs.text(CamposReferencia::campos()[i].coluna);
        linhas.append(valores);
    }
    return linhas;
}

} // namespace wk
