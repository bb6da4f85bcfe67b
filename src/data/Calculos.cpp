/*
 * Resolves a typed product code to a product's own code, and supplies the stored procedure that
 * does part of that work. ObterCodigoProduto takes either the supplier's reference or the
 * procedure's answer, checks the result against Produtos and falls back to the bar code table.
 * RegistaProcedimentos ties ConverteCodigoProduto to the name that ObterCodigoProduto calls.
 */
#include "data/Calculos.h"

#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <optional>

namespace wk {

namespace {

const QString kConverteCodigoProduto = QStringLiteral("ConverteCodigoProduto");

// The first column of the first row as text; nothing when there is no row or
// the read fails.
std::optional<QString> firstText(Connection &connection, const QString &sql, const QVariantList &params)
{
    // A closed connection, a failed read, no row and an invalid value all give nullopt, so callers
    // cannot tell a database error from a missing row.
    if (!connection.isOpen())
        return std::nullopt;
    Recordset rs;
    if (!rs.open(connection, sql, params, Recordset::Cursor::ForwardOnly) || rs.isEOF())
        return std::nullopt;
    const QVariant value = rs.value(0);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QString Calculos::ObterCodigoProduto(const QString &strCodigo, const QString &strFornecedor,
                                     bool blnReferenciaFornecedor)
{
    // Held for the whole call so that the reference taken from it stays valid.
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    Connection &connection = *conn;
    QString resultado;
    // Both conditions are needed: with the flag set but a blank supplier, the code is converted as
    // an ordinary one.
    if (!isBlank(strFornecedor) && blnReferenciaFornecedor) {
        // 1. The supplier's own reference.
        resultado = firstText(connection,
                              QStringLiteral("Select Produto from ProdutosOutrosDados where Fornecedor=? and "
                                             "RefProduto=?"),
                              {strFornecedor, strCodigo})
                        .value_or(QString());
    } else {
        // 2. The company's conversion; the typed code when it cannot run.
        resultado = strCodigo;
        Recordset rs;
        if (connection.isOpen() && connection.callProcedure(kConverteCodigoProduto, {strCodigo}, &rs)
            && rs.isOpen() && !rs.isEOF()) {
            const QVariant produto = rs.value(QStringLiteral("Produto"));
            if (produto.isValid())
                resultado = produto.toString();
        }
    }
    // 3. A result that is no product: the bar code of what was typed.
    if (!firstText(connection, QStringLiteral("Select Codigo from Produtos where Codigo=?"), {resultado})) {
        if (const auto base = firstText(
                connection, QStringLiteral("Select ProdutoBase from ProdutosCodigosBarras where CodigoBarras=?"),
                {strCodigo}))
            resultado = *base;
    }
    return resultado;
}

bool Calculos::ConverteCodigoProduto(Connection &connection, const QVariantList &params,
                                     StoredProcedures::Result *result)
{
    const QString produto = params.value(0).toString();
    QString convertido = produto;
    Recordset rs;
    // Unlike firstText, a failed read is reported through result->error and ends the procedure;
    // only an empty result moves on to the bar codes.
    if (!rs.open(connection, QStringLiteral("Select Codigo from Produtos where Codigo=?"), {produto},
                 Recordset::Cursor::ForwardOnly)) {
        result->error = rs.lastError();
        return false;
    }
    if (rs.isEOF()) {
        // The same recordset is reused, so the first query is closed before the second opens.
        rs.close();
        if (!rs.open(connection, QStringLiteral("Select ProdutoBase from ProdutosCodigosBarras where CodigoBarras=?"),
                     {produto}, Recordset::Cursor::ForwardOnly)) {
            result->error = rs.lastError();
            return false;
        }
        if (!rs.isEOF())
            convertido = rs.text(QStringLiteral("ProdutoBase"));
    }
    // ObterCodigoProduto reads this column by name, so the two must match.
    result->columns = {QStringLiteral("Produto")};
    result->rows = {{convertido}};
    return true;
}

void Calculos::RegistaProcedimentos()
{
    StoredProcedures::add(kConverteCodigoProduto, &Calculos::ConverteCodigoProduto);
}

} // namespace wk
