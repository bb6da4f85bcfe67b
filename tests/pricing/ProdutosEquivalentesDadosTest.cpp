// What the equivalent-products window reads, without the window: the
// equivalents of a base with their stock, the base of an equivalent, the
// code a typed text stands for, and hostile texts taken as plain values.
#include "EquivalentesTestEnv.h"

#include "data/Orbo.h"
#include "pricing/ProdutosEquivalentesDados.h"
#include "support/HostileInputs.h"

#include <memory>

namespace wk {
namespace {

using Dados = ProdutosEquivalentesDados;

class ProdutosEquivalentesDadosTest : public EquivalentesTestEnv
{
protected:
    // Each row as "order|code|description|extra description|state|stock".
    QStringList lista(const QString &base, bool soInteractividadeZero)
    {
        QStringList linhas;
        for (const Dados::Equivalencia &e : Dados::Equivalencias(*Orbo::connPrincipal(), base, soInteractividadeZero))
            linhas << QStringList{e.Ordem, e.ProdutoEquivalente, e.Descricao, e.DescricaoNavlor, e.Situacao,
                                  Dados::TextoQuantidade(e.Existencia)}
                          .join(u'|');
        return linhas;
    }
};

TEST_P(ProdutosEquivalentesDadosTest, ListsTheEquivalentsOfABaseInOrderWithTheirStock)
{
    const QString y = QStringLiteral("1|") + kBombaY + QStringLiteral("|Bomba compatível Y|Pump Y|B|0.000");
    const QString x = QStringLiteral("2|") + kBombaX + QStringLiteral("|Bomba compatível X|Pump X|A|3.000");
    const QString reservada = QStringLiteral("3|") + kBombaReservada + QStringLiteral("|Bomba reservada||A|1.000");
    const struct
    {
        const char *name;
        QString base;
        bool soInteractividadeZero;
        QStringList linhas;
    } cases[] = {
        // The equivalent that is no product is left out.
        {"everyEquivalent", kBomba, false, {y, x, reservada}},
        {"confirmedOnlyInteractividadeZero", kBomba, true, {y, x}},
        {"anEquivalentIsNoBase", kBombaX, false, {}},
        {"noneWithInteractividadeZero", kValvula, true, {}},
        {"unmarkedAreListedInFreeMode", kValvula, false,
         {QStringLiteral("1|") + kValvulaA + QStringLiteral("|Válvula A||A|0.000"),
          QStringLiteral("2|") + kValvulaB + QStringLiteral("|Válvula B||A|0.000"),
          QStringLiteral("3|") + kValvulaC + QStringLiteral("|Válvula C||A|0.000")}},
        {"noEquivalence", kParafuso, false, {}},
        {"blank", QString(), false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lista(c.base, c.soInteractividadeZero), c.linhas);
    }
}

TEST_P(ProdutosEquivalentesDadosTest, FindsTheBaseAndTheProductATextStandsFor)
{
    const struct
    {
        const char *name;
        QString texto;
        QString base;    // ProdutoBaseDe
        QString codigo;  // CodigoProduto
        QString descricao;
        int zerar = 1; // the company's zero-fill of product codes
    } cases[] = {
        // Bomba X is an equivalent of Bomba and of Motor: the first base in
        // code order.
        {"equivalentOfTwoBases", kBombaX, kBomba, kBombaX, "Bomba compatível X"},
        {"baseItself", kBomba, kBomba, kBomba, "Bomba de água"},
        {"onlyABase", kMotor, kMotor, kMotor, "Motor"},
        {"noEquivalence", kParafuso, {}, kParafuso, "Parafuso"},
        {"notAProduct", kSemProduto, kBomba, {}, {}},
        {"zeroFilled", "101", {}, kBombaX, {}},
        // A bar code is zero-filled like any code: only without the fill
        // does it reach its product.
        {"barCode", kBarras, {}, kParafuso, {}, 0},
        {"barCodeZeroFilled", kBarras, {}, {}, {}, 1},
        {"unknown", "777", {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session::instance().intZerarProduto = c.zerar;
        EXPECT_EQ(Dados::ProdutoBaseDe(*Orbo::connPrincipal(), c.texto), c.base);
        EXPECT_EQ(Dados::CodigoProduto(c.texto), c.codigo);
        EXPECT_EQ(Dados::Descricao(c.texto), c.descricao);
    }
}

TEST_P(ProdutosEquivalentesDadosTest, StockIsShownWithTheCompanysQuantityDecimals)
{
    const struct
    {
        const char *name;
        long decimais;
        QString texto;
    } cases[] = {
        {"three", 3, "10.250"},
        {"two", 2, "10.25"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session::instance().lngCasasDecimaisQuant = c.decimais;
        EXPECT_EQ(Dados::TextoQuantidade(Dados::Existencia(kBomba)), c.texto);
    }
}

TEST_P(ProdutosEquivalentesDadosTest, HostileTextsAreValuesLikeAnyOther)
{
    const QStringList antes = contagens();
    Session::instance().intZerarProduto = 0;
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        EXPECT_TRUE(lista(h.text, false).isEmpty());
        EXPECT_TRUE(lista(h.text, true).isEmpty());
        EXPECT_TRUE(Dados::ProdutoBaseDe(*Orbo::connPrincipal(), h.text).isEmpty());
        EXPECT_TRUE(Dados::CodigoProduto(h.text).isEmpty());
        EXPECT_TRUE(Dados::Descricao(h.text).isEmpty());
        EXPECT_EQ(Dados::Existencia(h.text), Money());
    }
    EXPECT_EQ(contagens(), antes);
}

WK_DB_ENGINES(ProdutosEquivalentesDadosTest);

} // namespace
} // namespace wk
