// Orbo: VAT, prices without VAT and rounding by each client's or supplier's
// settings.
#include "data/Orbo.h"

#include "common/CurrencyRounding.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Percentagem.h"
#include "platform/MoneyOverflow.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

namespace wk {

namespace {

// The decimals and mode of one rounding setting; 0 and 0 when unknown.
struct Arredondamento
{
    // These defaults are what the amount is rounded with when the entity is unknown, has no row or
    // cannot be read.
    long decimais = 0;
    long modo = 0;
};

// "Clientes" for "C", "Fornece" for "F" (any case); "" for anything else.
QString tabelaEntidade(const QString &strCliFor)
{
    // The empty result tells callers to skip the query, since there is no table to read.
    if (strCliFor.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Clientes");
    if (strCliFor.compare(QStringLiteral("F"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Fornece");
    return {};
}

// The named pair of the first row of the statement; 0 and 0 for no row or a
// failed read.
Arredondamento lerArredondamento(Connection &connection, const QString &sql, const QVariantList &params,
                                 const QString &decimais, const QString &modo)
{
    Arredondamento a;
    Recordset rs;
    // The tests must run in this order, as the fields can be read only from an open recordset
    // standing on a row. The statement has to select both named columns.
    if (connection.isOpen() && rs.open(connection, sql, params) && !rs.isEOF()) {
        a.decimais = rs.toLong(decimais);
        a.modo = rs.toLong(modo);
    }
    return a;
}

// The rate and the included flag of a VAT table; nothing for no row.
struct TabelaIva
{
    Money taxa;
    int incluido = 0;
};

// Keeps two cases apart. An unknown code gives nothing, on which callers return early; a failed
// read gives a rate of 0 without the included flag, with which they go on calculating.
std::optional<TabelaIva> lerTabIva(Connection &connection, const QString &strTabIva)
{
    Recordset rs;
    if (!connection.isOpen()
        || !rs.open(connection, QStringLiteral("SELECT Incluido, Taxa FROM TabIva WHERE Codigo = ?"), {strTabIva}))
        return TabelaIva{}; // a failed read: rate 0
    if (rs.isEOF())
        return std::nullopt;
    return TabelaIva{rs.money(QStringLiteral("Taxa")), rs.toInt(QStringLiteral("Incluido"))};
}

} // namespace

// Rounds an amount by the settings of the client or supplier, held within the decimals the caller
// allows.
Money OrboRegras::Arredonda_Valores_cur(const QString &strCliFor, const QString &strEntidade,
                                        Money curValor_a_Arredondar, int intTipoArredonda,
                                        std::shared_ptr<Connection> *ConnLiga, long *lngCasaDec)
{
    // Indexed by intTipoArredonda less 1 and joined to "Dec" and "Arre" to name the columns: 3
    // reads DecIva and ArreIva. The order is therefore fixed by the numbers callers pass.
    static const char *const kinds[] = {"Valor",    "Desc",      "Iva",      "MerLin",   "DescLin",
                                        "IvaLin",   "MerGeral",  "DescGeral", "IvaGeral", "TotalGeral"};
    Connection &connection = Orbo::ligacaoOuPrincipal(ConnLiga);
    long casas = lngCasaDec ? *lngCasaDec : -1;
    // A missing or negative count stands for the session's setting. It is written back, so a
    // caller passing the same variable again gets the same count.
    if (casas < 0) {
        casas = Session::instance().lngCasasDecimais;
        if (lngCasaDec)
            *lngCasaDec = casas;
    }
    Arredondamento a;
    const QString tabela = tabelaEntidade(strCliFor);
    if (!tabela.isEmpty() && intTipoArredonda >= 1 && intTipoArredonda <= 10) {
        const QString decimais = QStringLiteral("Dec") + QLatin1String(kinds[intTipoArredonda - 1]);
        const QString modo = QStringLiteral("Arre") + QLatin1String(kinds[intTipoArredonda - 1]);
        a = lerArredondamento(connection,
                              QStringLiteral("SELECT %1, %2 FROM %3 WHERE Codigo = ?").arg(decimais, modo, tabela),
                              {strEntidade}, decimais, modo);
    }
    // The entity may ask for fewer decimals than the caller allows, never more.
    if (casas < a.decimais)
        return CurrencyRounding::round(curValor_a_Arredondar, casas, 1);
    // With 2 decimals allowed, an entity asking for 2 or 0 is rounded here by its own mode. One
    // asking for 4 was already rounded to 2 by mode 1 above.
    return CurrencyRounding::round(curValor_a_Arredondar, a.decimais, a.modo);
}

// Returns the VAT and leaves the net amount in curValorIncid. If the table marks the VAT as
// included, 123 at a rate of 23 becomes 100 and the result is 23; otherwise 123 stays and the rate
// is applied to it.
Money OrboRegras::IVA_Calcular_IVA_cur(const QString &strTabIva, Money &curValorIncid,
                                       std::shared_ptr<Connection> *ConnLiga)
{
    Connection &connection = Orbo::ligacaoOuPrincipal(ConnLiga);
    const std::optional<TabelaIva> tabela = lerTabIva(connection, strTabIva);
    if (!tabela)
        return Money();
    try {
        // The net amount has to be found first, because the tax below is calculated on it.
        if (tabela->incluido == 1)
            curValorIncid = Percentagem::semTaxa(curValorIncid, tabela->taxa);
        return Percentagem::de(curValorIncid, tabela->taxa);
    } catch (const MoneyOverflow &) {
        // An amount that overflows yields no tax instead of passing the exception on.
        return Money();
    }
}

// Uses the rate in TaxaInerente and takes the amount as net: the included flag is not looked at,
// and the amount is not changed for the caller.
Money OrboRegras::IVA_IntraComunitario_cur(const QString &strTabIva, Money curValorIncid, const QString &strCliFor,
                                           const QString &strTerceiro, std::shared_ptr<Connection> *ConnLiga)
{
    Connection &connection = Orbo::ligacaoOuPrincipal(ConnLiga);
    Money taxa;
    {
        Recordset rs;
        if (connection.isOpen()
            && rs.open(connection, QStringLiteral("SELECT TaxaInerente FROM TabIva WHERE Codigo = ?"), {strTabIva})
            && !rs.isEOF())
            taxa = rs.money(QStringLiteral("TaxaInerente"));
    }
    // Covers a rate of 0, an unknown code and a failed read alike, and saves reading the rounding
    // settings.
    if (taxa.isZero())
        return Money();

    // Clients and suppliers bring their own VAT rounding, and "CX" takes it from the first row of
    // ParamGeral. For another kind both values stay 0.
    Arredondamento a;
    const QString tabela = tabelaEntidade(strCliFor);
    if (!tabela.isEmpty())
        a = lerArredondamento(connection, QStringLiteral("SELECT DecIva, ArreIva FROM %1 WHERE Codigo = ?").arg(tabela),
                              {strTerceiro}, QStringLiteral("DecIva"), QStringLiteral("ArreIva"));
    else if (strCliFor.compare(QStringLiteral("CX"), Qt::CaseInsensitive) == 0)
        a = lerArredondamento(connection,
                              connection.dialect().firstRows(
                                  QStringLiteral("SELECT CaiDecIvaGeral, CaiArreIvaGeral FROM ParamGeral ORDER BY NumRegisto"), 1),
                              {}, QStringLiteral("CaiDecIvaGeral"), QStringLiteral("CaiArreIvaGeral"));
    try {
        return CurrencyRounding::round(Percentagem::de(curValorIncid, taxa), a.decimais, a.modo);
    } catch (const MoneyOverflow &) {
        return Money();
    }
}

// Tries the product's own purchase rate first, then the VAT table. The count of decimals is
// settled before either, so the caller gets it back on every path.
Money OrboRegras::Preco_Sem_IVA_cur(const QString &strTabIva, Money curValorIncid, const QString &strProduto,
                                    std::shared_ptr<Connection> *ConnLiga, long *lngCasaDecPreco)
{
    Connection &connection = Orbo::ligacaoOuPrincipal(ConnLiga);
    long casas = lngCasaDecPreco ? *lngCasaDecPreco : -1;
    if (casas < 0) {
        casas = Session::instance().lngCasasDecimaisPreco;
        if (lngCasaDecPreco)
            *lngCasaDecPreco = casas;
    }
    try {
        // A product whose net price goes with its purchase VAT rate.
        {
            Recordset rs;
            // Just a product whose Medic is "1" takes this path, and its price is returned without
            // rounding to casas. A missing product or a failed read falls through to the VAT
            // table.
            if (connection.isOpen()
                && rs.open(connection, QStringLiteral("SELECT Medic, IvaTaxaCompra FROM Produtos WHERE Codigo = ?"),
                           {strProduto})
                && !rs.isEOF() && rs.text(QStringLiteral("Medic")) == QStringLiteral("1"))
                return Percentagem::semTaxa(curValorIncid, rs.money(QStringLiteral("IvaTaxaCompra")));
        }
        const std::optional<TabelaIva> tabela = lerTabIva(connection, strTabIva);
        // Without a VAT table the price comes back as it was given, not rounded.
        if (!tabela)
            return curValorIncid;
        Money preco = curValorIncid;
        // A price that does not include VAT is already net and is just rounded. With VAT included,
        // 123 at a rate of 23 becomes 100.
        if (tabela->incluido == 1)
            preco = Percentagem::semTaxa(preco, tabela->taxa);
        return CurrencyRounding::round(preco, casas, 1);
    } catch (const MoneyOverflow &) {
        // On overflow the price given is rounded and returned with its VAT still in it.
        return CurrencyRounding::round(curValorIncid, casas, 1);
    }
}

// An empty result means that the client has no equivalent for this VAT table. Unlike the other
// reads in this group, a failed one is raised, so it cannot be mistaken for that.
QString OrboRegras::ClientesTabIva_str(const QString &strCliente, const QString &strTabIva)
{
    Connection &conn = Orbo::connPrincipalAberta();
    Recordset rs;
    if (!rs.open(conn, QStringLiteral("SELECT TabIvaEquivalente FROM ClientesTabIVA WHERE Cliente = ? AND TabIva = ?"),
                 {strCliente, strTabIva}))
        DatabaseError::raise(rs, conn);
    return rs.isEOF() ? QString() : rs.text(QStringLiteral("TabIvaEquivalente"));
}

} // namespace wk
