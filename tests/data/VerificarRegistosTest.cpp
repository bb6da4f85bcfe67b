// The check of a product line before it is saved: product, warehouse,
// location, batch, garment attributes, client or supplier and stock, with the
// stock read through the registered stock procedures.
#include "data/DataTables.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "data/ReportRecorder.h"
#include "data/SaldoProduto_SP.h"
#include "lookup/LookupTables.h"
#include "platform/db/Connection.h"
#include "platform/db/StoredProcedures.h"
#include "startup/StartupTables.h"

#include "RulesTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Joins the parts of the refusal text. It is a lone carriage return, with no line feed, and the
// expected texts are compared character by character.
const QString CR(QChar(13));

// One product line as the caller passes it; a valid plain line by default.
struct Linha
{
    // P0, 01 and A1 are all seeded by SetUp, and P0 has no batch, reference or stock flag. A
    // default line therefore passes without reaching the batch, garment or stock checks, and a
    // case needs to name only the fields it changes.
    QString produto = QStringLiteral("P0");
    QString armazem = QStringLiteral("01");
    QString localizacao = QStringLiteral("A1");
    QString lote = {};
    // Selects the table for terceiro: C or c looks in Clientes, F or f in Fornece. With any other
    // value terceiro is not looked up at all.
    QString cliFor = {};
    // A blank code skips the client or supplier check even when cliFor is C.
    QString terceiro = {};
    QString estacao = {};
    QString sexo = {};
    QString referencia = {};
    QString modelo = {};
    QString cor = {};
    QString tamanho = {};
    QString comprimento = {};
    // Supplier belonging to the garment reference, separate from terceiro. It has its own message,
    // "Fornecedor (Ref.)", and counts only for products managed by reference.
    QString fornece = {};
    // When false, no stock procedure is called, even for a product whose flags would ask for one.
    bool controla = true;
};

// A line of a product managed by reference with every attribute on file.
Linha referencia(const QString &produto = QStringLiteral("PR"))
{
    // These codes are the ones SetUp puts in the lookup tables and in the stock lines marked
    // comReferencia, so the line passes the lookups and also finds its stock in 01/A1. Designated
    // initializers must follow the field order of Linha, so moving a field there means moving it
    // here.
    return {.produto = produto,
            .estacao = "V",
            .sexo = "M",
            .referencia = "R1",
            .modelo = "MD",
            .cor = "AZ",
            .tamanho = "40",
            .comprimento = "C1",
            .fornece = "F1"};
}

// Returns an empty string when the line is accepted, otherwise the message of the first check that
// failed.
QString verifica(const Linha &l)
{
    // The first fourteen arguments are all QString, so two swapped ones would still compile and
    // merely check the wrong field. Keep this order in step with VerificarRegistos_str.
    return Orbo::VerificarRegistos_str(l.produto, l.armazem, l.localizacao, l.lote, l.cliFor, l.terceiro, l.estacao,
                                       l.sexo, l.referencia, l.modelo, l.cor, l.tamanho, l.comprimento, l.fornece,
                                       l.controla);
}

// Fixture that seeds a small database and wraps each stock procedure, so that a test can compare
// both the answer and the exact stock reads behind it.
class VerificarRegistosTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        // The base class may skip the test or fail fatally, but that only leaves the base SetUp.
        // The test below it stops this one too, before it touches the database.
        RulesTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QList<TableSpec> tables{StartupTables::armazens(), StartupTables::localizacao(), DataTables::movProduto()};
        // Picks single tables out of the larger lookup groups. A name that matches no table is
        // passed over silently here and shows up only when a later statement needs the table.
        const QStringList wanted{"Produtos", "TabLotes", "Clientes", "Fornece"};
        for (const TableSpec &t : LookupTables::produtos() + LookupTables::stock() + LookupTables::entidades()) {
            if (wanted.contains(t.name))
                tables << t;
        }
        tables += LookupTables::vestuario();
        createTables(tables);

        // L2 belongs to P0 alone, so the line PL with L2 proves that a batch is looked up together
        // with its product. C1 is a client but no supplier and F1 the reverse, which lets the
        // cases tell which of the two tables was read.
        for (const char *sql :
             {"INSERT INTO Armazens (Codigo) VALUES ('01'), ('02')",
              "INSERT INTO Localizacao (Codigo) VALUES ('A1'), ('A2')",
              "INSERT INTO TabEstacao (Codigo) VALUES ('V')", "INSERT INTO TabSexo (Codigo) VALUES ('M')",
              "INSERT INTO Referencias (Codigo) VALUES ('R1')", "INSERT INTO Modelos (Codigo) VALUES ('MD')",
              "INSERT INTO Cores (Codigo) VALUES ('AZ')", "INSERT INTO Tamanhos (Codigo) VALUES ('40')",
              "INSERT INTO Comprimentos (Codigo) VALUES ('C1')", "INSERT INTO Fornece (Codigo) VALUES ('F1')",
              "INSERT INTO Clientes (Codigo) VALUES ('C1')",
              "INSERT INTO TabLotes (Produto, Codigo) VALUES ('PL', 'L1'), ('PLR', 'L1'), ('P0', 'L2')"})
            exec(sql);
        // Lote, Referencia, CtrlExistencia.
        const struct
        {
            // The flags cover none, stock only, batch only, reference only and all three, so each
            // stock read can be triggered alone and then together. The last code lies outside
            // Latin-1, which is why these texts are converted with fromUtf8.
            const char *codigo, *descricao;
            int lote, referencia, ctrl;
        } produtos[] = {
            {"P0", "Sem controlo", 0, 0, 0},      {"P1", "Caneta azul", 0, 0, 1},
            {"PL", "Por lotes", 1, 0, 0},         {"PR", "Por referência", 0, 1, 0},
            {"PLR", "Lotes e referência", 1, 1, 1}, {"Ωμέγα 船", "Ómega", 0, 0, 0},
        };
        for (const auto &p : produtos)
            exec("INSERT INTO Produtos (Codigo, Descricao, Lote, Referencia, CtrlExistencia) VALUES (?, ?, ?, ?, ?)",
                 {QString::fromUtf8(p.codigo), QString::fromUtf8(p.descricao), p.lote, p.referencia, p.ctrl});

        // Stock: P1 none in 01/A1, below none in 01/A2, 0.0001 in 02/A1; PL
        // and PLR of batch L1 in 01/A1 only; PR and PLR of the full reference
        // in 01/A1 only.
        const struct
        {
            // E+ adds to the stock and S+ takes from it: P1 has 5 - 5 = 0 in 01/A1 and 1 - 3 = -2
            // in 01/A2. Both must be refused, while the 0.0001 in 02/A1 must pass.
            const char *codigo, *armazem, *localizacao, *lote, *afecta, *quant;
            bool comReferencia;
        } linhas[] = {
            {"P1", "01", "A1", "", "E+", "5", false},    {"P1", "01", "A1", "", "S+", "5", false},
            {"P1", "01", "A2", "", "E+", "1", false},    {"P1", "01", "A2", "", "S+", "3", false},
            {"P1", "02", "A1", "", "E+", "0.0001", false}, {"PL", "01", "A1", "L1", "E+", "2", false},
            {"PR", "01", "A1", "", "E+", "3", true},     {"PLR", "01", "A1", "L1", "E+", "4", true},
        };
        for (const auto &l : linhas) {
            // Only the eight attribute fields of r are used; product, warehouse, location and
            // batch come from l. A plain Linha leaves those attributes null.
            const Linha r = l.comReferencia ? referencia() : Linha{};
            exec("INSERT INTO MovProduto (Codigo, Armazem, Localizacao, Lote, AfectaStk, QuantNormal, estacao, sexo, "
                 "referencia, modelo, cor, tamanho, comprimento, fornece) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {QString::fromLatin1(l.codigo), QString::fromLatin1(l.armazem), QString::fromLatin1(l.localizacao),
                  QString::fromLatin1(l.lote), QString::fromLatin1(l.afecta), mv(l.quant), r.estacao, r.sexo,
                  r.referencia, r.modelo, r.cor, r.tamanho, r.comprimento, r.fornece});
        }

        // The stock procedures, each recording its call before it sums.
        SaldoProduto_SP::RegistaProcedimentos();
        for (const QString &nome : SaldoProduto_SP::Procedimentos()) {
            // Fetch the summing routine before add() puts the wrapper under the same name. In the
            // opposite order the lookup would find the wrapper instead of the real procedure.
            StoredProcedures::ParameterRoutine soma = StoredProcedures::findWithParameters(nome);
            ASSERT_TRUE(soma);
            StoredProcedures::add(nome, StoredProcedures::ParameterRoutine(
                                            [this, nome, soma](Connection &c, StoredProcedures::Parameters &params,
                                                               StoredProcedures::Result *result) {
                                                // Builds a text such as
                                                // SaldoProduto_ProArmLoc(P1,01,A1) from the
                                                // procedure name and its inputs, the form the cases
                                                // expect.
                                                QStringList entradas;
                                                for (const QVariant &v : StoredProcedures::inputValues(params))
                                                    entradas << v.toString();
                                                // The stock figure comes last among the values and
                                                // is no search input, so it is left out of the
                                                // recorded text.
                                                entradas.removeLast(); // @Existencia
                                                chamadas << nome + u'(' + entradas.join(u',') + u')';
                                                // The real procedure still runs on the same
                                                // parameters, so the check decides on stock summed
                                                // from MovProduto and not on a canned figure.
                                                return soma(c, params, result);
                                            }));
        }
    }
    void TearDown() override
    {
        // The wrappers hold a pointer to this fixture, so they must leave the registry before it
        // is destroyed. TearDown also runs when SetUp returned early, in which case the names may
        // not have been registered.
        for (const QString &nome : SaldoProduto_SP::Procedimentos())
            StoredProcedures::remove(nome);
        RulesTestEnv::TearDown();
    }

    // Rows of every table the check reads.
    qint64 linhas()
    {
        // One total is enough to notice rows added or removed by a check; it does not notice
        // changed values. Table names cannot be bound as parameters, so they are joined into the
        // statement.
        qint64 total = 0;
        for (const char *tabela : {"Produtos", "Armazens", "Localizacao", "TabLotes", "TabEstacao", "TabSexo",
                                   "Referencias", "Modelos", "Cores", "Tamanhos", "Comprimentos", "Fornece",
                                   "Clientes", "MovProduto"})
            total += db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)).toLongLong();
        return total;
    }

    // Stock calls in the order they were made. It grows with every call, so the tests clear it
    // before each case.
    QStringList chamadas;
};

// Runs a table of lines through the check, grouped in the order the checks are made. Several lines
// break two rules at once, such as warehouse 09 with location Z9, to pin down which message wins.
TEST_P(VerificarRegistosTest, AnswersTheFirstFailingCheck)
{
    // The case adds the product code and the closing bracket, then the description, an empty line
    // and the places searched. For P1 it reads "PRODUTO SEM EXISTÊNCIA (P1)", "Caneta azul", an
    // empty line, "Armazém - 01", "Localização - A1".
    const QString semExistencia = QStringLiteral("PRODUTO SEM EXISTÊNCIA (");
    // Stock procedure calls, inputs in order.
    const QString p1Loc = QStringLiteral("SaldoProduto_ProArmLoc(P1,01,A1)");
    const QString plLote = QStringLiteral("SaldoProduto_ProArmLocLote(PL,01,A1,L1)");
    const auto porAtributos = [](const QString &produto, const QString &armazem, const QString &localizacao) {
        // The bare % after the location is part of the expected call, even for PLR with batch L1,
        // so this read is not narrowed to the batch. arg() leaves it alone because no digit
        // follows it.
        return QStringLiteral("SaldoProduto(%1,%2,%3,%,V,M,R1,MD,AZ,40,C1,F1)").arg(produto, armazem, localizacao);
    };
    // Starts with CR so that it can be appended straight to the location line. The attributes
    // follow the same order as in the call above.
    const QString linhasReferencia = CR + QStringLiteral("Estação - V") + CR + QStringLiteral("Sexo - M") + CR
        + QStringLiteral("Referência - R1") + CR + QStringLiteral("Modelo - MD") + CR + QStringLiteral("Cor - AZ") + CR
        + QStringLiteral("Tamanho - 40") + CR + QStringLiteral("Comprimento - C1") + CR + QStringLiteral("Fornecedor - F1");

    // Works on its own copy of the line, so each case spoils one or two fields of an otherwise
    // valid reference.
    const auto comRef = [](Linha l, auto &&muda) {
        muda(l);
        return l;
    };
    const struct
    {
        const char *name;
        Linha linha;
        // Empty means the line is accepted. An unknown product code is appended directly to its
        // message, while the warehouse, location, batch and attribute messages name the product
        // and not the code that failed.
        QString resultado;
        // Expected stock calls in order. A product with all three flags reads by batch, then by
        // attributes, then by location; an empty list demands that no stock was read.
        QStringList chamadas;
    } cases[] = {
        // 1. The product.
        {"plainProductPasses", {}, {}, {}},
        {"productInAnyCase", {.produto = "p0"}, {}, {}},
        {"emptyProductCode", {.produto = ""}, QStringLiteral("Produto Inexistente (Campo Vazio)"), {}},
        {"unknownProduct", {.produto = "P9"}, QStringLiteral("Produto Inexistente (Campo Vazio)P9"), {}},
        // 2, 3. Warehouse and location, looked up even when blank.
        {"blankWarehouse", {.armazem = ""}, QStringLiteral("Armazem Inexistente - Produto P0"), {}},
        {"unknownWarehouse", {.armazem = "09"}, QStringLiteral("Armazem Inexistente - Produto P0"), {}},
        {"blankLocation", {.localizacao = " "}, QStringLiteral("Localização Inexistente - Produto P0"), {}},
        {"unknownLocationAfterWarehouse", {.armazem = "09", .localizacao = "Z9"},
         QStringLiteral("Armazem Inexistente - Produto P0"), {}},
        // 4. The batch of a product managed by batches.
        {"blankBatch", {.produto = "PL", .lote = "  "}, QStringLiteral("Não definiu o Lote do produto PL"), {}},
        {"blankBatchBeforeTheGarmentChecks", {.produto = "PLR"},
         QStringLiteral("Não definiu o Lote do produto PLR"), {}},
        {"unknownBatch", {.produto = "PL", .lote = "L9"}, QStringLiteral("Lote Inexistente - Produto PL"), {}},
        {"batchOfAnotherProduct", {.produto = "PL", .lote = "L2"}, QStringLiteral("Lote Inexistente - Produto PL"),
         {}},
        {"batchIgnoredWithoutBatches", {.lote = "L9"}, {}, {}},
        // 5. The garment attributes of a product managed by reference.
        {"noReference", {.produto = "PR"}, QStringLiteral("Não definiu a Referência - produto PR"), {}},
        // The colour alone defines no reference.
        {"onlyColour", {.produto = "PR", .cor = "AZ"}, QStringLiteral("Não definiu a Referência - produto PR"), {}},
        {"blankSupplierOfTheReference", {.produto = "PR", .estacao = "V", .cor = "AZ"},
         QStringLiteral("Fornecedor (Ref.) Inexistente - Produto PR"), {}},
        {"missingColourBeforeTheSupplier", {.produto = "PR", .estacao = "V", .cor = "XX"},
         QStringLiteral("Cor Inexistente - Produto PR"), {}},
        {"missingSeasonFirst", comRef(referencia(), [](Linha &l) {
             // Both codes are unknown, and the season must be the one reported.
             l.estacao = "Z";
             l.sexo = "Z";
         }),
         QStringLiteral("Estação Inexistente - Produto PR"), {}},
        {"missingSex", comRef(referencia(), [](Linha &l) { l.sexo = "Z"; }),
         QStringLiteral("Sexo Inexistente - Produto PR"), {}},
        {"missingReference", comRef(referencia(), [](Linha &l) { l.referencia = "Z"; }),
         QStringLiteral("Referência Inexistente - Produto PR"), {}},
        {"missingModel", comRef(referencia(), [](Linha &l) { l.modelo = "Z"; }),
         QStringLiteral("Modelo Inexistente - Produto PR"), {}},
        {"missingColour", comRef(referencia(), [](Linha &l) { l.cor = "Z"; }),
         QStringLiteral("Cor Inexistente - Produto PR"), {}},
        {"missingSize", comRef(referencia(), [](Linha &l) { l.tamanho = "Z"; }),
         QStringLiteral("Tamanho Inexistente - Produto PR"), {}},
        {"missingLength", comRef(referencia(), [](Linha &l) { l.comprimento = "Z"; }),
         QStringLiteral("Comprimento Inexistente - Produto PR"), {}},
        {"unknownSupplierOfTheReference", comRef(referencia(), [](Linha &l) { l.fornece = "F9"; }),
         QStringLiteral("Fornecedor (Ref.) Inexistente - Produto PR"), {}},
        {"supplierAloneDefinesTheReference", {.produto = "PR", .fornece = "F1", .controla = false}, {}, {}},
        {"attributesIgnoredWithoutReference", {.estacao = "Z", .fornece = "F9"}, {}, {}},
        // 6. The client or supplier.
        {"unknownClient", {.cliFor = "C", .terceiro = "C9"}, QStringLiteral("Cliente Inexistente C9"), {}},
        {"lowerCaseClient", {.cliFor = "c", .terceiro = "F1"}, QStringLiteral("Cliente Inexistente F1"), {}},
        {"lowerCaseSupplier", {.cliFor = "f", .terceiro = "C1"}, QStringLiteral("Fornecedor Inexistente C1"), {}},
        {"knownClient", {.cliFor = "C", .terceiro = "C1"}, {}, {}},
        {"knownSupplier", {.cliFor = "F", .terceiro = "F1"}, {}, {}},
        {"blankThirdPartySkipped", {.cliFor = "C", .terceiro = "  "}, {}, {}},
        {"otherKindSkipped", {.cliFor = "X", .terceiro = "C9"}, {}, {}},
        {"thirdPartyAfterTheProduct", {.armazem = "09", .cliFor = "C", .terceiro = "C9"},
         QStringLiteral("Armazem Inexistente - Produto P0"), {}},
        // 7. The stock.
        {"stockZeroRefused", {.produto = "P1"},
         semExistencia + QStringLiteral("P1)") + CR + QStringLiteral("Caneta azul") + CR + CR
             + QStringLiteral("Armazém - 01") + CR + QStringLiteral("Localização - A1"),
         {p1Loc}},
        {"stockBelowZeroRefused", {.produto = "P1", .localizacao = "A2"},
         semExistencia + QStringLiteral("P1)") + CR + QStringLiteral("Caneta azul") + CR + CR
             + QStringLiteral("Armazém - 01") + CR + QStringLiteral("Localização - A2"),
         {QStringLiteral("SaldoProduto_ProArmLoc(P1,01,A2)")}},
        {"stockOfOneTenThousandthPasses", {.produto = "P1", .armazem = "02"}, {},
         {QStringLiteral("SaldoProduto_ProArmLoc(P1,02,A1)")}},
        {"noStockReadWhenNotAsked", {.produto = "P1", .controla = false}, {}, {}},
        {"noFlagsNoStockRead", {.armazem = "02"}, {}, {}},
        {"batchInStock", {.produto = "PL", .lote = "L1"}, {}, {plLote}},
        {"batchWithoutStock", {.produto = "PL", .localizacao = "A2", .lote = "L1"},
         semExistencia + QStringLiteral("PL)") + CR + QStringLiteral("Por lotes") + CR + CR
             + QStringLiteral("Armazém - 01") + CR + QStringLiteral("Localização - A2") + CR
             + QStringLiteral("Lote - L1"),
         {QStringLiteral("SaldoProduto_ProArmLocLote(PL,01,A2,L1)")}},
        {"referenceInStock", referencia(), {}, {porAtributos("PR", "01", "A1")}},
        {"referenceWithoutStock", comRef(referencia(), [](Linha &l) { l.armazem = "02"; }),
         semExistencia + QStringLiteral("PR)") + CR + QStringLiteral("Por referência") + CR + CR
             + QStringLiteral("Armazém - 02") + CR + QStringLiteral("Localização - A1") + linhasReferencia,
         {porAtributos("PR", "02", "A1")}},
        {"batchAndReferenceAllThreeChecks", comRef(referencia("PLR"), [](Linha &l) { l.lote = "L1"; }), {},
         {QStringLiteral("SaldoProduto_ProArmLocLote(PLR,01,A1,L1)"), porAtributos("PLR", "01", "A1"),
          QStringLiteral("SaldoProduto_ProArmLoc(PLR,01,A1)")}},
        {"batchWithoutStockStopsTheOtherChecks",
         comRef(referencia("PLR"), [](Linha &l) {
             // L1 is a known batch of PLR but has stock only in A1. The batch read refuses the
             // line, so the attribute and location reads must not appear among the calls.
             l.lote = "L1";
             l.localizacao = "A2";
         }),
         semExistencia + QStringLiteral("PLR)") + CR + QStringLiteral("Lotes e referência") + CR + CR
             + QStringLiteral("Armazém - 01") + CR + QStringLiteral("Localização - A2") + CR
             + QStringLiteral("Lote - L1"),
         {QStringLiteral("SaldoProduto_ProArmLocLote(PLR,01,A2,L1)")}},
    };
    // Must exist before the first check so that it can show that refusals come back only as the
    // returned text, with no error report.
    ReportRecorder box;
    const qint64 antes = linhas();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        chamadas.clear();
        // Compared as std::string, which makes a null and an empty answer equal and prints
        // readable text on failure.
        EXPECT_EQ(verifica(c.linha).toStdString(), c.resultado.toStdString());
        // Joining with a bar compares number, order and inputs of the calls in one step.
        EXPECT_EQ(chamadas.join(u'|').toStdString(), c.chamadas.join(u'|').toStdString());
    }
    EXPECT_TRUE(box.reports().isEmpty()) << box.reports().value(0).description.toStdString();
    EXPECT_EQ(linhas(), antes);
}

// Puts each difficult text into each code field in turn. The check must treat it as a code that is
// not on file, leave the row total unchanged and raise no report.
TEST_P(VerificarRegistosTest, HostileCodesAreOnlyLookedUp)
{
    const qint64 antes = linhas();
    ReportRecorder box;
    for (const QString &v : hostileTexts()) {
        SCOPED_TRACE(v.left(20).toStdString());
        chamadas.clear();
        // SetUp stores this one code as a product without flags, so a line with it passes. Any
        // other text must come back whole at the end of the message.
        const bool produtoExiste = v == u"Ωμέγα 船";
        EXPECT_EQ(verifica({.produto = v}),
                  produtoExiste ? QString() : QStringLiteral("Produto Inexistente (Campo Vazio)") + v);
        EXPECT_EQ(verifica({.armazem = v}), QStringLiteral("Armazem Inexistente - Produto P0"));
        EXPECT_EQ(verifica({.localizacao = v}), QStringLiteral("Localização Inexistente - Produto P0"));
        // Expects a failed lookup, not the message for a missing batch, so hostileTexts() must
        // hold no blank text. The client and supplier lines below depend on the same rule, since a
        // blank third party is skipped.
        EXPECT_EQ(verifica({.produto = "PL", .lote = v}), QStringLiteral("Lote Inexistente - Produto PL"));
        // All eight attributes carry the text, but the season is looked up first and decides the
        // message.
        EXPECT_EQ(verifica({.produto = "PR", .estacao = v, .sexo = v, .referencia = v, .modelo = v, .cor = v,
                            .tamanho = v, .comprimento = v, .fornece = v}),
                  QStringLiteral("Estação Inexistente - Produto PR"));
        EXPECT_EQ(verifica({.cliFor = "C", .terceiro = v}), QStringLiteral("Cliente Inexistente ") + v);
        EXPECT_EQ(verifica({.cliFor = "F", .terceiro = v}), QStringLiteral("Fornecedor Inexistente ") + v);
        // The text is neither C nor F, so the third party is never looked up and the line passes
        // although no such code exists.
        EXPECT_EQ(verifica({.cliFor = v, .terceiro = v}), QString());
        // Holds because each line is either refused before the stock step or uses a product
        // without flags.
        EXPECT_TRUE(chamadas.isEmpty());
    }
    EXPECT_TRUE(box.reports().isEmpty());
    EXPECT_EQ(linhas(), antes);
}

// A read that fails must surface as DatabaseError and not be turned into an "Inexistente" message,
// which would blame the user's code for a database problem.
TEST_P(VerificarRegistosTest, AFailingReadReachesTheCaller)
{
    // L1 was on file for PL, so only the missing table can make the next check fail.
    exec("DROP TABLE TabLotes");
    EXPECT_THROW(verifica({.produto = "PL", .lote = "L1"}), DatabaseError);
    // Checks that do not reach the missing table still answer.
    EXPECT_EQ(verifica({.produto = "PL", .lote = ""}), QStringLiteral("Não definiu o Lote do produto PL"));

    // From here the database is unusable, so checks that need it come earlier. The default line
    // would pass on a working connection, and its first lookup must now throw.
    Orbo::connPrincipal()->close();
    EXPECT_THROW(verifica({}), DatabaseError);
    // Goes one step further than a closed connection: the holder is now empty, and the caller must
    // still get the same exception type.
    Orbo::connPrincipal().reset();
    EXPECT_THROW(verifica({}), DatabaseError);
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters, here
// the database engines.
WK_DB_ENGINES(VerificarRegistosTest);

} // namespace
} // namespace wk
