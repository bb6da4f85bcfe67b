/*
 * Reads a product's MovProduto lines and reduces them to one set of eight codes per reference key.
 * The query's ordering by chave brings equal keys together, which lets a single forward pass drop
 * the repeats.
 */
#include "dialogs/ReferenciasProduto.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <array>

namespace wk {

namespace {

const QString kReferencias = QStringLiteral(
    "Select estacao, sexo, referencia, modelo, cor, tamanho, comprimento, fornece, chave from MovProduto "
    "where Codigo = ? order by Codigo, chave");
const QString kChave = QStringLiteral("chave");

} // namespace

QStringList ReferenciasProduto::Instrucoes()
{
    return {kReferencias};
}

QList<CamposReferencia::Codigos> ReferenciasProduto::Referencias(Connection &conn, const QString &strProduto)
{
    QList<CamposReferencia::Codigos> linhas;
    if (strProduto.trimmed().isEmpty())
        return linhas;
    Recordset rs;
    if (!rs.open(conn, kReferencias, {strProduto}, Recordset::Cursor::ForwardOnly))
        return linhas;
    // The columns by their place in the statement, looked up once.
    const int colunaChave = rs.fieldIndex(kChave);
    std::array<int, CamposReferencia::kNumCampos> colunas{};
    // Each column named in CamposReferencia::campos() must also appear in kReferencias, or its
    // index cannot be found.
    for (int i = 0; i < CamposReferencia::kNumCampos; ++i)
        colunas[i] = rs.fieldIndex(CamposReferencia::campos()[i].coluna);
    QString ultima;
    for (; !rs.isEOF(); rs.moveNext()) {
        const QVariant chave = rs.value(colunaChave);
        // A null key is skipped before the comparison and leaves ultima as it was.
        if (chave.isNull())
            continue;
        const QString texto = chave.toString();
        // Only the last key taken is remembered: A, A, B gives two entries, with the codes of the
        // first A line. Without the ordering, A, B, A would give three.
        if (texto == ultima)
            continue;
        ultima = texto;
        CamposReferencia::Codigos valores;
        for (int i = 0; i < CamposReferencia::kNumCampos; ++i)
            valores[i] = rs.value(colunas[i]).toString();
        linhas.append(valores);
    }
    return linhas;
}

} // namespace wk
