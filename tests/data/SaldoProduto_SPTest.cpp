// The stock of a product: which of the seven procedures a query calls, what
// the registered procedures sum from MovProduto, and the failure path.
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/Orbo.h"
#include "data/ReportRecorder.h"
#include "data/SaldoProduto_SP.h"
#include "platform/db/Connection.h"
#include "platform/db/StoredProcedures.h"

#include "RulesTestEnv.h"

#include <gtest/gtest.h>

#include <QMap>

namespace wk {
namespace {

using Filtros = SaldoProduto_SP::Filtros;
using Direction = StoredProcedures::Direction;

// The filters a case gives, named as in Filtros; those it leaves out are empty.
struct Campos
{
    // Designated initializers must follow the order of declaration, so a case has to name its
    // filters in this order, for example Armazem before Lote and Lote before Cor.
    QString Produto{}, Armazem{}, Localizacao{}, Lote{}, Estacao{}, Sexo{}, Referencia{}, Modelo{}, Cor{}, Tamanho{},
        Comprimento{}, Fornece{}, DataFabrico{}, DataValidade{};

    // Implicit, so that a case's Campos can be passed directly where Escolha and SaldoProduto_cur
    // take Filtros.
    operator Filtros() const
    {
        // Each filter is passed on by name. One added to Campos but not here would reach the
        // tested code empty, whatever the case gives.
        return {.Produto = Produto,
                .Armazem = Armazem,
                .Localizacao = Localizacao,
                .Lote = Lote,
                .Estacao = Estacao,
                .Sexo = Sexo,
                .Referencia = Referencia,
                .Modelo = Modelo,
                .Cor = Cor,
                .Tamanho = Tamanho,
                .Comprimento = Comprimento,
                .Fornece = Fornece,
                .DataFabrico = DataFabrico,
                .DataValidade = DataValidade};
    }
};

// "Name(@A=[a],@B=[b])": the procedure and its inputs, blanks visible.
QString descreve(const SaldoProduto_SP::Chamada &c)
{
    QStringList entradas;
    // Leaves out the first and last parameters, the return value and @Existencia, which are
    // checked separately. A call with four parameters therefore shows two inputs.
    for (int i = 1; i + 1 < c.parametros.size(); ++i)
        entradas << c.parametros.at(i).name + QStringLiteral("=[") + c.parametros.at(i).value.toString()
                + QLatin1Char(']');
    return c.procedimento + QLatin1Char('(') + entradas.join(QLatin1Char(',')) + QLatin1Char(')');
}

// SaldoProduto's call: the product, the given inputs, "%" for the rest.
QString saldoProduto(const QString &produto, const QMap<QString, QString> &dados = {})
{
    // The expected and actual calls are compared as whole texts, so the inputs must stand here in
    // the order in which Escolha adds them.
    QStringList entradas{QStringLiteral("@Produto=[") + produto + QLatin1Char(']')};
    // The keys of dados need the leading @. A key that is not in this list is ignored, and its
    // input then shows "%".
    for (const char *nome : {"@Armazem", "@Localizacao", "@Lote", "@Estacao", "@Sexo", "@Referencia", "@Modelo",
                             "@Cor", "@Tamanho", "@Comprimento", "@Fornece"})
        entradas << QLatin1String(nome) + QStringLiteral("=[") + dados.value(QLatin1String(nome), QStringLiteral("%"))
                + QLatin1Char(']');
    return QStringLiteral("SaldoProduto(") + entradas.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Checks the choice alone, without a database, because Escolha only returns the procedure name and
// its parameters.
TEST(SaldoProdutoEscolhaTest, ChoosesTheProcedureAndItsInputs)
{
    const QString p = QStringLiteral("P1");
    const QString dia1 = QStringLiteral("2024-01-01"), dia2 = QStringLiteral("2025-01-01");
    // Any filter from Estacao to Fornece, or a location without a warehouse, leads to
    // SaldoProduto, where each input not given is "%". Otherwise the procedure follows the filters
    // given: product, then warehouse, location and batch. A batch is dropped when there is a
    // warehouse but no location, and the two dates count only together and only when warehouse,
    // location and batch are all given. A filter of blanks only counts as not given, but one with
    // other text keeps its blanks.
    const struct
    {
        const char *name;
        Campos filtros;
        // The expected call, written in the form that descreve produces.
        QString chamada;
    } cases[] = {
        {"onlyProduct", {.Produto = p}, QStringLiteral("SaldoProduto_Pro(@Produto=[P1])")},
        {"productWarehouse", {.Produto = p, .Armazem = "01"},
         QStringLiteral("SaldoProduto_ProArm(@Produto=[P1],@Armazem=[01])")},
        {"warehouseAndBatchWithoutLocationLeaveTheBatchOut", {.Produto = p, .Armazem = "01", .Lote = "L1"},
         QStringLiteral("SaldoProduto_ProArm(@Produto=[P1],@Armazem=[01])")},
        {"productBatch", {.Produto = p, .Lote = "L1"}, QStringLiteral("SaldoProduto_ProLote(@Produto=[P1],@Lote=[L1])")},
        {"warehouseLocation", {.Produto = p, .Armazem = "01", .Localizacao = "A1"},
         QStringLiteral("SaldoProduto_ProArmLoc(@Produto=[P1],@Armazem=[01],@Localizacao=[A1])")},
        {"warehouseLocationBatch", {.Produto = p, .Armazem = "01", .Localizacao = "A1", .Lote = "L1"},
         QStringLiteral("SaldoProduto_ProArmLocLote(@Produto=[P1],@Armazem=[01],@Localizacao=[A1],@Lote=[L1])")},
        {"oneDateIsNotUsed",
         {.Produto = p, .Armazem = "01", .Localizacao = "A1", .Lote = "L1", .DataValidade = dia2},
         QStringLiteral("SaldoProduto_ProArmLocLote(@Produto=[P1],@Armazem=[01],@Localizacao=[A1],@Lote=[L1])")},
        {"bothDates",
         {.Produto = p, .Armazem = "01", .Localizacao = "A1", .Lote = "L1", .DataFabrico = dia1, .DataValidade = dia2},
         QStringLiteral("SaldoProduto_ProArmLocLote_DtFabricoValidade(@Produto=[P1],@Armazem=[01],@Localizacao=[A1],"
                        "@Lote=[L1],@DataFabrico=[2024-01-01],@DataValidade=[2025-01-01])")},
        {"bothDatesWithoutBatch",
         {.Produto = p, .Armazem = "01", .Localizacao = "A1", .DataFabrico = dia1, .DataValidade = dia2},
         QStringLiteral("SaldoProduto_ProArmLoc(@Produto=[P1],@Armazem=[01],@Localizacao=[A1])")},
        {"datesAloneAreNotUsed", {.Produto = p, .DataFabrico = dia1, .DataValidade = dia2},
         QStringLiteral("SaldoProduto_Pro(@Produto=[P1])")},
        {"locationWithoutWarehouse", {.Produto = p, .Localizacao = "A1"},
         saldoProduto(p, {{"@Localizacao", "A1"}})},
        {"locationAndBatchWithoutWarehouse", {.Produto = p, .Localizacao = "A1", .Lote = "L1"},
         saldoProduto(p, {{"@Localizacao", "A1"}, {"@Lote", "L1"}})},
        {"singleColour", {.Produto = p, .Cor = "AZUL"}, saldoProduto(p, {{"@Cor", "AZUL"}})},
        {"colourWithWarehouseLocationBatch",
         {.Produto = p, .Armazem = "01", .Localizacao = "A1", .Lote = "L1", .Cor = "AZUL", .DataFabrico = dia1,
          .DataValidade = dia2},
         saldoProduto(p, {{"@Armazem", "01"}, {"@Localizacao", "A1"}, {"@Lote", "L1"}, {"@Cor", "AZUL"}})},
        {"supplierIsAnAttributeFilter", {.Produto = p, .Fornece = "F1"}, saldoProduto(p, {{"@Fornece", "F1"}})},
        {"everyAttribute",
         {.Produto = p, .Estacao = "V", .Sexo = "M", .Referencia = "R", .Modelo = "MD", .Cor = "C", .Tamanho = "T",
          .Comprimento = "CP", .Fornece = "F"},
         saldoProduto(p, {{"@Estacao", "V"}, {"@Sexo", "M"}, {"@Referencia", "R"}, {"@Modelo", "MD"}, {"@Cor", "C"},
                          {"@Tamanho", "T"}, {"@Comprimento", "CP"}, {"@Fornece", "F"}})},
        {"blanksOnlyAreNotGiven", {.Produto = p, .Armazem = "   ", .Localizacao = " ", .Lote = "\t", .Cor = "  "},
         QStringLiteral("SaldoProduto_Pro(@Produto=[P1])")},
        {"givenInputsKeepTheirBlanks", {.Produto = " P1 ", .Armazem = " 01 "},
         QStringLiteral("SaldoProduto_ProArm(@Produto=[ P1 ],@Armazem=[ 01 ])")},
        {"blankAttributeIsAnyGivenKeepsBlanks", {.Produto = p, .Sexo = "  ", .Cor = " AZUL "},
         saldoProduto(p, {{"@Cor", " AZUL "}})},
        {"productAsPassedInSaldoProduto", {.Produto = "  ", .Cor = "AZUL"}, saldoProduto("  ", {{"@Cor", "AZUL"}})},
        {"noProduct", {}, QStringLiteral("SaldoProduto_Pro(@Produto=[])")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SaldoProduto_SP::Chamada chamada = SaldoProduto_SP::Escolha(c.filtros);
        EXPECT_EQ(descreve(chamada).toStdString(), c.chamada.toStdString());
        // The shortest call has three parameters: the return value, the product and @Existencia.
        // The assertion stops the test before first() and last() are used on a shorter list.
        ASSERT_GE(chamada.parametros.size(), 3);
        EXPECT_EQ(chamada.parametros.first().name, QStringLiteral("RETURN_VALUE"));
        EXPECT_EQ(chamada.parametros.first().direction, Direction::ReturnValue);
        for (int i = 1; i + 1 < chamada.parametros.size(); ++i)
            EXPECT_EQ(chamada.parametros.at(i).direction, Direction::Input);
        // The balance comes back through this last parameter, which goes in as a Money of zero.
        const StoredProcedures::Parameter &existencia = chamada.parametros.last();
        EXPECT_EQ(existencia.name, QStringLiteral("@Existencia"));
        EXPECT_EQ(existencia.direction, Direction::InputOutput);
        EXPECT_EQ(existencia.value.value<Money>(), Money());
    }
}

// Fills MovProduto with ten lines whose balances can be worked out by hand and registers the
// procedures that sum them. Both are made anew for each test, so a test may drop the table or
// replace a procedure without affecting the next one.
class SaldoProdutoTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        RulesTestEnv::SetUp();
        // The base SetUp can return early without a main connection, and the table must not be
        // created then.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({DataTables::movProduto()});
        struct Linha
        {
            const char *codigo, *armazem, *localizacao, *lote, *afecta, *quant, *cor, *fornece, *fabrico, *validade;
        };
        // E+ and S- lines add their quantity, S+ and E- lines subtract it, and a line without
        // effect counts nothing. For P1 that is 10.5 - 2.25 + 5 + 1 + 100 - 40 + 0.0001 = 74.2501;
        // the 999 is left out. The 0.0001 shows whether four decimals survive the sum.
        const Linha linhas[] = {
            {"P1", "01", "A1", "L1", "E+", "10.5", "AZUL", "F1", "2024-01-01", "2025-01-01"},
            {"P1", "01", "A1", "L1", "S+", "2.25", "AZUL", "F1", "", ""},
            {"P1", "01", "A2", "L2", "E+", "5", "VERDE", "", "", ""},
            {"P1", "01", "A1", "L1", "S-", "1", "AZUL", "", "", ""},
            {"P1", "02", "A1", "L1", "E+", "100", "AZUL", "", "", ""},
            {"P1", "02", "A1", "L1", "E-", "40", "AZUL", "", "", ""},
            {"P1", "01", "A1", "L1", "", "999", "AZUL", "", "", ""}, // no stock effect
            {"P1", "01", "A1", "L1", "E+", "0.0001", "VERDE", "", "2024-02-01", "2025-02-01"},
            {"P2", "01", "A1", "L1", "E+", "7", "AZUL", "F1", "", ""},
            {"O'Neil", "01", "A1", "L1", "E+", "3", "", "", "", ""},
        };
        for (const Linha &l : linhas)
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO MovProduto (Codigo, Armazem, Localizacao, Lote, "
                                                    "AfectaStk, QuantNormal, cor, fornece, DataFabrico, DataValidade) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                     {QString::fromUtf8(l.codigo), QString::fromLatin1(l.armazem),
                                      QString::fromLatin1(l.localizacao), QString::fromLatin1(l.lote),
                                      QString::fromLatin1(l.afecta), QVariant::fromValue(m(l.quant)),
                                      QString::fromLatin1(l.cor), QString::fromLatin1(l.fornece),
                                      QString::fromLatin1(l.fabrico), QString::fromLatin1(l.validade)}))
                << db().lastError().description().toStdString();
        // Comes last, when the table and its lines are in place.
        SaldoProduto_SP::RegistaProcedimentos();
    }
    void TearDown() override
    {
        // The procedures are registered under global names and not in the fixture, so they would
        // otherwise still be there for later tests.
        for (const QString &nome : SaldoProduto_SP::Procedimentos())
            StoredProcedures::remove(nome);
        RulesTestEnv::TearDown();
    }

    // Counts all lines of the table, so a test can show that reading balances neither added nor
    // removed any.
    qint64 linhas() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM MovProduto")).toLongLong(); }
};

TEST_P(SaldoProdutoTest, SumsTheMatchingLinesThroughEachProcedure)
{
    const QString longo(10000, u'x');
    // In warehouse 01, location A1 gives 10.5 - 2.25 + 1 + 0.0001 = 9.2501. Colour AZUL over both
    // warehouses gives 10.5 - 2.25 + 1 + 100 - 40 = 69.25, and supplier F1 gives 10.5 - 2.25 =
    // 8.25. A colour of "%" alone matches any line, but "50%" is plain text, and so is "%" as a
    // warehouse; both find nothing and give 0. The product is found in any case of letters.
    const struct
    {
        const char *name;
        Campos filtros;
        Money saldo;
    } cases[] = {
        {"product", {.Produto = "P1"}, m("74.2501")},
        {"productInAnyCase", {.Produto = "p1"}, m("74.2501")},
        {"warehouse", {.Produto = "P1", .Armazem = "01"}, m("14.2501")},
        {"returnsOfEntriesSubtract", {.Produto = "P1", .Armazem = "02"}, m("60")},
        {"location", {.Produto = "P1", .Armazem = "01", .Localizacao = "A1"}, m("9.2501")},
        {"locationBatch", {.Produto = "P1", .Armazem = "01", .Localizacao = "A1", .Lote = "L1"}, m("9.2501")},
        {"batch", {.Produto = "P1", .Lote = "L2"}, m("5")},
        {"dates",
         {.Produto = "P1", .Armazem = "01", .Localizacao = "A1", .Lote = "L1", .DataFabrico = "2024-01-01",
          .DataValidade = "2025-01-01"},
         m("10.5")},
        {"locationWithoutWarehouse", {.Produto = "P1", .Localizacao = "A2"}, m("5")},
        {"colour", {.Produto = "P1", .Cor = "AZUL"}, m("69.25")},
        {"colourInAWarehouse", {.Produto = "P1", .Armazem = "01", .Cor = "VERDE"}, m("5.0001")},
        {"supplier", {.Produto = "P1", .Fornece = "F1"}, m("8.25")},
        {"percentIsAnyValue", {.Produto = "P1", .Cor = "%"}, m("74.2501")},
        {"percentIsLiteralElsewhere", {.Produto = "P1", .Armazem = "%"}, m("0")},
        {"unknownProduct", {.Produto = "P9"}, m("0")},
        {"quote", {.Produto = "O'Neil"}, m("3")},
        {"percentInText", {.Produto = "50%"}, m("0")},
        {"percentInAttribute", {.Produto = "P1", .Cor = "50%"}, m("0")},
        {"underscore", {.Produto = "a_b", .Armazem = "a_b"}, m("0")},
        {"long", {.Produto = longo, .Cor = longo}, m("0")},
        {"greek", {.Produto = "Ωμέγα 船", .Lote = "Ωμέγα 船"}, m("0")},
    };
    // Has to exist before the first call, since it keeps only the errors reported during its
    // lifetime.
    ReportRecorder box;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of the pointer, because SaldoProduto_cur may put another connection into its
        // argument and connPrincipal must stay as it is.
        std::shared_ptr<Connection> conn = Orbo::connPrincipal();
        EXPECT_EQ(SaldoProduto_SP::SaldoProduto_cur(c.filtros, conn).toString().toStdString(),
                  c.saldo.toString().toStdString());
    }
    // A failed query also returns zero, so the rows that expect 0 prove something only if no error
    // was reported.
    EXPECT_TRUE(box.reports().isEmpty()) << box.reports().value(0).description.toStdString();
    EXPECT_EQ(linhas(), 10);
    // The argument form, on connPrincipal.
    EXPECT_EQ(SaldoProduto_SP::SaldoProduto_cur(QStringLiteral("P1"), QStringLiteral("01"), QStringLiteral("A1")),
              m("9.2501"));
}

TEST_P(SaldoProdutoTest, ReadsInsideTheCallersTransaction)
{
    // The insert and the query must run on the same connection, or the balance could not include a
    // line that is not yet committed.
    Connection &principal = *Orbo::connPrincipal();
    ASSERT_TRUE(principal.beginTrans());
    ASSERT_TRUE(principal.execute(QStringLiteral("INSERT INTO MovProduto (Codigo, Armazem, AfectaStk, QuantNormal) "
                                                 "VALUES ('P2', '01', 'S+', ?)"),
                                  {QVariant::fromValue(m("0.5"))}));
    // The open S+ line already counts: 7 - 0.5 = 6.5. After the rollback the balance is 7 again.
    EXPECT_EQ(SaldoProduto_SP::SaldoProduto_cur(QStringLiteral("P2")), m("6.5"));
    ASSERT_TRUE(principal.rollbackTrans());
    EXPECT_EQ(SaldoProduto_SP::SaldoProduto_cur(QStringLiteral("P2")), m("7"));
}

TEST_P(SaldoProdutoTest, TheConnectionArgument)
{
    ReportRecorder box;
    // Empty: connPrincipal goes into it.
    std::shared_ptr<Connection> vazia;
    EXPECT_EQ(SaldoProduto_SP::SaldoProduto_cur(Campos{.Produto = "P2"}, vazia), m("7"));
    // The caller's variable now holds the main connection itself, not a second one.
    EXPECT_EQ(vazia, Orbo::connPrincipal());

    // Closed: opened again, and left open.
    auto fechada = std::make_shared<Connection>();
    // Opened once before it is closed. A connection that was never opened ends in the error box
    // instead, as the connectionNeverOpened case of the next test shows.
    ASSERT_TRUE(openConnection(*fechada));
    fechada->close();
    // Keeps the address, to show afterwards that the same object was opened again and not
    // exchanged for connPrincipal.
    Connection *antes = fechada.get();
    EXPECT_EQ(SaldoProduto_SP::SaldoProduto_cur(Campos{.Produto = "P2"}, fechada), m("7"));
    EXPECT_EQ(fechada.get(), antes);
    EXPECT_TRUE(fechada->isOpen());
    EXPECT_TRUE(box.reports().isEmpty());
}

TEST_P(SaldoProdutoTest, FailuresShowTheErrorBoxAndGiveZero)
{
    // Each report carries this text twice, as its caption and as its option.
    const QString caption = QStringLiteral("SP Saldo do Produto");
    // The order of the cases matters. The dropped table is not created again, and the last case
    // leaves connPrincipal without an open connection, so a case that needs either must stand
    // before them.
    const struct
    {
        const char *name;
        // Breaks one thing just before the call. It returns nothing, as an ASSERT inside it
        // requires, and a failed ASSERT there ends only this function and not the test.
        std::function<void()> prepara;
        // The expected error number; 0 means that the number is not compared, as for the dropped
        // table.
        long numero;
    } cases[] = {
        {"existenciaLeftNull",
         [] {
             StoredProcedures::add(QStringLiteral("SaldoProduto_Pro"),
                                   StoredProcedures::ParameterRoutine(
                                       [](Connection &, StoredProcedures::Parameters &params, StoredProcedures::Result *) {
                                           // The routine reports success but leaves @Existencia
                                           // null, so the failure arises only when the balance is
                                           // read from it.
                                           params.last().value = QVariant();
                                           return true;
                                       }));
         },
         ErrorInfo::kInvalidUseOfNull},
        {"missingProcedure", [] { StoredProcedures::remove(QStringLiteral("SaldoProduto_Pro")); },
         ErrorInfo::kProviderSyntax},
        {"missingTable", [this] { ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE MovProduto"))); }, 0},
        {"connectionNeverOpened", [] { Orbo::connPrincipal() = std::make_shared<Connection>(); },
         ErrorInfo::kObjectClosed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back what the previous case replaced or removed. It must run before prepara, or it
        // would undo the fault that the case sets up.
        SaldoProduto_SP::RegistaProcedimentos();
        c.prepara();
        // A new recorder for each case, so that exactly one report is expected each time.
        ReportRecorder box;
        // The error does not reach the caller as an exception; the balance is simply zero, and
        // only the report tells it from a real zero.
        EXPECT_EQ(SaldoProduto_SP::SaldoProduto_cur(QStringLiteral("P2")), Money());
        // Stops the test when there is no report, since first() below needs one.
        ASSERT_EQ(box.reports().size(), 1);
        EXPECT_EQ(box.reports().first().caption, caption);
        EXPECT_EQ(box.reports().first().option, caption);
        if (c.numero != 0) {
            EXPECT_EQ(box.reports().first().number, c.numero);
        }
        // The wording is left open; the description only has to be there.
        EXPECT_FALSE(box.reports().first().description.isEmpty());
    }
}

WK_DB_ENGINES(SaldoProdutoTest);

} // namespace
} // namespace wk
