/*
 * Computes a product line's area or volume and finds the unit and location to propose for it. The
 * two reads use the main connection through Orbo, and a missing proposal comes back as an empty
 * string.
 */
#include "dialogs/LinhaProdutoAjudas.h"

#include "data/Orbo.h"
#include "platform/MoneyOverflow.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

namespace wk {

namespace {

// Null and blank units are left out: descending order puts nulls first
// on some engines, and a blank unit is no unit to propose.
const QString kOutraUnidade = QStringLiteral("SELECT OutUni FROM MovProduto WHERE Codigo = ? AND "
                                             "Armazem = ? AND OutUni IS NOT NULL AND OutUni <> '' "
                                             "ORDER BY OutUni DESC");

} // namespace

QStringList LinhaProdutoAjudas::Instrucoes(const SqlDialect &dialecto)
{
    return {dialecto.firstRows(kOutraUnidade, 1)};
}

std::optional<Money> LinhaProdutoAjudas::Cubicagem(Money quantidade, Money comprimento, Money largura, Money altura)
{
    try {
        return ((comprimento * largura) * altura) * quantidade;
    } catch (const MoneyOverflow &) {
        return std::nullopt;
    }
}

QString LinhaProdutoAjudas::OutraUnidade(const QString &strProduto, const QString &strArmazem)
{
    const std::shared_ptr<Connection> &ligacao = Orbo::connPrincipal();
    if (!ligacao || !ligacao->isOpen())
        return {};
    Connection &conn = *ligacao;
    Recordset rs;
    // Descending order makes the single row fetched the greatest unit.
    if (!rs.open(conn, conn.dialect().firstRows(kOutraUnidade, 1), {strProduto, strArmazem})
        || rs.isEOF())
        return {};
    const QString unidade = rs.text(QStringLiteral("OutUni"));
    // Trimming only decides whether the unit is blank; a real one is returned as stored.
    return unidade.trimmed().isEmpty() ? QString() : unidade;
}

QString LinhaProdutoAjudas::Localizacao(const QString &strProduto, const QString &strArmazem, const QString &strTipo)
{
    return Orbo::VerLocalizacao(strProduto, strArmazem, strTipo, false, true, nullptr, {});
}

} // namespace wk
