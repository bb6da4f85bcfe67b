// What completes a product line: the storage location to propose, the cost
// prices of a saved line and its time, on both engines.
#include "certify/CertifyTables.h"
#include "data/DataTables.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "data/ReportRecorder.h"
#include "data/SaldoProduto_SP.h"
#include "lookup/LookupTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/StoredProcedures.h"
#include "session/SessionTables.h"

#include "RulesTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Checks three Orbo functions that complete a product line against a real database: one proposes a
// storage location, one copies cost prices onto a saved line, one stamps its time. The shared base
// creates the tables and registers the stored procedures. Each derived fixture seeds its own rows,
// and its tests call Orbo, then read the rows back. Its three suites treat failure differently:
// the location search answers an empty text, the cost stamping throws DatabaseError, and the time
// stamping ends without an error or a report. Derived SetUp methods must run the base one first
// and stop if it skipped or failed.
class OrboLocalizacaoTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        // GoogleTest's skip and fatal assertions return only from the function they stand in, so a
        // skip inside the base SetUp still comes back here. Without the check that follows, the
        // code would go on to create tables with no usable database.
        RulesTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QList<TableSpec> tables{SessionTables::paramGeral(), DataTables::tabTipoMov(), DataTables::movProduto(),
                                CertifyTables::movCliente(), CertifyTables::movFornece()};
        // Of the lookup group's tables only these two are created. A test that comes to need
        // another lookup table has to add its name here, or its statements will fail.
        for (const TableSpec &t : LookupTables::produtos()) {
            if (t.name == u"Produtos" || t.name == u"ProdutosLocalizacoes")
                tables << t;
        }
        createTables(tables);
        // TearDown removes these procedures by name, so the two calls must stay paired.
        SaldoProduto_SP::RegistaProcedimentos();
    }
    void TearDown() override
    {
        // Takes the list from the same class that registered the procedures, so one added there is
        // also removed here. This runs before the base class tears down its part.
        for (const QString &nome : SaldoProduto_SP::Procedimentos())
            StoredProcedures::remove(nome);
        RulesTestEnv::TearDown();
    }

    // A product line; its NumRegisto.
    qlonglong linha(const QString &codigo, const QString &armazem, const QString &localizacao, const QString &lote,
                    const QString &afecta, const char *quant, const QString &data = {})
    {
        Connection &c = db();
        // The values are bound, not pasted into the SQL, which lets a code such as O'Neil be
        // seeded as it is. EXPECT is used because ASSERT can't stand in a function that returns a
        // value.
        EXPECT_TRUE(c.execute(QStringLiteral("INSERT INTO MovProduto (Codigo, Armazem, Localizacao, Lote, AfectaStk, "
                                             "QuantNormal, Data) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                              {codigo, armazem, localizacao, lote, afecta, mv(quant), data}))
            << c.lastError().description().toStdString();
        // The highest NumRegisto is the line just inserted only while numbers grow and no other
        // connection inserts in between.
        return c.scalar(QStringLiteral("SELECT MAX(NumRegisto) FROM MovProduto")).toLongLong();
    }

    // A table name can't be a bound parameter, so it is put into the SQL text; pass only literal
    // names from the tests.
    qint64 conta(const char *tabela)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toLongLong();
    }
};

// --- The location to propose ------------------------------------------------

class VerLocalizacaoTest : public OrboLocalizacaoTest
{
protected:
    // Seeds 14 product lines whose stocks, dates, codes and batches disagree on purpose, so that
    // each rule of the search leads to a different location. HostileCodesFindNothing counts on the
    // total of 14, so a line added here changes that test too.
    void SetUp() override
    {
        OrboLocalizacaoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // One movement type for each behaviour: E+ and TR make the search look at the fixed
        // location, S+ doesn't. The cases expect FIXA for ENT and TRF, and C03 for VD.
        for (const auto &[codigo, afecta] : {std::pair{"ENT", "E+"}, std::pair{"TRF", "TR"}, std::pair{"VD", "S+"}})
            exec("INSERT INTO TabTipoMov (Codigo, AfectaStk) VALUES (?, ?)",
                 {QString::fromLatin1(codigo), QString::fromLatin1(afecta)});
        // Only P1 in warehouse 01 has a fixed location. No product line uses FIXA, so that answer
        // can only have come from this table.
        exec("INSERT INTO ProdutosLocalizacoes (Produto, Armazem, Localizacao) VALUES ('P1', '01', 'FIXA')");

        // P1: A01 and B02 with 5 each; C03, the highest and most recent,
        // with none; 3 more in B02 of batch L2 only.
        linha("P1", "01", "A01", "L1", "E+", "5", "2024-01-01");
        // Same quantity as A01, so on equal stock the higher code must decide, which gives B02.
        linha("P1", "01", "B02", "L1", "E+", "5", "2024-01-02");
        linha("P1", "01", "C03", "L1", "E+", "2", "2024-01-03");
        // Takes out the 2 that came in the day before, leaving C03 at 2 - 2 = 0. It stays the
        // highest code but has to lose as soon as stock counts.
        linha("P1", "01", "C03", "L1", "S+", "2", "2024-01-04");
        // P2: A01 with 7 beats B02 with 5.
        linha("P2", "01", "A01", "", "E+", "7", "2024-01-01");
        // The dates are equal, so only the quantity can make A01 win under the stock option;
        // without that option the higher code, B02, is proposed.
        linha("P2", "01", "B02", "", "E+", "5", "2024-01-01");
        // P3: no stock anywhere; the latest date is 2024-03-01 (M05 saved
        // after A01 that day); Z09, the highest code, is older though saved
        // last.
        linha("P3", "01", "A01", "", "E+", "1", "2024-03-01");
        // Shares its date with the A01 line above, so the later NumRegisto has to break the tie.
        // The stock of M05 is -1, which shows that the fallback asks for no stock.
        linha("P3", "01", "M05", "", "S+", "1", "2024-03-01");
        // Brings A01 to 1 - 1 = 0. This line is saved after M05 but dated earlier, so a search by
        // NumRegisto alone would wrongly answer with a later line than M05.
        linha("P3", "01", "A01", "", "S+", "1", "2024-02-01");
        linha("P3", "01", "Z09", "", "E+", "0", "2024-01-01");
        // P4: batch L1 in A01 (3), batch L2 in B02 (9) and A01 (-1).
        linha("P4", "01", "A01", "L1", "E+", "3", "2024-01-01");
        // With no batch given B02 wins on its code; with batch L1 this line must not count and A01
        // is the answer.
        linha("P4", "01", "B02", "L2", "E+", "9", "2024-01-01");
        // The most recent line of P4, and an issue. For batch L2 it leaves A01 at -1 against 9 in
        // B02, so the stock option must answer B02 despite the later date.
        linha("P4", "01", "A01", "L2", "S+", "1", "2024-05-01");
        // A code with a quote.
        linha("O'Neil", "01", "Q'1", "", "E+", "1", "2024-01-01");
    }
};

// Runs the search over a table of cases, in the order the rules apply. The fixed location comes
// first, for entry and transfer types only. Then the lines decide: by highest code without the
// stock option, or by greatest stock above zero with it. For P3, where nothing is in stock, the
// stock option gives M05 when the fallback is on and an empty text when it is off.
TEST_P(VerLocalizacaoTest, ProposesTheLocation)
{
    const struct
    {
        // Shown by SCOPED_TRACE, so a failure inside the loop tells which case it belongs to.
        const char *name;
        QString produto, armazem, tipo;
        // comExistencia makes stock decide. maisRecente matters only when that finds no stock: it
        // then allows the most recent line as the answer.
        bool comExistencia, maisRecente;
        QString lote, localizacao;
    } cases[] = {
        // The fixed location.
        {"fixedForAnEntry", "P1", "01", "ENT", false, true, "", "FIXA"},
        {"fixedForATransfer", "P1", "01", "TRF", false, true, "", "FIXA"},
        {"fixedEvenWithTheStockOption", "P1", "01", "ENT", true, true, "", "FIXA"},
        {"fixedWhateverTheBatch", "P1", "01", "ENT", false, true, "L9", "FIXA"},
        {"fixedForTheProductInAnyCase", "p1", "01", "ent", false, true, "", "FIXA"},
        {"issueIgnoresTheFixedLocation", "P1", "01", "VD", false, true, "", "C03"},
        {"unknownTypeIgnoresIt", "P1", "01", "ZZ", false, true, "", "C03"},
        {"blankTypeNeverReadsIt", "P1", "01", "   ", false, true, "", "C03"},
        {"noFixedLocationForTheProduct", "P2", "01", "ENT", false, true, "", "B02"},
        // Without the stock option: the highest code of the lines.
        {"highestCodeNotTheMostRecent", "P3", "01", "", false, true, "", "Z09"},
        {"highestCodeOfTheBatch", "P4", "01", "", false, true, "L1", "A01"},
        {"highestCodeOfAnyBatch", "P4", "01", "", false, true, "", "B02"},
        {"noLinesInTheWarehouse", "P1", "02", "", false, true, "", ""},
        {"unknownProduct", "P9", "01", "", false, true, "", ""},
        {"quoteInTheCode", "O'Neil", "01", "", false, true, "", "Q'1"},
        // With the stock option.
        {"equalStocksGiveTheHigherCode", "P1", "01", "", true, true, "", "B02"},
        {"greaterStockWins", "P2", "01", "", true, true, "", "A01"},
        {"noStockGivesTheMostRecentLine", "P3", "01", "", true, true, "", "M05"},
        {"noStockWithoutFallback", "P3", "01", "", true, false, "", ""},
        {"stockOfTheBatch", "P4", "01", "", true, true, "L1", "A01"},
        {"stockOfTheOtherBatch", "P4", "01", "", true, true, "L2", "B02"},
        {"batchWithoutLinesFallsBackToNothing", "P4", "01", "", true, true, "L9", ""},
        {"stockOptionWithoutLines", "P1", "02", "", true, true, "", ""},
        {"stockOfAQuotedCode", "O'Neil", "01", "", true, true, "", "Q'1"},
    };
    // Has to exist before the first call, since the test ends by requiring that no report reached
    // it.
    ReportRecorder box;
    // Counted before the calls and compared at the end, because a search for a proposal must not
    // add or remove lines.
    const qint64 antes = conta("MovProduto");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as std::string because GoogleTest prints that as readable text when a case
        // fails.
        EXPECT_EQ(Orbo::VerLocalizacao(c.produto, c.armazem, c.tipo, c.comExistencia, c.maisRecente, nullptr, c.lote)
                      .toStdString(),
                  c.localizacao.toStdString());
    }
    // Default options: without the stock option.
    EXPECT_EQ(Orbo::VerLocalizacao(QStringLiteral("P3"), QStringLiteral("01"), {}), QStringLiteral("Z09"));
    EXPECT_TRUE(box.reports().isEmpty()) << box.reports().value(0).description.toStdString();
    EXPECT_EQ(conta("MovProduto"), antes);
}

// Feeds awkward texts into each text parameter, first all together and then one at a time beside
// valid values. A text that broke out of its SQL would show up as a found location, a report or a
// changed row count.
TEST_P(VerLocalizacaoTest, HostileCodesFindNothing)
{
    ReportRecorder box;
    for (const QString &h : hostileTexts()) {
        SCOPED_TRACE(h.left(20).toStdString());
        // The two settings search the lines in different ways, so each text has to go through
        // both.
        for (const bool comExistencia : {false, true}) {
            EXPECT_EQ(Orbo::VerLocalizacao(h, h, h, comExistencia, true, nullptr, h), QString());
            // ENT would lead P1 to its fixed location, but that is kept per warehouse, so an
            // unknown warehouse must find neither FIXA nor any line.
            EXPECT_EQ(Orbo::VerLocalizacao(QStringLiteral("P1"), h, QStringLiteral("ENT"), comExistencia), QString());
            // A hostile type is no entry: the lines decide.
            EXPECT_EQ(Orbo::VerLocalizacao(QStringLiteral("P1"), QStringLiteral("01"), h), QStringLiteral("C03"));
        }
    }
    EXPECT_TRUE(box.reports().isEmpty()) << box.reports().value(0).description.toStdString();
    // The lines seeded in SetUp: 4 of P1, 2 of P2, 4 of P3, 3 of P4 and 1 of O'Neil.
    EXPECT_EQ(conta("MovProduto"), 14);
    EXPECT_EQ(conta("ProdutosLocalizacoes"), 1);
}

// Tells the two connections apart through a row that only one of them can see, then checks what
// happens to the caller's variable: a usable connection is left alone, an unusable one is replaced
// by connPrincipal.
TEST_P(VerLocalizacaoTest, ReadsOnTheGivenConnection)
{
    // The caller's connection holds a line not yet committed.
    auto propria = std::make_shared<Connection>();
    // It must be a second connection: a row written through the main one would be visible to both
    // searches and prove nothing.
    ASSERT_TRUE(openConnection(*propria));
    ASSERT_TRUE(propria->beginTrans());
    // Z99 sorts above the B02 of P2, so the answer by highest code shows at once whether this line
    // was seen.
    ASSERT_TRUE(propria->execute(QStringLiteral("INSERT INTO MovProduto (Codigo, Armazem, Localizacao) "
                                                "VALUES ('P2', '01', 'Z99')")));
    std::shared_ptr<Connection> liga = propria;
    EXPECT_EQ(Orbo::VerLocalizacao(QStringLiteral("P2"), QStringLiteral("01"), {}, false, true, &liga),
              QStringLiteral("Z99"));
    // The variable is passed by address and can be replaced, so its still holding the same
    // connection has to be checked apart from the answer.
    EXPECT_EQ(liga, propria);
    // The same question on the main connection: Z99 isn't committed, so the seeded B02 is still
    // the highest code.
    EXPECT_EQ(Orbo::VerLocalizacao(QStringLiteral("P2"), QStringLiteral("01"), {}), QStringLiteral("B02"));
    // Removes Z99 before the next checks, which expect B02 again.
    ASSERT_TRUE(propria->rollbackTrans());

    // An empty or closed connection variable gets connPrincipal.
    std::shared_ptr<Connection> vazia;
    EXPECT_EQ(Orbo::VerLocalizacao(QStringLiteral("P2"), QStringLiteral("01"), {}, false, true, &vazia),
              QStringLiteral("B02"));
    // The variable itself now holds the main connection, so a caller can go on using it after the
    // call.
    EXPECT_EQ(vazia, Orbo::connPrincipal());
    propria->close();
    // The pointer isn't null here, only its connection is closed; this case must be told apart
    // from the empty variable above and end the same way.
    liga = propria;
    EXPECT_EQ(Orbo::VerLocalizacao(QStringLiteral("P2"), QStringLiteral("01"), {}, false, true, &liga),
              QStringLiteral("B02"));
    EXPECT_EQ(liga, Orbo::connPrincipal());
}

// Takes away one source after another. Losing the fixed locations falls back to the lines (C03),
// losing the lines too gives an empty text, and neither produces a report. The main connection is
// replaced last, because the earlier steps need it open.
TEST_P(VerLocalizacaoTest, AFailedReadIsPassedOver)
{
    ReportRecorder box;
    // Without the fixed locations' table the lines decide.
    exec("DROP TABLE ProdutosLocalizacoes");
    EXPECT_EQ(Orbo::VerLocalizacao(QStringLiteral("P1"), QStringLiteral("01"), QStringLiteral("ENT")),
              QStringLiteral("C03"));
    // Without the lines nothing is found.
    exec("DROP TABLE MovProduto");
    EXPECT_EQ(Orbo::VerLocalizacao(QStringLiteral("P1"), QStringLiteral("01"), QStringLiteral("ENT"), true),
              QString());
    EXPECT_TRUE(box.reports().isEmpty());
    // A main connection that is not open answers "" too.
    Orbo::connPrincipal() = std::make_shared<Connection>();
    EXPECT_EQ(Orbo::VerLocalizacao(QStringLiteral("P1"), QStringLiteral("01"), {}), QString());
}

// TEST_P only defines the tests; GoogleTest runs them once the suite is instantiated with its
// parameters, here the database engines. A new fixture needs its own such line.
WK_DB_ENGINES(VerLocalizacaoTest);

// --- The costs of a saved line ----------------------------------------------

class ActualizaCustosTest : public OrboLocalizacaoTest
{
protected:
    // Gives each source its own values (1.1 to 3.3 for the product, 4.x and 5.x for the two
    // entries, 9 on the line to stamp), so a swapped column or a wrong source shows up in the
    // result.
    void SetUp() override
    {
        OrboLocalizacaoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("INSERT INTO Produtos (Codigo, Descricao, UltprecoCompra, UltPrecoCusto, PrecoMedioCusto) "
             "VALUES ('P1', 'Produto', ?, ?, ?)",
             {mv("1.1"), mv("2.2"), mv("3.3")});
        // The costs of P2 are left unset, to check that missing prices are stamped as 0 and don't
        // leave the 9s standing.
        exec("INSERT INTO Produtos (Codigo, Descricao) VALUES ('P2', 'Sem custos')");
        // The latest entry of P1 in 01 carries the warehouse's costs.
        exec("INSERT INTO MovProduto (Codigo, Armazem, AfectaStk, Data, Armazem_UPCompra, Armazem_UPCusto, "
             "Armazem_PMCusto) VALUES ('P1', '01', 'E+', '2024-01-01', ?, ?, ?)",
             {mv("4.1"), mv("4.2"), mv("4.3")});
        // One month later than the entry above. The expected 5.1, 5.2 and 5.3 prove that the
        // latest entry is taken, not the first.
        exec("INSERT INTO MovProduto (Codigo, Armazem, AfectaStk, Data, Armazem_UPCompra, Armazem_UPCusto, "
             "Armazem_PMCusto) VALUES ('P1', '01', 'E+', '2024-02-01', ?, ?, ?)",
             {mv("5.1"), mv("5.2"), mv("5.3")});
        // The line to stamp, all its costs at 9.
        exec("INSERT INTO MovProduto (Codigo, Armazem, AfectaStk, Data, PMCusto, UPCompra, UPCusto, "
             "Armazem_UPCompra, Armazem_UPCusto, Armazem_PMCusto) VALUES ('P1', '01', 'S+', '2024-03-01', "
             "?, ?, ?, ?, ?, ?)",
             {mv("9"), mv("9"), mv("9"), mv("9"), mv("9"), mv("9")});
        // The line to stamp was inserted last, so it has the highest number. The tests also use
        // alvo - 1 for the entry of February, so nothing may be inserted between the two.
        alvo = db().scalar(QStringLiteral("SELECT MAX(NumRegisto) FROM MovProduto")).toLongLong();
    }

    // The line's PMCusto, UPCompra, UPCusto / Armazem_UPCompra,
    // Armazem_UPCusto, Armazem_PMCusto.
    std::string custos(qlonglong numRegisto)
    {
        // Returns the six costs as one text, such as "3.3 1.1 2.2 / 5.1 5.2 5.3", so that a single
        // comparison covers what was written and what was left alone.
        Recordset rs;
        EXPECT_TRUE(rs.open(db(),
                            QStringLiteral("SELECT PMCusto, UPCompra, UPCusto, Armazem_UPCompra, Armazem_UPCusto, "
                                           "Armazem_PMCusto FROM MovProduto WHERE NumRegisto = ?"),
                            {numRegisto}));
        // The failed EXPECT doesn't stop the function, so a closed or empty result has to be
        // caught before its fields are read.
        if (!rs.isOpen() || rs.isEOF())
            return "no line";
        QStringList v;
        // Follows the column order of the SELECT. The split after the third value depends on it:
        // product costs first, warehouse costs after.
        for (int i = 0; i < rs.fieldCount(); ++i)
            v << rs.money(rs.fieldName(i)).toString();
        return (v.mid(0, 3).join(u' ') + QStringLiteral(" / ") + v.mid(3).join(u' ')).toStdString();
    }

    // Puts all six costs back to 9, which is none of the seeded prices, so a 9 found afterwards
    // means that the column wasn't written.
    void repoe()
    {
        exec("UPDATE MovProduto SET PMCusto = ?, UPCompra = ?, UPCusto = ?, Armazem_UPCompra = ?, "
             "Armazem_UPCusto = ?, Armazem_PMCusto = ? WHERE NumRegisto = ?",
             {mv("9"), mv("9"), mv("9"), mv("9"), mv("9"), mv("9"), alvo});
    }

    // NumRegisto of the line to stamp, set at the end of SetUp.
    qlonglong alvo = 0;
};

// The product's costs are stamped whatever PMCArmazem holds; the warehouse's only when it amounts
// to 1, also as the text "1" or "01". With 0, 2 or no row those three columns keep their 9s. A
// warehouse without entries is different: its costs are written, as 0. An unknown product writes
// nothing, not even the warehouse part.
TEST_P(ActualizaCustosTest, StampsTheProductsAndTheWarehousesCosts)
{
    const struct
    {
        const char *name;
        QVariant pmcArmazem; // null: no ParamGeral row
        QString produto, armazem;
        std::string custos;
    } cases[] = {
        {"productCostsOnly", 0, "P1", "01", "3.3 1.1 2.2 / 9 9 9"},
        {"noParamGeralRow", QVariant(), "P1", "01", "3.3 1.1 2.2 / 9 9 9"},
        {"otherValue", 2, "P1", "01", "3.3 1.1 2.2 / 9 9 9"},
        {"warehouseCostsFromTheLatestEntry", 1, "P1", "01", "3.3 1.1 2.2 / 5.1 5.2 5.3"},
        {"oneWrittenWithAZero", QStringLiteral("01"), "P1", "01", "3.3 1.1 2.2 / 5.1 5.2 5.3"},
        {"oneAsText", QStringLiteral("1"), "P1", "01", "3.3 1.1 2.2 / 5.1 5.2 5.3"},
        {"warehouseWithoutEntriesGivesZero", 1, "P1", "02", "3.3 1.1 2.2 / 0 0 0"},
        {"productWithoutCosts", 1, "P2", "01", "0 0 0 / 0 0 0"},
        {"productInAnyCase", 1, "p1", "01", "3.3 1.1 2.2 / 5.1 5.2 5.3"},
        {"unknownProductWritesNothing", 1, "P9", "01", "9 9 9 / 9 9 9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one line, so each has to start from the 9s and from an empty ParamGeral,
        // or it would see what the case before it left.
        repoe();
        exec("DELETE FROM ParamGeral");
        if (!c.pmcArmazem.isNull())
            exec("INSERT INTO ParamGeral (PMCArmazem) VALUES (?)", {c.pmcArmazem});
        std::shared_ptr<Connection> conn = Orbo::connPrincipal();
        // The function returns a QVariant, expected to be invalid on success; the outcome is read
        // from the line itself.
        EXPECT_FALSE(Orbo::ActualizaCustos_MovProduto(conn, c.produto, c.armazem, alvo).isValid());
        EXPECT_EQ(custos(alvo), c.custos);
    }
    // Only the line asked for changes.
    EXPECT_EQ(custos(alvo - 1), "0 0 0 / 5.1 5.2 5.3");
}

TEST_P(ActualizaCustosTest, HostileCodesWriteNothing)
{
    // Switches the warehouse costs on, so that the hostile texts reach both parts of the work.
    exec("INSERT INTO ParamGeral (PMCArmazem) VALUES (1)");
    for (const QString &h : hostileTexts()) {
        SCOPED_TRACE(h.left(20).toStdString());
        std::shared_ptr<Connection> conn = Orbo::connPrincipal();
        EXPECT_NO_THROW(Orbo::ActualizaCustos_MovProduto(conn, h, h, alvo));
        EXPECT_EQ(custos(alvo), "9 9 9 / 9 9 9");
    }
    // A known product on a hostile warehouse: the warehouse has no entries.
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    // The line still holds its 9s after the loop. The known product is stamped as usual, and the
    // zeros show that the warehouse was looked up, found without entries and written.
    Orbo::ActualizaCustos_MovProduto(conn, QStringLiteral("P1"), QStringLiteral("O'Neil"), alvo);
    EXPECT_EQ(custos(alvo), "3.3 1.1 2.2 / 0 0 0");
}

// Puts the product, the warehouse entry and the result inside one open transaction. Had any read
// or write used another connection, the costs 7 and 8 would be missing or the rollback would leave
// something behind.
TEST_P(ActualizaCustosTest, EveryStatementRunsOnConn)
{
    // Written on the main connection before the transaction begins, so the caller's connection can
    // read the setting too.
    exec("INSERT INTO ParamGeral (PMCArmazem) VALUES (1)");
    auto propria = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*propria));
    ASSERT_TRUE(propria->beginTrans());
    // A product and a warehouse entry that only the caller's transaction sees.
    ASSERT_TRUE(propria->execute(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, UltprecoCompra) "
                                                "VALUES ('P3', 'Novo', ?)"),
                                 {mv("7")}));
    ASSERT_TRUE(propria->execute(QStringLiteral("INSERT INTO MovProduto (Codigo, Armazem, AfectaStk, Data, "
                                                "Armazem_UPCusto) VALUES ('P3', '01', 'E+', '2024-01-01', ?)"),
                                 {mv("8")}));
    std::shared_ptr<Connection> conn = propria;
    // alvo is a line of P1, yet it gets the costs of P3: the line is chosen by its number alone,
    // and the product code only says where to take the costs from.
    Orbo::ActualizaCustos_MovProduto(conn, QStringLiteral("P3"), QStringLiteral("01"), alvo);
    EXPECT_EQ(conn, propria);
    // Read through the caller's connection, since the new values aren't committed and no other
    // connection can see them.
    EXPECT_EQ(propria->scalar(QStringLiteral("SELECT UPCompra FROM MovProduto WHERE NumRegisto = ?"), {alvo})
                  .value<Money>(),
              m("7"));
    EXPECT_EQ(propria->scalar(QStringLiteral("SELECT Armazem_UPCusto FROM MovProduto WHERE NumRegisto = ?"), {alvo})
                  .value<Money>(),
              m("8"));
    ASSERT_TRUE(propria->rollbackTrans());
    // Seen from the main connection after the rollback: all six costs are 9 again, so no update
    // was made outside the transaction.
    EXPECT_EQ(custos(alvo), "9 9 9 / 9 9 9");
}

// Errors reach the caller as DatabaseError, and what was written before the error is not undone.
// The product's costs go first and the warehouse's after, so a caller that wants all or nothing
// must open a transaction of its own.
TEST_P(ActualizaCustosTest, FailuresRaiseToTheCaller)
{
    exec("INSERT INTO ParamGeral (PMCArmazem) VALUES (1)");
    // The warehouse costs cannot be read: the product's costs stay written.
    exec("ALTER TABLE MovProduto DROP COLUMN Armazem_PMCusto");
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    EXPECT_THROW(Orbo::ActualizaCustos_MovProduto(conn, QStringLiteral("P1"), QStringLiteral("01"), alvo),
                 DatabaseError);
    // custos() can't be used here, because it selects the column that was just dropped.
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT PMCusto, UPCompra, UPCusto, Armazem_UPCompra FROM MovProduto "
                                             "WHERE NumRegisto = ?"),
                        {alvo}));
    EXPECT_EQ(rs.money(QStringLiteral("PMCusto")), m("3.3"));
    EXPECT_EQ(rs.money(QStringLiteral("UPCompra")), m("1.1"));
    EXPECT_EQ(rs.money(QStringLiteral("UPCusto")), m("2.2"));
    // Still 9: the failure came before any warehouse cost was written.
    EXPECT_EQ(rs.money(QStringLiteral("Armazem_UPCompra")), m("9"));
    // Ends the read on MovProduto before the schema changes again.
    rs.close();

    // No product table; a connection that is not open.
    exec("DROP TABLE Produtos");
    EXPECT_THROW(Orbo::ActualizaCustos_MovProduto(conn, QStringLiteral("P1"), QStringLiteral("01"), alvo),
                 DatabaseError);
    // A connection that was never opened and, below, a null pointer must both end in the same
    // exception, not in a crash.
    std::shared_ptr<Connection> fechada = std::make_shared<Connection>();
    EXPECT_THROW(Orbo::ActualizaCustos_MovProduto(fechada, QStringLiteral("P1"), QStringLiteral("01"), alvo),
                 DatabaseError);
    std::shared_ptr<Connection> nenhuma;
    EXPECT_THROW(Orbo::ActualizaCustos_MovProduto(nenhuma, QStringLiteral("P1"), QStringLiteral("01"), alvo),
                 DatabaseError);
}

WK_DB_ENGINES(ActualizaCustosTest);

// --- The time of saved lines --------------------------------------------------

class ActualizaHoraTest : public OrboLocalizacaoTest
{
protected:
    void SetUp() override
    {
        OrboLocalizacaoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("INSERT INTO MovCliente (Tipo, Numero, Ano, DataSys) VALUES ('FT', '00000001', '2024', ?)",
             {QDateTime(QDate(2024, 5, 6), QTime(14, 3, 9))});
        // Has no DataSys, for the case of a document that is found but has no time to give.
        exec("INSERT INTO MovCliente (Tipo, Numero, Ano) VALUES ('FT', '00000003', '2024')");
        exec("INSERT INTO MovFornece (Tipo, Numero, Ano, DataSys) VALUES ('VFA', '00000002', '2024', ?)",
             {QDateTime(QDate(2024, 5, 7), QTime(9, 5, 1))});
        // Lines 1 and 2 of FT 1, 3 of FT 2, 4 of VFA 2, 5 of FT 3 (no
        // DataSys); line 1 saved at 08:07:06.
        const char *documentos[][3] = {{"FT", "00000001", "2024"}, {"FT", "00000001", "2024"},
                                       {"FT", "00000002", "2024"}, {"VFA", "00000002", "2024"},
                                       {"FT", "00000003", "2024"}};
        for (const auto &d : documentos)
            exec("INSERT INTO MovProduto (Tipo, Numero, Ano, Codigo) VALUES (?, ?, ?, 'P1')",
                 {QString::fromLatin1(d[0]), QString::fromLatin1(d[1]), QString::fromLatin1(d[2])});
        // The numbers are read back, not assumed to start at 1, and arrive in the order of
        // insertion.
        const QVariantList ids = numRegistos();
        // Fatal on purpose: n[0] below and the cases index into this list.
        ASSERT_EQ(ids.size(), 5);
        for (const QVariant &id : ids)
            n << id.toLongLong();
        exec("UPDATE MovProduto SET DataSys = ? WHERE NumRegisto = ?",
             {QDateTime(QDate(2024, 5, 6), QTime(8, 7, 6)), n[0]});
    }

    QVariantList numRegistos()
    {
        QVariantList ids;
        Recordset rs;
        EXPECT_TRUE(rs.open(db(), QStringLiteral("SELECT NumRegisto FROM MovProduto ORDER BY NumRegisto")));
        // The isOpen test makes a failed open end in an empty list, not in a read from a closed
        // Recordset.
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext())
            ids << rs.value(QStringLiteral("NumRegisto"));
        return ids;
    }

    // The Hora of the lines, in order, "-" for an empty one.
    std::string horas()
    {
        // One entry per line in NumRegisto order, so "- - 7:05 - -" means that only the third line
        // was stamped.
        QStringList out;
        Recordset rs;
        EXPECT_TRUE(rs.open(db(), QStringLiteral("SELECT Hora FROM MovProduto ORDER BY NumRegisto")));
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext()) {
            const QString h = rs.text(QStringLiteral("Hora"));
            out << (h.isEmpty() ? QStringLiteral("-") : h);
        }
        return out.join(u' ').toStdString();
    }

    // NumRegisto of the five lines, counted from 0, whereas the cases number the lines from 1.
    QList<qlonglong> n;
};

TEST_P(ActualizaHoraTest, StampsTheTimeOfALineOrADocument)
{
    const struct
    {
        const char *name;
        // Compared exactly: a lower-case "c" or "f" finds no stamp, although the document type
        // "ft" does match FT.
        QString cliFor;
        int linha; // 1-based line, 0 for none
        QString tipo, numero, ano, hora;
        // What the caller's variable holds after the call. It is both input and output: left
        // blank, it comes back with the time that was found.
        QString horaDepois;
        std::string horas;
    } cases[] = {
        {"givenTimeOnOneLine", "", 3, "FT", "00000001", "2024", "10:11:12", "10:11:12", "- - 10:11:12 - -"},
        {"givenTimeOnTheDocument", "", 0, "FT", "00000001", "2024", "10:11:12", "10:11:12", "10:11:12 10:11:12 - - -"},
        {"givenTimeKeptAsPassed", "C", 0, "FT", "00000002", "2024", "7:05", "7:05", "- - 7:05 - -"},
        {"clientDocumentsStamp", "C", 0, "FT", "00000001", "2024", "", "14:03:09", "14:03:09 14:03:09 - - -"},
        {"clientStampOnOneLine", "C", 3, "FT", "00000001", "2024", "  ", "14:03:09", "- - 14:03:09 - -"},
        {"clientInAnyCaseOfTheKeys", "C", 0, "ft", "00000001", "2024", "", "14:03:09", "14:03:09 14:03:09 - - -"},
        {"supplierDocumentsStamp", "F", 0, "VFA", "00000002", "2024", "", "09:05:01", "- - - 09:05:01 -"},
        {"supplierKeysAreNotTheClients", "F", 0, "FT", "00000001", "2024", "", "", "- - - - -"},
        {"linesOwnStamp", "", 1, "", "", "", "", "08:07:06", "08:07:06 - - - -"},
        {"lineWithoutStamp", "", 2, "", "", "", "", "", "- - - - -"},
        {"noLineNoStamp", "", 0, "FT", "00000001", "2024", "", "", "- - - - -"},
        {"documentWithoutStamp", "C", 0, "FT", "00000003", "2024", "", "", "- - - - -"},
        {"unknownDocument", "C", 0, "FT", "00000099", "2024", "", "", "- - - - -"},
        {"lowerCaseClientFindsNoStamp", "c", 0, "FT", "00000001", "2024", "", "", "- - - - -"},
        {"lowerCaseSupplierFindsNoStamp", "f", 0, "VFA", "00000002", "2024", " ", "", "- - - - -"},
        {"otherCodeFindsNoStamp", "X", 0, "FT", "00000001", "2024", "", "", "- - - - -"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the times of the case before, which would otherwise be taken for new ones.
        exec("UPDATE MovProduto SET Hora = ''");
        // A copy, because the function writes to this variable and the cases are const.
        QString hora = c.hora;
        std::shared_ptr<Connection> conn = Orbo::connPrincipal();
        // Turns the 1-based line into its NumRegisto: 3 becomes n[2], while 0 stays 0 and leaves
        // the choice of lines to the document keys.
        const long numRegisto = c.linha > 0 ? long(n[c.linha - 1]) : 0;
        EXPECT_FALSE(Orbo::Actualiza_Hora_MovPro(conn, c.cliFor, numRegisto, c.tipo, c.numero, c.ano, hora).isValid());
        EXPECT_EQ(hora.toStdString(), c.horaDepois.toStdString());
        EXPECT_EQ(horas(), c.horas);
    }
}

// Tries the texts as document keys, with the time left out and then given, and afterwards as the
// client or supplier code. None of them may match a line, and an empty time must stay empty.
TEST_P(ActualizaHoraTest, HostileKeysWriteNothing)
{
    for (const QString &h : hostileTexts()) {
        SCOPED_TRACE(h.left(20).toStdString());
        for (const QString cliFor : {"C", "F", ""}) {
            QString hora;
            std::shared_ptr<Connection> conn = Orbo::connPrincipal();
            Orbo::Actualiza_Hora_MovPro(conn, cliFor, 0, h, h, h, hora);
            EXPECT_EQ(hora, QString());
            // A time that isn't blank needs no lookup, so this second call takes the hostile keys
            // on to the update. The cut at 8 keeps the text as long as a time like 10:11:12.
            hora = h.left(8);
            Orbo::Actualiza_Hora_MovPro(conn, cliFor, 0, h, h, h, hora);
        }
        QString hora;
        std::shared_ptr<Connection> conn = Orbo::connPrincipal();
        // Here the keys are those of a real document with a stamp, so only the unknown code keeps
        // the time from being found.
        Orbo::Actualiza_Hora_MovPro(conn, h, 0, QStringLiteral("FT"), QStringLiteral("00000001"),
                                    QStringLiteral("2024"), hora);
        EXPECT_EQ(hora, QString());
    }
    EXPECT_EQ(horas(), "- - - - -");
    EXPECT_EQ(conta("MovProduto"), 5);
}

// Both the lookup of DataSys and the update of Hora have to run on the caller's connection:
// neither the document nor its line exists for any other until the commit.
TEST_P(ActualizaHoraTest, ReadsTheStampInsideTheCallersTransaction)
{
    // The document and its line are saved in the caller's open transaction.
    auto propria = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*propria));
    ASSERT_TRUE(propria->beginTrans());
    ASSERT_TRUE(propria->execute(QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, DataSys) "
                                                "VALUES ('FT', '00000010', '2024', ?)"),
                                 {QDateTime(QDate(2024, 6, 1), QTime(23, 59, 58))}));
    ASSERT_TRUE(propria->execute(QStringLiteral("INSERT INTO MovProduto (Tipo, Numero, Ano, Codigo) "
                                                "VALUES ('FT', '00000010', '2024', 'P1')")));
    std::shared_ptr<Connection> conn = propria;
    QString hora;
    Orbo::Actualiza_Hora_MovPro(conn, QStringLiteral("C"), 0, QStringLiteral("FT"), QStringLiteral("00000010"),
                                QStringLiteral("2024"), hora);
    EXPECT_EQ(hora, QStringLiteral("23:59:58"));
    EXPECT_EQ(propria->scalar(QStringLiteral("SELECT Hora FROM MovProduto WHERE Numero = '00000010'")).toString(),
              QStringLiteral("23:59:58"));
    // After the commit the main connection must see the same time, which shows that it was written
    // as part of the caller's transaction.
    ASSERT_TRUE(propria->commitTrans());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Hora FROM MovProduto WHERE Numero = '00000010'")).toString(),
              QStringLiteral("23:59:58"));
}

// Unlike the costs, a failure here neither throws nor reports. The caller can notice it only by
// the time variable, which keeps exactly what was passed in.
TEST_P(ActualizaHoraTest, AFailureEndsItQuietly)
{
    ReportRecorder box;
    // The stamp cannot be read: the time stays as it was, nothing written.
    exec("DROP TABLE MovCliente");
    // Blanks count as no time, so the lookup in the dropped table is really tried. Getting the two
    // blanks back shows that the variable isn't cleared or trimmed on failure.
    QString hora = QStringLiteral("  ");
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    Orbo::Actualiza_Hora_MovPro(conn, QStringLiteral("C"), 0, QStringLiteral("FT"), QStringLiteral("00000001"),
                                QStringLiteral("2024"), hora);
    EXPECT_EQ(hora, QStringLiteral("  "));
    EXPECT_EQ(horas(), "- - - - -");

    // A connection that is not open: nothing happens.
    for (std::shared_ptr<Connection> sem : {std::shared_ptr<Connection>(), std::make_shared<Connection>()}) {
        hora = QStringLiteral("10:00:00");
        Orbo::Actualiza_Hora_MovPro(sem, QStringLiteral(""), n[0], {}, {}, {}, hora);
        EXPECT_EQ(hora, QStringLiteral("10:00:00"));
        hora.clear();
        Orbo::Actualiza_Hora_MovPro(sem, QStringLiteral(""), n[0], {}, {}, {}, hora);
        EXPECT_EQ(hora, QString());
    }
    EXPECT_EQ(horas(), "- - - - -");

    // The update fails: the given time comes back as passed.
    exec("ALTER TABLE MovProduto DROP COLUMN Hora");
    // A given time avoids the lookup, so here it is the update that fails, on the dropped column.
    hora = QStringLiteral("10:00:00");
    Orbo::Actualiza_Hora_MovPro(conn, QStringLiteral(""), n[0], {}, {}, {}, hora);
    EXPECT_EQ(hora, QStringLiteral("10:00:00"));
    EXPECT_TRUE(box.reports().isEmpty());
}

WK_DB_ENGINES(ActualizaHoraTest);

} // namespace
} // namespace wk
