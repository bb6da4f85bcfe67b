// TabelaDescontos: the tabulated discounts of a client and a product
// (TabDescontosTabelados) and the discount tiers of client groups, families
// and sub-families (TabPatamaresDescontos).
#include "data/TabelaDescontos.h"

#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <array>

namespace wk {

namespace {

// The three percentages of a tabulated-discount set.
struct Conjunto
{
    Money desconto1;
    Money desconto2;
    Money desconto3;
};

// The set of the code; 0, 0, 0 when the code has no row. A failed read
// throws DatabaseError.
Conjunto lerConjunto(Connection &conn, const QString &strCodigo)
{
    Recordset rs;
    if (!rs.open(conn,
                 QStringLiteral("SELECT Desconto1, Desconto2, Desconto3 FROM TabDescontosTabelados WHERE Codigo = ?"),
                 {strCodigo}))
        DatabaseError::raise(rs, conn);
    Conjunto c;
    if (!rs.isEOF())
        c = {rs.money(QStringLiteral("Desconto1")), rs.money(QStringLiteral("Desconto2")),
             rs.money(QStringLiteral("Desconto3"))};
    rs.close();
    return c;
}

// The cascaded discount of the set on 100000, to 4 decimals.
Money totalConjunto(const Conjunto &c)
{
    Money base(100000);
    return Orbo::Desconto_Calcular_cur(base, c.desconto1, c.desconto2, c.desconto3, 4);
}

// The Clientes column a tier type names: "TabGrupoCli" the group,
// "TabFamCli" the family, "TabSubFamCli" the sub-family, in any letter case;
// "" for any other type.
QString colunaPatamar(const QString &strTipoPatamar)
{
    static const std::array<std::pair<const char *, const char *>, 3> tipos{{
        {"TabGrupoCli", "Grupo"},
        {"TabFamCli", "Familia"},
        {"TabSubFamCli", "Subfamilia"},
    }};
    for (const auto &[tipo, coluna] : tipos) {
        if (strTipoPatamar.compare(QLatin1String(tipo), Qt::CaseInsensitive) == 0)
            return QLatin1String(coluna);
    }
    return {};
}

// Releases the further connection on every way out.
struct LigacaoPropria
{
    std::shared_ptr<Connection> conn;
    ~LigacaoPropria() { Orbo::Fecha_Conneccao(conn); }
};

} // namespace

void TabelaDescontos::DescontosTabeladosCliPro(const QString &strCliente, const QString &strProduto, Money &curDesc1,
                                               Money &curDesc2, Money &curDesc3)
{
    if (strCliente.trimmed().isEmpty() || strProduto.trimmed().isEmpty())
        return;
    std::shared_ptr<Connection> principal = Orbo::connPrincipal();
    // Only the setting "T" exactly.
    if (Orbo::SelectCampo_str(QStringLiteral("UtilConfGeral"), QStringLiteral("Descontos"),
                              QStringLiteral("Utilizador"), Session::instance().strCodigoUtilizador, {}, principal)
        != QStringLiteral("T"))
        return;

    // A connection that does not open has shown its error box; both codes
    // then read as empty.
    LigacaoPropria propria;
    Orbo::Abre_Connexao_Local(propria.conn, 120, 60, false, false);
    Connection *conn = propria.conn.get();
    const QString codigoCliente =
        Orbo::Select_Retorna_Campo_var(QStringLiteral("SELECT DescontoTabelado FROM Clientes WHERE Codigo = ?"),
                                       QStringLiteral("DescontoTabelado"), conn, false, {strCliente})
            .toString();
    const QString codigoProduto =
        Orbo::Select_Retorna_Campo_var(QStringLiteral("SELECT DescontoTabelado FROM Produtos WHERE Codigo = ?"),
                                       QStringLiteral("DescontoTabelado"), conn, false, {strProduto})
            .toString();
    if (codigoCliente.trimmed().isEmpty() || codigoProduto.trimmed().isEmpty())
        return;
    const Conjunto cliente = lerConjunto(*conn, codigoCliente);
    const Conjunto produto = lerConjunto(*conn, codigoProduto);
    Orbo::Fecha_Conneccao(propria.conn);

    // The smaller cascaded discount wins; on equal totals, the product's set.
    const Conjunto &escolhido = totalConjunto(cliente) >= totalConjunto(produto) ? produto : cliente;
    curDesc1 = escolhido.desconto1;
    curDesc2 = escolhido.desconto2;
    curDesc3 = escolhido.desconto3;
}

void TabelaDescontos::DescontosPatamares(const QString &strCliFor, const QString &strEntidade,
                                         const QString &strProduto, Money curPrecoVenda, const QString &strTipo,
                                         Money &curDesc1, Money &curDesc2, Money &curDesc3)
{
    curDesc1 = Money();
    curDesc2 = Money();
    curDesc3 = Money();
    if (strCliFor != QStringLiteral("C") && strCliFor != QStringLiteral("F"))
        return;
    Connection &conn = Orbo::connPrincipalAberta();
    std::shared_ptr<Connection> principal = Orbo::connPrincipal();
    const QString codigoDesconto = Orbo::SelectCampo_str(QStringLiteral("Produtos"), QStringLiteral("DescontoTabelado"),
                                                         QStringLiteral("Codigo"), strProduto, {}, principal);

    if (strCliFor == QStringLiteral("F")) {
        Recordset rs;
        if (!rs.open(conn,
                     QStringLiteral(
                         "SELECT Desconto1, Desconto2, Desconto3 FROM TabDescontosTabelados WHERE Codigo = ?"),
                     {codigoDesconto}))
            DatabaseError::raise(rs, conn);
        if (!rs.isEOF()) {
            curDesc1 = rs.money(QStringLiteral("Desconto1"));
            curDesc2 = rs.money(QStringLiteral("Desconto2"));
            curDesc3 = rs.money(QStringLiteral("Desconto3"));
        }
        return;
    }

    // The tier type every tier of the table is taken to use: that of the
    // first tier naming a client classification.
    QString tipoPatamar;
    {
        Recordset rs;
        if (!rs.open(conn,
                     conn.dialect().firstRows(QStringLiteral("SELECT TipoPatamarCliente FROM TabPatamaresDescontos "
                                                             "WHERE PatamarCliente <> '' ORDER BY NumRegisto"),
                                              1)))
            DatabaseError::raise(rs, conn);
        if (!rs.isEOF())
            tipoPatamar = rs.text(QStringLiteral("TipoPatamarCliente")).toUpper();
    }
    // The column comes from the fixed list, never from the row.
    const QString coluna = colunaPatamar(tipoPatamar);
    const QString patamarCliente =
        coluna.isEmpty() ? QString()
                         : Orbo::SelectCampo_str(QStringLiteral("Clientes"), coluna, QStringLiteral("Codigo"),
                                                 strEntidade, {}, principal);

    // The tiers of the client's classification, product code and movement
    // type, the lowest range first; text compares without regard to case on
    // both engines. The first range holding the price applies.
    Recordset rs;
    if (!rs.open(conn,
                 QStringLiteral("SELECT LimiteMinimoPreco, LimiteMaximoPreco, DescontoVenda1, DescontoVenda2, "
                                "DescontoVenda3 FROM TabPatamaresDescontos WHERE TipoPatamarCliente = ? "
                                "AND PatamarCliente = ? AND CodigoDesconto = ? AND TipoMovimento = ? "
                                "ORDER BY LimiteMinimoPreco, NumRegisto"),
                 {tipoPatamar, patamarCliente, codigoDesconto, strTipo}))
        DatabaseError::raise(rs, conn);
    for (; !rs.isEOF(); rs.moveNext()) {
        // A tier without both limits never applies.
        if (rs.isNull(QStringLiteral("LimiteMinimoPreco")) || rs.isNull(QStringLiteral("LimiteMaximoPreco")))
            continue;
        if (rs.money(QStringLiteral("LimiteMinimoPreco")) <= curPrecoVenda
            && rs.money(QStringLiteral("LimiteMaximoPreco")) >= curPrecoVenda) {
            curDesc1 = rs.money(QStringLiteral("DescontoVenda1"));
            curDesc2 = rs.money(QStringLiteral("DescontoVenda2"));
            curDesc3 = rs.money(QStringLiteral("DescontoVenda3"));
            break;
        }
    }
}

} // namespace wk
