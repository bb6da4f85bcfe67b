// Sale prices with the product's extra taxes, the taxes alone and the codes
// of a product's taxes, on both engines.
#include "PricingTestEnv.h"

#include "data/DatabaseError.h"
#include "pricing/Impostos.h"
#include "pricing/ImpostosErro.h"
#include "support/HostileInputs.h"

#include <array>
#include <tuple>
#include <utility>

namespace wk {
namespace {

// Product A: VAT table excluding VAT, rate 23; lists 1, 2, 7 at 100, 50, 70.
//   tax "A": 0.5 per unit (factors 2, 0, 3 not used), ConvertePV 1, 2, 3…3;
//   tax "B": factors 2, 0, 3 (6 per unit), bears VAT, ConvertePV all 1;
//   tax "C": every value 0 (no amount, not listed), bears VAT.
// Product B: VAT table including VAT, rate 23; list 1 at 12.30 (net 10),
//   list 3 at 12.34 (net 10.0325, 10.03 at the company's 2 price decimals).
//   tax "T0": 2 per unit; "T1": 1, bears VAT; "T2": 0.5, bears VAT; all
//   with ConvertePV1 1 and the other multipliers 0.
// Product Z: list 1 at 0; tax "Z": 0.75, bears VAT, ConvertePV1 1.
// Product S: list 1 at 40, VAT included, no tax. Product "axb": list 1 at 9.
// A tax row of "999", which is no product.
const QString kA = QStringLiteral("000000000000001");
const QString kB = QStringLiteral("000000000000002");
const QString kZ = QStringLiteral("000000000000003");
const QString kS = QStringLiteral("000000000000004");
const QString kSemProduto = QStringLiteral("999");

class ImpostosPrecosTest : public PricingTestEnv
{
protected:
    struct Imposto
    {
        QString produto, codigo;
        const char *valorUnitario;
        std::array<const char *, 3> factores;
        int sujeitoIva;
        std::array<const char *, 7> convertePV;
    };

    void SetUp() override
    {
        PricingTestEnv::SetUp();
        if (!pronto())
            return;
        Session::instance().lngCasasDecimaisPreco = 2;
        for (const auto &[codigo, incluido] : {std::pair{"X23", 0}, std::pair{"X23I", 1}})
            executa(QStringLiteral("INSERT INTO TabIva (Codigo, Taxa, Incluido) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(codigo), mv("23"), incluido});

        const QString produto = QStringLiteral(
            "INSERT INTO Produtos (Codigo, Descricao, IvaTabVenda, IvaTaxaVenda, PrecoVenda1, PrecoVenda2, "
            "PrecoVenda3, PrecoVenda7) VALUES (?, 'Produto', ?, ?, ?, ?, ?, ?)");
        for (const auto &[codigo, tabela, p1, p2, p3, p7] :
             {std::tuple{kA, "X23", "100", "50", "0", "70"}, std::tuple{kB, "X23I", "12.30", "0", "12.34", "0"},
              std::tuple{kZ, "X23", "0", "0", "0", "0"}, std::tuple{kS, "X23I", "40", "0", "0", "0"},
              std::tuple{QStringLiteral("axb"), "X23", "9", "0", "0", "0"}}) {
            QVariantList valores{codigo, QString::fromLatin1(tabela), mv("23")};
            for (const char *preco : {p1, p2, p3, p7})
                valores << mv(preco);
            executa(produto, valores);
        }

        const std::array<const char *, 7> so1{"1", "0", "0", "0", "0", "0", "0"};
        const std::array<const char *, 7> todos1{"1", "1", "1", "1", "1", "1", "1"};
        const std::array<const char *, 3> semFactores{"0", "0", "0"};
        for (const Imposto &i : QList<Imposto>{
                 {kA, "A", "0.5", {"2", "0", "3"}, 0, {"1", "2", "3", "3", "3", "3", "3"}},
                 {kA, "B", "0", {"2", "0", "3"}, 1, todos1},
                 {kA, "C", "0", semFactores, 1, todos1},
                 {kB, "T0", "2", semFactores, 0, so1},
                 {kB, "T1", "1", semFactores, 1, so1},
                 {kB, "T2", "0.5", semFactores, 1, so1},
                 {kZ, "Z", "0.75", semFactores, 1, so1},
                 {kSemProduto, "N", "1", semFactores, 0, so1}})
            insereImposto(i);
    }

    void insereImposto(const Imposto &i)
    {
        QString colunas = QStringLiteral("Produto, Codigo, ValorUnitario, Factor1, Factor2, Factor3, "
                                         "ValorResulSujeitoIVA");
        QVariantList valores{i.produto, i.codigo, mv(i.valorUnitario)};
        for (const char *f : i.factores)
            valores << mv(f);
        valores << i.sujeitoIva;
        for (int n = 0; n < 7; ++n) {
            colunas += QStringLiteral(", ConvertePV%1").arg(n + 1);
            valores << mv(i.convertePV[std::size_t(n)]);
        }
        const QString sql = QStringLiteral("INSERT INTO ProdutosImpostos (%1) VALUES (?%2)")
                                .arg(colunas, QStringLiteral(", ?").repeated(int(valores.size()) - 1));
        executa(sql, valores);
    }

    // The rows of the tables the members read, to show nothing was written.
    QStringList contagens()
    {
        return PricingTestEnv::contagens({"Produtos", "ProdutosImpostos", "TabIva"});
    }

    Impostos &impostos() { return Impostos::instance(); }
};

TEST_P(ImpostosPrecosTest, PricesWithTheirTaxes)
{
    const struct
    {
        const char *name;
        QString produto;
        long precario;
        bool comIva;
        bool precoFicha;
        bool tabelaAlternativa;
        const char *preco;    // PrecoVenda_ComImposto_cur
        const char *etiqueta; // the label price (precoFicha and the flag not taken)
    } cases[] = {
        // Net 100; "A" 0.5 per unit though its factors give 6; "B" 6, the
        // zero factor counting as 1; "C" nothing.
        {"netPlusTaxes", kA, 1, false, false, false, "106.5", "106.5"},
        // 123 + 0.5 + 6 x 1.23: only the VAT-bearing tax takes VAT.
        {"vatOnPriceAndOnVatBearingTaxes", kA, 1, true, false, false, "130.88", "130.88"},
        // ConvertePV2 only: "A" 0.5 x 2, "B" 6 x 1.
        {"priceListTwoMultiplier", kA, 2, false, false, false, "57", "57"},
        {"priceListSevenMultiplier", kA, 7, false, false, false, "77.5", "77.5"},
        // The stored price is the net price here: the stored list price, no
        // VAT anywhere; the label takes the VAT.
        {"storedPriceNoVat", kA, 1, true, true, false, "106.5", "130.88"},
        // VAT table excluding VAT: the flag changes nothing.
        {"flagWithTableExcludingVat", kA, 1, false, false, true, "106.5", "106.5"},
        // VAT taken out of 12.30: 10 + 2 + 1 + 0.5.
        {"vatIncludedTakenOut", kB, 1, false, false, false, "13.5", "13.5"},
        {"vatIncludedPutBack", kB, 1, true, false, false, "16.145", "16.145"},
        {"storedPriceIncludingVat", kB, 1, true, true, false, "15.8", "16.145"},
        {"storedPriceWithoutComIva", kB, 1, false, true, false, "15.8", "13.5"},
        // The flag raises each VAT-bearing tax by its own VAT once:
        // 10 + 2 + 1.23 + 0.615 (raising the running total would give 15.1537).
        {"flagRaisesEachVatBearingTaxOnce", kB, 1, false, false, true, "13.845", "13.5"},
        // Not a second time when the tax already bears VAT (twice: 16.5693).
        {"flagWithComIvaNotTwice", kB, 1, true, false, true, "16.145", "16.145"},
        {"flagWithStoredPrice", kB, 1, true, true, true, "16.145", "16.145"},
        // 12.34 without VAT is 10.0325, 10.03 at the company's price decimals,
        // and VAT back at the product's rate; ConvertePV3 0 takes the taxes.
        {"netRoundedToPriceDecimals", kB, 3, false, false, false, "10.03", "10.03"},
        {"roundedNetPlusVat", kB, 3, true, false, false, "12.3369", "12.3369"},
        // A price of 0 reads no tax; the label adds the taxes all the same.
        {"zeroPrice", kZ, 1, false, false, false, "0", "0.75"},
        {"zeroPriceWithVat", kZ, 1, true, false, true, "0", "0.9225"},
        {"zeroPriceList", kA, 3, false, false, false, "0", "7.5"},
        // 40 with VAT is 32.52 net at 2 decimals, and 39.9996 with it again.
        {"noTaxes", kS, 1, true, false, true, "39.9996", "39.9996"},
        {"noTaxesNet", kS, 1, false, false, false, "32.52", "32.52"},
        {"notAProduct", kSemProduto, 1, true, false, false, "0", "0"},
        {"blank", QStringLiteral("   "), 1, true, false, false, "0", "0"},
        // A blank product gives 0 before the price list is looked at.
        {"blankWithBadPriceList", QString(), 8, true, false, false, "0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(impostos().PrecoVenda_ComImposto_cur(c.produto, c.precario, c.comIva, QStringLiteral(" and 1 = 0"),
                                                       c.precoFicha, c.tabelaAlternativa),
                  m(c.preco));
        EXPECT_EQ(impostos().PrecoVenda_ComImposto_Apenas_Para_Etiquetas_cur(c.produto, c.precario, c.comIva),
                  m(c.etiqueta));
    }
}

TEST_P(ImpostosPrecosTest, TaxesOfAProductAndTheirCodes)
{
    const struct
    {
        const char *name;
        QString produto;
        short preco;
        bool comIva;
        const char *valor;
        QString codigos;
    } cases[] = {
        {"perUnitAndFactors", kA, 1, false, "6.5", QStringLiteral("A/B")},
        {"vatOnVatBearingOnly", kA, 1, true, "7.88", QStringLiteral("A/B")},
        {"priceListThree", kA, 3, false, "7.5", QStringLiteral("A/B")},
        // Outside 1 to 7 no multiplier applies.
        {"priceListZero", kA, 0, false, "6.5", QStringLiteral("A/B")},
        {"priceListEight", kA, 8, true, "7.88", QStringLiteral("A/B")},
        {"inOrderAdded", kB, 1, true, "3.845", QStringLiteral("T0/T1/T2")},
        {"otherMultipliersZero", kB, 2, true, "0", QStringLiteral("T0/T1/T2")},
        {"noTaxes", kS, 1, true, "0", QString()},
        // Tax rows of a code Produtos does not hold count for nothing.
        {"notAProduct", kSemProduto, 1, false, "0", QString()},
        {"blank", QStringLiteral(" "), 1, false, "0", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(impostos().Produto_Valor_Imposto_cur(c.produto, m("999"), c.preco, c.comIva), m(c.valor));
        EXPECT_EQ(impostos().Produto_Descricoes_Impostos_str(c.produto), c.codigos);
    }
}

TEST_P(ImpostosPrecosTest, APriceListOutsideOneToSevenRaises)
{
    for (const long precario : {0L, 8L, -1L}) {
        for (const QString &produto : {kA, kSemProduto}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(precario).arg(produto).toStdString());
            EXPECT_THROW(impostos().PrecoVenda_ComImposto_cur(produto, precario, true), ImpostosErro);
            EXPECT_THROW(impostos().PrecoVenda_ComImposto_Apenas_Para_Etiquetas_cur(produto, precario, false),
                         ImpostosErro);
        }
    }
}

TEST_P(ImpostosPrecosTest, HostileCodesAreValues)
{
    const QStringList antes = contagens();
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        EXPECT_EQ(impostos().PrecoVenda_ComImposto_cur(h.text, 1, true, h.text, true, true), Money());
        EXPECT_EQ(impostos().PrecoVenda_ComImposto_Apenas_Para_Etiquetas_cur(h.text, 7, true, h.text), Money());
        EXPECT_EQ(impostos().Produto_Valor_Imposto_cur(h.text, Money(), 1, true), Money());
        EXPECT_EQ(impostos().Produto_Descricoes_Impostos_str(h.text), QString());
    }
    EXPECT_EQ(contagens(), antes);
}

TEST_P(ImpostosPrecosTest, AFailingReadRaises)
{
    Orbo::connPrincipal()->close();
    EXPECT_THROW(impostos().PrecoVenda_ComImposto_cur(kA, 1, true), DatabaseError);
    EXPECT_THROW(impostos().PrecoVenda_ComImposto_Apenas_Para_Etiquetas_cur(kA, 1, true), DatabaseError);
    EXPECT_THROW(impostos().Produto_Valor_Imposto_cur(kA, Money(), 1, true), DatabaseError);
    EXPECT_THROW(impostos().Produto_Descricoes_Impostos_str(kA), DatabaseError);
}

WK_DB_ENGINES(ImpostosPrecosTest);

} // namespace
} // namespace wk
