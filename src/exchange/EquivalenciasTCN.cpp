// The equivalences between the product codes of received files
// and the company's own, per client, and a new product registered as its own
// equivalence when the exchange configuration asks for it.
#include "data/DatabaseError.h"
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "exchange/EquivalenciasTCN.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

namespace wk {

namespace {

const QString kSqlEquivalenciaCliente =
    QStringLiteral("SELECT Produto FROM TarvoComNetProdutosEquivalencias WHERE Cliente = ? AND ProdutoFicheiro = ? "
                   "AND Produto <> '' ORDER BY NumRegisto");
const QString kSqlEquivalenciaProduto =
    QStringLiteral("SELECT Produto FROM TarvoComNetProdutosEquivalencias WHERE Produto = ? ORDER BY NumRegisto");
const QString kSqlCriaEquivalencia =
    QStringLiteral("SELECT CriaEquivalenciaNovosProdutos FROM TarvoComNet_Config ORDER BY NumRegisto");
const QString kSqlContaEquivalencias =
    QStringLiteral("SELECT COUNT(*) FROM TarvoComNetProdutosEquivalencias WHERE Produto = ?");
const QString kSqlNovaEquivalencia = QStringLiteral(
    "INSERT INTO TarvoComNetProdutosEquivalencias (Cliente, ProdutoFicheiro, Produto) VALUES (?, ?, ?)");

// The first row's first column of a statement on `conn`, as text ("" for no
// row); `existe` tells whether there was one. Throws DatabaseError.
QString primeiro(Connection &conn, const QString &sql, const QVariantList &valores, bool *existe = nullptr)
{
    Recordset rs;
    if (!rs.open(conn, conn.dialect().firstRows(sql, 1), valores))
        DatabaseError::raise(rs, conn);
    if (existe)
        *existe = !rs.isEOF();
    return rs.isEOF() ? QString() : rs.text(0);
}

} // namespace

const QString EquivalenciasTCN::kTituloEquivalencia =
    QStringLiteral("Passagem do Código do Ficheiro para Código da Gestão");
const QString EquivalenciasTCN::kOperacaoEquivalencia = QStringLiteral("Código do Ficheiro");

QString EquivalenciasTCN::ProdutoFicheiro_to_ProdutoGestao_str(const QString &strCodigoCliente,
                                                               const QString &strProdutoFicheiro)
{
    QString resultado;
    try {
        Connection &principal = Orbo::connPrincipalAberta();
        resultado = primeiro(principal, kSqlEquivalenciaCliente, {strCodigoCliente, strProdutoFicheiro});
        if (resultado.trimmed().isEmpty())
            resultado = primeiro(principal, kSqlEquivalenciaProduto, {strProdutoFicheiro});
    } catch (const DatabaseError &erro) {
        ErrorReporter::report(erro.error(), kTituloEquivalencia, kOperacaoEquivalencia);
    }
    return resultado;
}

void EquivalenciasTCN::CriaProdutoEquivalencia(const QString &strProduto)
{
    try {
        Connection &principal = Orbo::connPrincipalAberta();
        bool existe = false;
        const QString cria = primeiro(principal, kSqlCriaEquivalencia, {}, &existe);
        if (!existe || cria.trimmed() != QLatin1String("1"))
            return;
        // Checked and added under the company's numbering lock: two
        // workstations creating the same product add one row.
        Orbo::SobNumerador(principal, [&] {
            if (primeiro(principal, kSqlContaEquivalencias, {strProduto}).toLongLong() > 0)
                return;
            if (!principal.execute(kSqlNovaEquivalencia, {QString(), strProduto, strProduto}))
                DatabaseError::raise(nullptr, &principal);
        });
    } catch (const DatabaseError &) {
        // Reports nothing: the product stays without its equivalence.
    }
}

QStringList EquivalenciasTCN::InstrucoesEquivalencias()
{
    return {kSqlEquivalenciaCliente, kSqlEquivalenciaProduto, kSqlCriaEquivalencia, kSqlContaEquivalencias,
            kSqlNovaEquivalencia};
}

} // namespace wk
