// The taxes of one document line, stored (CalculaImposto) and only computed
// (CalculaImposto_Virtual), and a supplier's withholding, on both engines.
#include "ImpostosLinhaTestEnv.h"

#include "platform/db/ServerCatalog.h"
#include "pricing/ImpostosErro.h"

namespace wk {
namespace {

const QString kCliente = QStringLiteral("C001");
const QString kFornecedor = QStringLiteral("F001");
const QString kProduto = QStringLiteral("P001");

class ImpostosLinhaTest : public ImpostosLinhaTestEnv
{
protected:
    // The three virtual results as "with VAT|their VAT|without VAT".
    QString virtuais(const QString &cliFor, const QString &terceiro, const LinhaDoc &l)
    {
        Money comIva = 7, iva = 7, semIva = 7;
        impostos().CalculaImposto_Virtual(cliFor, terceiro, l.codigo, m(l.quantidade), m(l.valorIliq),
                                          m(l.totalDesconto), m(l.ivaTaxa), comIva, iva, semIva);
        return QStringList{comIva.toString(), iva.toString(), semIva.toString()}.join(u'|');
    }

    void limpa()
    {
        for (const char *tabela : {"ProdutosImpostos", "MovProduto", "HistoricoGuias", "ImpostosMovProduto"})
            executa(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
    }
};

// Each kind of tax on a client's line, the rounding of what is stored and
// the same computation without storing. Rows:
// "code|base|tax|VAT|rate|VAT table|factor1|factor2|factor3|per unit|Processa|Act_UPC".
TEST_P(ImpostosLinhaTest, ComputesEachKindOfTax)
{
    struct Caso
    {
        const char *nome;
        DefImposto def;
        LinhaDoc linha;
        QStringList linhas;
        QString virtuais; // with VAT|their VAT|without VAT
        int decIvaLin = 2;
        int arreIvaLin = 1;
    };
    const Caso casos[] = {
        {"perUnit", {.valorUnitario = "0.5"}, {.quantidade = "3"}, {"IMP|0|1.5|0|0||0|0|0|0.5|S|N"}, "0|0|1.5"},
        {"percentageOfTheNetValue", {.incidIliquido = 1, .incidDesconto = 1, .factor1 = "5"}, {},
         {"IMP|90|4.5|0|0||0|0|0|0|S|N"}, "0|0|4.5"},
        {"twoPercentages", {.incidIliquido = 1, .incidDesconto = 1, .factor1 = "50", .factor2 = "10"}, {},
         {"IMP|90|4.5|0|0||0|0|0|0|S|N"}, "0|0|4.5"},
        {"threePercentages",
         {.incidIliquido = 1, .incidDesconto = 1, .factor1 = "50", .factor2 = "10", .factor3 = "50"}, {},
         {"IMP|90|2.25|0|0||0|0|0|0|S|N"}, "0|0|2.25"},
        // A Factor1 not above 0 gives no tax, but the base is still written.
        {"noFactor1WritesTheBase", {.incidIliquido = 1, .incidDesconto = 1, .factor2 = "10"}, {},
         {"IMP|90|0|0|0||0|0|0|0|S|N"}, "0|0|0"},
        {"onlyTheDiscount", {.incidDesconto = 1, .factor1 = "5"}, {}, {"IMP|-10|-0.5|0|0||0|0|0|0|S|N"}, "0|0|-0.5"},
        {"onlyTheGrossValue", {.incidIliquido = 1, .factor1 = "5"}, {}, {"IMP|100|5|0|0||0|0|0|0|S|N"}, "0|0|5"},
        {"quantityFactors", {.factor1 = "2", .factor3 = "0.5"}, {.quantidade = "4"},
         {"IMP|0|4|0|0||2|1|0.5|0|S|N"}, "0|0|4"},
        {"quantityFactorsAllZero", {}, {.quantidade = "4"}, {}, "0|0|0"},
        {"perUnitIgnoresTheFactors", {.valorUnitario = "0.5", .factor1 = "2", .factor3 = "3"}, {},
         {"IMP|0|0.5|0|0||0|0|0|0.5|S|N"}, "0|0|0.5"},
        {"factorsWithoutPerUnit", {.factor1 = "2", .factor3 = "3"}, {}, {"IMP|0|6|0|0||2|1|3|0|S|N"}, "0|0|6"},
        {"unknownBaseFlag", {.incidIliquido = 2, .factor1 = "5"}, {}, {}, "0|0|0"},
        // VAT 1.035 on the tax 4.5, stored by the client's line-VAT rounding.
        {"vatRoundedToNearest", {.incidIliquido = 1, .incidDesconto = 1, .factor1 = "5", .sujeitoIVA = 1}, {},
         {"IMP|90|4.5|1.04|23|N|0|0|0|0|S|N"}, "4.5|1.035|0"},
        {"vatCut", {.incidIliquido = 1, .incidDesconto = 1, .factor1 = "5", .sujeitoIVA = 1}, {},
         {"IMP|90|4.5|1.03|23|N|0|0|0|0|S|N"}, "4.5|1.035|0", 2, 2},
        {"vatOnAZeroTax", {.incidIliquido = 1, .incidDesconto = 1, .sujeitoIVA = 1}, {},
         {"IMP|90|0|0|23|N|0|0|0|0|S|N"}, "0|0|0"},
        // The stored tax is rounded; the virtual one keeps 4 decimals.
        {"taxRoundedByTheLineVatRounding", {.valorUnitario = "0.3333"}, {.quantidade = "3"},
         {"IMP|0|1|0|0||0|0|0|0.3333|S|N"}, "0|0|0.9999"},
        // Every step to 4 decimals, half to even: 0.0005 x 50 % = 0.00025.
        {"stepsHalfToEven", {.incidIliquido = 1, .factor1 = "50"}, {.valorIliq = "0.0005", .totalDesconto = "0"},
         {"IMP|0.0005|0.0002|0|0||0|0|0|0|S|N"}, "0|0|0.0002", 4, 4},
        {"stepBelowHalfTenThousandth", {.incidIliquido = 1, .factor1 = "50"},
         {.valorIliq = "0.0001", .totalDesconto = "0"}, {"IMP|0.0001|0|0|0||0|0|0|0|S|N"}, "0|0|0", 4, 4},
        // A line of price 0: only definitions with CalculaPrecoZero 1. The
        // virtual computation tests the gross value instead.
        {"zeroPriceNoRow", {.incidIliquido = 1, .incidDesconto = 1, .factor1 = "5"}, {.preco = "0"}, {},
         "0|0|4.5"},
        {"zeroPriceComputedWhenAsked", {.valorUnitario = "0.5", .precoZero = 1}, {.quantidade = "3", .preco = "0"},
         {"IMP|0|1.5|0|0||0|0|0|0.5|S|N"}, "0|0|1.5"},
        {"virtualZeroGrossValue", {.valorUnitario = "0.5"}, {.quantidade = "3", .valorIliq = "0"},
         {"IMP|0|1.5|0|0||0|0|0|0.5|S|N"}, "0|0|0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        entidade(QStringLiteral("Clientes"), kCliente, QStringLiteral("§IMP"), c.decIvaLin, c.arreIvaLin);
        definicao(kProduto, QStringLiteral("IMP"), c.def);
        linha(c.linha);
        calcula(c.linha);
        EXPECT_EQ(valores(), c.linhas);
        EXPECT_EQ(virtuais(QStringLiteral("C"), kCliente, c.linha), c.virtuais);
    }
}

TEST_P(ImpostosLinhaTest, WritesTheLineTheDocumentTheUserAndTheServerTime)
{
    entidade(QStringLiteral("Clientes"), kCliente, QStringLiteral("Z§A§ §B"));
    for (const char *codigo : {"A", "B", "Z"})
        definicao(kProduto, QString::fromLatin1(codigo), {.valorUnitario = "1"});
    definicao(QStringLiteral("P002"), QStringLiteral("A"), {.valorUnitario = "1"});
    const LinhaDoc l{.tipo = "FCX", .numero = "00000042", .identifica = "7", .quantidade = "2"};
    linha(l);
    calcula(l);
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero, Ano, CliFor, Terceiro, Produto, Identifica, CodigoImposto, "
                                  "Imposto, Utilizador FROM ImpostosMovProduto ORDER BY NumRegisto")),
              (QStringList{"FCX|00000042|2026|C|C001|P001|7|A|2|05", "FCX|00000042|2026|C|C001|P001|7|B|2|05"}));
    EXPECT_EQ(contagem(QStringLiteral("ImpostosMovProduto WHERE DataSys IS NULL")), 0);
}

// No tax list, no entity, no entry, no definition: nothing stored, virtual 0.
TEST_P(ImpostosLinhaTest, EntitiesWithoutTaxes)
{
    definicao(kProduto, QStringLiteral("IMP"), {.valorUnitario = "1"});
    const struct
    {
        const char *nome;
        QString impostos; // the client's list
        QString terceiro; // the code asked for
    } casos[] = {
        {"emptyList", {}, kCliente},
        {"unknownClient", QStringLiteral("§IMP"), QStringLiteral("C999")},
        {"listWithoutSeparator", QStringLiteral("IMP"), kCliente},
        {"codeBeforeTheFirstSeparator", QStringLiteral("IMP§OUT"), kCliente},
        {"noDefinitionForTheCodes", QStringLiteral("§OUT§OUTRO"), kCliente},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        entidade(QStringLiteral("Clientes"), kCliente, c.impostos);
        const LinhaDoc l{.terceiro = c.terceiro};
        linha(l);
        calcula(l);
        EXPECT_EQ(contagem(QStringLiteral("ImpostosMovProduto")), 0);
        EXPECT_EQ(virtuais(QStringLiteral("C"), c.terceiro, l), QStringLiteral("0|0|0"));
    }
}

// A supplier's flags: the charge flag becomes Processa, the cost flag
// Act_UPC; a code is stored when one of them is "S", and counts in the
// virtual sum unless its charge flag is "N". IMP is a 4.5 tax, OUT a 1 tax.
TEST_P(ImpostosLinhaTest, SupplierFlags)
{
    definicao(kProduto, QStringLiteral("IMP"), {.incidIliquido = 1, .incidDesconto = 1, .factor1 = "5"});
    definicao(kProduto, QStringLiteral("OUT"), {.valorUnitario = "1"});
    const struct
    {
        const char *nome;
        QString impostos;
        QStringList linhas; // code|Processa|Act_UPC
        QString virtuais;
    } casos[] = {
        {"chargedAndCost", QStringLiteral("§IMP;SS"), {"IMP|S|S"}, "0|0|4.5"},
        {"chargedNotCost", QStringLiteral("§IMP;NS"), {"IMP|S|N"}, "0|0|4.5"},
        {"costNotCharged", QStringLiteral("§IMP;SN"), {"IMP|N|S"}, "0|0|0"},
        {"neither", QStringLiteral("§IMP;NN"), {}, "0|0|0"},
        // The code is looked up without regard to case; the last match decides.
        {"lastMatchDecides", QStringLiteral("§IMP;SS§imp-NN"), {"IMP|N|N"}, "0|0|0"},
        {"otherTaxesStillCount", QStringLiteral("§IMP;SN§ §OUT;NS"), {"IMP|N|S", "OUT|S|N"}, "0|0|1"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM ImpostosMovProduto"));
        entidade(QStringLiteral("Fornece"), kFornecedor, c.impostos);
        const LinhaDoc l{.tipo = "FF", .cliFor = "F", .terceiro = kFornecedor};
        linha(l);
        calcula(l);
        EXPECT_EQ(rows(QStringLiteral("SELECT CodigoImposto, Processa, Act_UPC FROM ImpostosMovProduto "
                                      "ORDER BY NumRegisto")),
                  c.linhas);
        EXPECT_EQ(virtuais(QStringLiteral("F"), kFornecedor, l), c.virtuais);
    }
}

// A supplier's list with an entry at position 21 or of one or two
// characters, or a kind other than "C" and "F": an error before anything is
// written or summed.
TEST_P(ImpostosLinhaTest, UnreadableListsAndKindsRaiseBeforeWriting)
{
    definicao(kProduto, QStringLiteral("IMP"), {.valorUnitario = "1"});
    QString vinteEUm = QStringLiteral("§IMP;SS");
    for (int i = 2; i <= 21; ++i)
        vinteEUm += QStringLiteral("§X%1;SS").arg(i);
    const struct
    {
        const char *nome;
        QString cliFor;
        QString impostos; // the supplier's list
        const char *mensagem;
    } casos[] = {
        {"21stEntry", QStringLiteral("F"), vinteEUm, "F001"},
        {"twoCharacters", QStringLiteral("F"), QStringLiteral("§IMP;SS§AB"), "F001"},
        {"oneCharacter", QStringLiteral("F"), QStringLiteral("§IMP;SS§X"), "F001"},
        {"otherKind", QStringLiteral("X"), QStringLiteral("§IMP;SS"), "\"X\""},
        {"lowerCaseKind", QStringLiteral("f"), QStringLiteral("§IMP;SS"), "\"f\""},
        {"blankKind", QString(), QStringLiteral("§IMP;SS"), "\"\""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        entidade(QStringLiteral("Fornece"), kFornecedor, c.impostos);
        const LinhaDoc l{.tipo = "FF", .cliFor = c.cliFor, .terceiro = kFornecedor};
        linha(l);
        try {
            calcula(l);
            ADD_FAILURE() << "CalculaImposto did not raise";
        } catch (const ImpostosErro &e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.mensagem))) << e.what();
        }
        EXPECT_EQ(contagem(QStringLiteral("ImpostosMovProduto")), 0);

        Money comIva = 7, iva = 7, semIva = 7;
        EXPECT_THROW(impostos().CalculaImposto_Virtual(c.cliFor, kFornecedor, kProduto, 1, 100, 10, 23, comIva, iva,
                                                       semIva),
                     ImpostosErro);
        EXPECT_EQ(QStringList({comIva.toString(), iva.toString(), semIva.toString()}).join(u'|'),
                  QStringLiteral("0|0|0"));
    }
}

// Which line is read: by NumRegisto, else by Identifica, else the first of
// the product in the document; from MovProduto or HistoricoGuias only. The
// tax is 1 per unit, so it shows the line's quantity.
TEST_P(ImpostosLinhaTest, ChoosesTheLine)
{
    entidade(QStringLiteral("Clientes"), kCliente, QStringLiteral("§IMP"));
    definicao(kProduto, QStringLiteral("IMP"), {.valorUnitario = "1"});
    linha({.identifica = "1", .quantidade = "1"});
    const long segunda = linha({.identifica = "2", .quantidade = "2"});
    linha({.identifica = "3", .quantidade = "3"});
    linha({.codigo = "P002", .identifica = "4", .quantidade = "4"});
    linha({.numero = "00000002", .identifica = "5", .quantidade = "5"});
    const long historico = linha({.identifica = "2", .quantidade = "7"}, QStringLiteral("HistoricoGuias"));
    const qlonglong movimentos = contagem(QStringLiteral("MovProduto"));

    const struct
    {
        const char *nome;
        long numRegisto;
        QString identifica;
        QString tabela;
        QStringList linhas; // Identifica|Imposto
    } casos[] = {
        {"byNumRegisto", segunda, QStringLiteral("3"), QStringLiteral("MovProduto"), {"2|2"}},
        {"byIdentifica", 0, QStringLiteral("3"), QStringLiteral("MovProduto"), {"3|3"}},
        {"firstLineOfTheProduct", 0, QStringLiteral("  "), QStringLiteral("MovProduto"), {"1|1"}},
        {"unknownNumRegisto", historico + 1000, {}, QStringLiteral("MovProduto"), {}},
        {"historicoGuias", historico, {}, QStringLiteral("HistoricoGuias"), {"2|7"}},
        {"tableNameInAnyCase", 0, QStringLiteral("2"), QStringLiteral("historicoguias"), {"2|7"}},
        {"otherTable", 0, {}, QStringLiteral("Clientes"), {}},
        {"statementAsTableName", 0, {}, QStringLiteral("MovProduto; DELETE FROM MovProduto"), {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("DELETE FROM ImpostosMovProduto"));
        EXPECT_EQ(impostos().CalculaImposto(QStringLiteral("C"), kCliente, kProduto, c.tabela, c.numRegisto,
                                            c.identifica, QStringLiteral("FC"), QStringLiteral("00000001"),
                                            QStringLiteral("2026")),
                  Money());
        EXPECT_EQ(rows(QStringLiteral("SELECT Identifica, Imposto FROM ImpostosMovProduto ORDER BY NumRegisto")),
                  c.linhas);
    }
    EXPECT_EQ(contagem(QStringLiteral("MovProduto")), movimentos);
}

// CalculaImposto only adds rows: a line computed twice without the delete
// has its rows twice.
TEST_P(ImpostosLinhaTest, ComputingTwiceDoublesTheRows)
{
    entidade(QStringLiteral("Clientes"), kCliente, QStringLiteral("§IMP"));
    definicao(kProduto, QStringLiteral("IMP"), {.valorUnitario = "1"});
    const LinhaDoc l;
    linha(l);
    calcula(l);
    calcula(l);
    EXPECT_EQ(valores(), QStringList(2, QStringLiteral("IMP|0|1|0|0||0|0|0|1|S|N")));
}

// Everything runs on the caller's connection: rows added inside its
// transaction go with its rollback. A closed ConnLiga is replaced by
// connPrincipal, in the caller's variable too.
TEST_P(ImpostosLinhaTest, RunsOnTheCallersConnection)
{
    entidade(QStringLiteral("Clientes"), kCliente, QStringLiteral("§IMP"));
    definicao(kProduto, QStringLiteral("IMP"), {.valorUnitario = "1"});
    const LinhaDoc l;
    linha(l);

    std::shared_ptr<Connection> ligacao;
    ASSERT_TRUE(Orbo::Abre_Connexao_Local(ligacao, 120, 60, true));
    ASSERT_TRUE(ligacao->beginTrans());
    calcula(l, 0, QStringLiteral("MovProduto"), &ligacao);
    EXPECT_EQ(ligacao->scalar(QStringLiteral("SELECT COUNT(*) FROM ImpostosMovProduto")).toLongLong(), 1);
    ASSERT_TRUE(ligacao->rollbackTrans());
    EXPECT_EQ(contagem(QStringLiteral("ImpostosMovProduto")), 0);

    std::shared_ptr<Connection> fechada = std::make_shared<Connection>();
    calcula(l, 0, QStringLiteral("MovProduto"), &fechada);
    EXPECT_EQ(fechada, Orbo::connPrincipal());
    EXPECT_EQ(contagem(QStringLiteral("ImpostosMovProduto")), 1);
}

// A line whose document number does not fit the tax rows is refused before
// anything is written, on both engines alike.
TEST_P(ImpostosLinhaTest, LineValuesThatDoNotFitAreRefused)
{
    entidade(QStringLiteral("Clientes"), kCliente, QStringLiteral("§A§B"));
    definicao(kProduto, QStringLiteral("A"), {.valorUnitario = "1"});
    definicao(kProduto, QStringLiteral("B"), {.valorUnitario = "1"});
    const LinhaDoc l{.numero = "123456789"};
    linha(l);
    EXPECT_THROW(calcula(l), ImpostosErro);
    EXPECT_EQ(contagem(QStringLiteral("ImpostosMovProduto")), 0);
}

// A supplier's withholding, read on a connection of its own.
TEST_P(ImpostosLinhaTest, Withholding)
{
    const QString inserir =
        QStringLiteral("INSERT INTO Fornece (Codigo, FornecedorIRS, TaxaIRS_Integra) VALUES (?, ?, ?)");
    executa(inserir, {QStringLiteral("F25"), 1, mv("25")});
    executa(inserir, {QStringLiteral("F0"), 0, mv("25")});
    executa(inserir, {QStringLiteral("FT0"), 1, mv("0")});
    executa(inserir, {QStringLiteral("F3"), 1, mv("33.3333")});
    const struct
    {
        const char *nome;
        QString cliFor;
        QString terceiro;
        const char *incidencia;
        const char *retencao;
    } casos[] = {
        {"quarterOf1000", "F", "F25", "1000", "250"},
        {"kindIsNotRead", "C", "F25", "1000", "250"},
        {"notSubjectToWithholding", "F", "F0", "1000", "0"},
        {"rateZero", "F", "FT0", "1000", "0"},
        {"unknownSupplier", "F", "F99", "1000", "0"},
        {"heldToFourDecimals", "F", "F3", "0.01", "0.0033"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(impostos().CalculaImposto_IRS_Integracao(c.cliFor, c.terceiro, m(c.incidencia)), m(c.retencao));
    }
    // A connection that does not open: 0, no message.
    Session::instance().strCodigoEmpresa = QStringLiteral("ZZ99");
    EXPECT_EQ(impostos().CalculaImposto_IRS_Integracao(QStringLiteral("F"), QStringLiteral("F25"), 1000), Money());
}

WK_DB_ENGINES(ImpostosLinhaTest);

} // namespace
} // namespace wk
