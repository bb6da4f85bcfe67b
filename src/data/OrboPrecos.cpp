// Orbo: the price, discounts and salesman a document line proposes for a
// product and a client or supplier, by the user's settings.
#include "data/Orbo.h"

#include "common/CurrencyRounding.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Percentagem.h"
#include "data/TabelaDescontos.h"
#include "platform/MoneyOverflow.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <array>
#include <limits>
#include <optional>

namespace wk {

namespace {

using Tres = std::array<Money, 3>;

// The caller's connection when it is open, else connPrincipal (in the
// caller's variable too, when there is one).
std::shared_ptr<Connection> &ligacao(std::shared_ptr<Connection> *ConnLiga, std::shared_ptr<Connection> &propria)
{
    if (ConnLiga) {
        Orbo::ligacaoOuPrincipal(*ConnLiga);
        return *ConnLiga;
    }
    propria = Orbo::connPrincipal();
    return propria;
}

// A setting of the session's user.
QString definicao(const char *campo, std::shared_ptr<Connection> &conn)
{
    return Orbo::SelectCampo_str(QStringLiteral("UtilConfGeral"), QLatin1String(campo), QStringLiteral("Utilizador"),
                                 Session::instance().strCodigoUtilizador, {}, conn);
}

// A field of the row of strTabela whose Codigo is strCodigo.
QString campo(const char *tabela, const char *coluna, const QString &strCodigo, std::shared_ptr<Connection> &conn)
{
    return Orbo::SelectCampo_str(QLatin1String(tabela), QLatin1String(coluna), QStringLiteral("Codigo"), strCodigo,
                                 {}, conn);
}

// The whole number a setting holds: all of its trimmed text a number,
// rounded half to even, within 16 bits; nothing for any other text.
std::optional<short> numeroInteiro(const QString &texto)
{
    const std::optional<Money> numero = Money::parse(texto.trimmed());
    if (!numero)
        return std::nullopt;
    const std::int64_t inteiro = numero->rounded(0, Money::Rounding::HalfEven).raw() / Money::kScale;
    if (inteiro < std::numeric_limits<short>::min() || inteiro > std::numeric_limits<short>::max())
        return std::nullopt;
    return static_cast<short>(inteiro);
}

// The sale price list of a number, "PrecoVenda1" to "PrecoVenda7"; "" for
// any other number.
QString colunaPrecoVenda(int lista)
{
    return lista >= 1 && lista <= 7 ? QStringLiteral("PrecoVenda%1").arg(lista) : QString();
}

// The sale price list a client's PrecoStock names: its trimmed text, "1" to
// "7"; "" for any other text.
QString colunaPrecoStock(const QString &strPrecoStock)
{
    const QString lista = strPrecoStock.trimmed();
    if (lista.size() != 1 || lista.at(0) < u'1' || lista.at(0) > u'7')
        return {};
    return QStringLiteral("PrecoVenda") + lista;
}

// The Produtos column a works price list names (trimmed, any case), as the
// program spells it; "" for any other name.
QString colunaObra(const QString &strPrecario)
{
    static const char *const colunas[] = {"PrecoVenda1",    "PrecoVenda2",   "PrecoVenda3",    "PrecoVenda4",
                                          "PrecoVenda5",    "PrecoVenda6",   "PrecoVenda7",    "UltPrecoCompra",
                                          "UltPrecoCusto", "PrecoMedioCusto"};
    const QString nome = strPrecario.trimmed();
    for (const char *coluna : colunas) {
        if (nome.compare(QLatin1String(coluna), Qt::CaseInsensitive) == 0)
            return QLatin1String(coluna);
    }
    return {};
}

// Which of three columns a discount setting names: its trimmed text "1" to
// "3" gives 0 to 2; any other text -1.
int indiceDesconto(const QString &strDefinicao)
{
    const QString n = strDefinicao.trimmed();
    if (n.size() != 1 || n.at(0) < u'1' || n.at(0) > u'3')
        return -1;
    return n.at(0).unicode() - u'1';
}

// The amount in the product's column (one of the program's lists); 0 for no
// product or a failed read.
Money valorProduto(Connection &conn, const QString &coluna, const QString &strProduto)
{
    Recordset rs;
    if (!conn.isOpen()
        || !rs.open(conn, QStringLiteral("SELECT %1 FROM Produtos WHERE Codigo = ?").arg(coluna), {strProduto})
        || rs.isEOF())
        return Money();
    return rs.money(coluna);
}

// The columns <prefixo>1 to <prefixo>3 of the row of strTabela whose Codigo
// is strCodigo; nothing for no row or a failed read.
std::optional<Tres> lerTres(Connection &conn, const char *tabela, const char *prefixo, const QString &strCodigo)
{
    QStringList colunas;
    for (int i = 1; i <= 3; ++i)
        colunas << QLatin1String(prefixo) + QString::number(i);
    Recordset rs;
    if (!conn.isOpen()
        || !rs.open(conn,
                    QStringLiteral("SELECT %1 FROM %2 WHERE Codigo = ?")
                        .arg(colunas.join(QStringLiteral(", ")), QLatin1String(tabela)),
                    {strCodigo})
        || rs.isEOF())
        return std::nullopt;
    return Tres{rs.money(colunas.at(0)), rs.money(colunas.at(1)), rs.money(colunas.at(2))};
}

} // namespace

Money OrboRegras::GET_PrecosProdutos_cur(const QString &strCliFor, const QString &strEntidade,
                                         const QString &strProduto, short *intRetPrecario,
                                         std::shared_ptr<Connection> *ConnLiga)
{
    std::shared_ptr<Connection> propria;
    std::shared_ptr<Connection> &conn = ligacao(ConnLiga, propria);
    QString coluna;
    if (strCliFor == QStringLiteral("C")) {
        const QString precario = definicao("Precario", conn);
        short lista = 0;
        if (precario == QStringLiteral("P")) {
            lista = numeroInteiro(definicao("PVP", conn)).value_or(0);
            coluna = colunaPrecoVenda(lista);
        } else if (precario == QStringLiteral("C") && !strEntidade.trimmed().isEmpty()) {
            const QString precoStock = campo("Clientes", "PrecoStock", strEntidade, conn);
            lista = numeroInteiro(precoStock).value_or(0);
            coluna = colunaPrecoStock(precoStock);
        } else if (precario == QStringLiteral("C")) {
            lista = 1;
            coluna = colunaPrecoVenda(1);
        }
        if (intRetPrecario)
            *intRetPrecario = lista;
    } else if (strCliFor == QStringLiteral("F")) {
        coluna = QStringLiteral("UltPrecoCompra");
    }
    return coluna.isEmpty() ? Money() : valorProduto(*conn, coluna, strProduto);
}

Money OrboRegras::GET_PrecosProdutos_OBRAS_cur(const QString &strNumObra, const QString &strProduto,
                                               bool blnAdicionaPercentagemREQ, QString &strPrecarioAplicado,
                                               std::shared_ptr<Connection> *ConnLiga)
{
    std::shared_ptr<Connection> propria;
    std::shared_ptr<Connection> &conn = ligacao(ConnLiga, propria);
    Connection &c = *conn;
    QString cliente;
    QString tipoObra;
    {
        Recordset rs;
        if (!c.isOpen() || !rs.open(c, QStringLiteral("SELECT Cliente, TipoObra FROM Obras WHERE NumObra = ?"),
                                    {strNumObra})
            || rs.isEOF())
            return Money();
        cliente = rs.text(QStringLiteral("Cliente"));
        tipoObra = rs.text(QStringLiteral("TipoObra"));
    }

    // The works configuration: its first row.
    QString colunaDefeito;
    Money percentagem;
    {
        Recordset rs;
        if (rs.open(c, c.dialect().firstRows(
                           QStringLiteral("SELECT Precario, Percentagem FROM ConfigObras ORDER BY NumRegisto"), 1))
            && !rs.isEOF()) {
            colunaDefeito = rs.text(QStringLiteral("Precario"));
            percentagem = rs.money(QStringLiteral("Percentagem"));
        }
    }
    QString colunaTipo = campo("TabTipoObra", "Precario", tipoObra, conn);
    if (colunaTipo == QStringLiteral("PrecoStock"))
        colunaTipo = QStringLiteral("PrecoVenda") + campo("Clientes", "PrecoStock", cliente, conn).trimmed();
    strPrecarioAplicado = colunaTipo.trimmed().isEmpty() ? colunaDefeito : colunaTipo;

    const QString coluna = colunaObra(strPrecarioAplicado);
    Money preco = coluna.isEmpty() ? Money() : valorProduto(c, coluna, strProduto);
    // Each step on its own: one out of range leaves the price as it was.
    try {
        if (blnAdicionaPercentagemREQ
            && (coluna == QStringLiteral("PrecoMedioCusto") || coluna == QStringLiteral("UltPrecoCusto")))
            preco = CurrencyRounding::round(Percentagem::comTaxa(preco, percentagem),
                                            Session::instance().lngCasasDecimaisPreco, 1);
    } catch (const MoneyOverflow &) {
    }
    try {
        preco = Orbo::TaxaAgravamento_cur(cliente, preco);
    } catch (const MoneyOverflow &) {
    }
    return preco;
}

void OrboRegras::GET_DescontosProdutos(const QString &strCliFor, const QString &strEntidade,
                                       const QString &strProduto, const QString &strTipo, Money curPrecoVenda,
                                       Money &curDesc1, Money &curDesc2, Money &curDesc3,
                                       std::shared_ptr<Connection> *ConnLiga)
{
    curDesc1 = Money();
    curDesc2 = Money();
    curDesc3 = Money();
    std::shared_ptr<Connection> propria;
    std::shared_ptr<Connection> &conn = ligacao(ConnLiga, propria);
    const std::array<Money *, 3> descontos{&curDesc1, &curDesc2, &curDesc3};
    const auto atribui = [&](const std::optional<Tres> &valores) {
        if (!valores)
            return;
        for (int i = 0; i < 3; ++i)
            *descontos[i] = valores->at(i);
    };
    // A failure of the discount tables ends that step only.
    const auto patamares = [&](Money preco, const QString &tipo) {
        try {
            TabelaDescontos::DescontosPatamares(strCliFor, strEntidade, strProduto, preco, tipo, curDesc1, curDesc2,
                                                curDesc3);
        } catch (const DatabaseError &) {
        } catch (const MoneyOverflow &) {
        }
    };

    if (strCliFor == QStringLiteral("C")) {
        const QString fonte = definicao("Descontos", conn);
        if (fonte == QStringLiteral("P") || fonte == QStringLiteral("C")) {
            // Discount i takes the column its setting names.
            const std::array<QString, 3> definicoes{definicao("Desconto1", conn), definicao("Desconto2", conn),
                                                    definicao("Desconto3", conn)};
            const std::optional<Tres> valores = fonte == QStringLiteral("P")
                ? lerTres(*conn, "Produtos", "DescontoVenda", strProduto)
                : lerTres(*conn, "Clientes", "Desconto", strEntidade);
            if (!valores)
                return;
            for (int i = 0; i < 3; ++i) {
                const int coluna = indiceDesconto(definicoes.at(i));
                if (coluna >= 0)
                    *descontos[i] = valores->at(coluna);
            }
        } else if (fonte.compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0) {
            try {
                TabelaDescontos::DescontosTabeladosCliPro(strEntidade, strProduto, curDesc1, curDesc2, curDesc3);
            } catch (const DatabaseError &) {
            } catch (const MoneyOverflow &) {
            }
        } else if (fonte.compare(QStringLiteral("Z"), Qt::CaseInsensitive) == 0) {
            patamares(curPrecoVenda, strTipo);
        }
    } else if (strCliFor == QStringLiteral("F")) {
        const QString fonte = definicao("Descontos", conn);
        if (Orbo::TextoParaNumero(definicao("DescFFpro", conn), QStringLiteral(","), QStringLiteral(".")) == 1)
            atribui(lerTres(*conn, "Produtos", "DescontoCompra", strProduto));
        else
            atribui(lerTres(*conn, "Fornece", "Desconto", strEntidade));
        if (fonte.compare(QStringLiteral("Z"), Qt::CaseInsensitive) == 0)
            patamares(Money(), QString());
    }
}

QString OrboRegras::GET_Vendedor_str(const QString &strCliente, const QString &strProduto,
                                     std::shared_ptr<Connection> *ConnLiga)
{
    std::shared_ptr<Connection> propria;
    std::shared_ptr<Connection> &conn = ligacao(ConnLiga, propria);
    const QString origem = definicao("VendDef", conn);
    QString vendedor;
    if (origem == QStringLiteral("P"))
        vendedor = campo("Produtos", "VendedorHabitual", strProduto, conn);
    else if (origem == QStringLiteral("C"))
        vendedor = campo("Clientes", "Vendedor", strCliente, conn);
    else if (origem == QStringLiteral("U"))
        vendedor = definicao("VendedorUtil", conn);
    if (vendedor.trimmed().isEmpty() && !strCliente.trimmed().isEmpty())
        vendedor = campo("Clientes", "Vendedor", strCliente, conn);
    return vendedor;
}

} // namespace wk
