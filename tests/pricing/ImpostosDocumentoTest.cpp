// A document's taxes per tax code and VAT bracket (ImpostosMovTerceiro),
// built from line tax rows written here directly, and the readers of the
// line and document taxes, on both engines.
#include "PricingTestEnv.h"

#include "data/ReportRecorder.h"
#include "pricing/Impostos.h"
#include "pricing/ImpostosErro.h"
#include "support/HostileInputs.h"

#include <memory>

namespace wk {
namespace {

// One row of ImpostosMovProduto; by default a tax "A" bearing no VAT on line
// 1 (product P1) of the client document FT 1/2026 of C1.
struct Linha
{
    // Designated initializers must follow this declaration order, so a case naming .imposto before
    // .tabIva does not compile. A new field belongs here in the place where the cases will name
    // it, and also in the insert of linha().
    QString tipo = QStringLiteral("FT");
    QString numero = QStringLiteral("1");
    QString ano = QStringLiteral("2026");
    QString cliFor = QStringLiteral("C");
    QString terceiro = QStringLiteral("C1");
    QString produto = QStringLiteral("P1");
    QString identifica = QStringLiteral("1");
    QString codigo = QStringLiteral("A");
    QString tabIva = {};
    Money taxa = {};
    Money incidencia = {};
    Money imposto = {};
    Money valorIva = {};
    // "S" makes a default row count wherever a Processa condition applies; cases that want a row
    // left out set "N".
    QString processa = QStringLiteral("S");
    // Only the readers of taxes as cost look at this mark, so a row that should count there has to
    // set "S" itself.
    QString actUpc = QStringLiteral("N");
};

// A bracket as the totals show it: table, rate, base, VAT.
struct Escalao
{
    // The fields are text, since they are compared with the text rows() returns; "1" and "1.00"
    // would be different brackets here, though equal as amounts.
    QString tabIva;
    QString taxa;
    QString incidencia;
    QString valorIva;
};

// One ImpostosMovTerceiro row as totais() lists it: the key, the code, its
// three sums and the four brackets (unused ones as "" and zeros).
QString total(const QString &chave, const QString &codigo, const QString &incidencia, const QString &imposto,
              const QString &valorIva, const QList<Escalao> &escaloes)
{
    // The order of the fields must match the column list in totais(). The key is a single string
    // that already holds five columns, so the five items here stand for nine columns and the four
    // brackets add sixteen, 25 in all.
    QStringList campos{chave, codigo, incidencia, imposto, valorIva};
    for (int k = 0; k < 4; ++k) {
        // Missing brackets are filled up to four, because totais() lists all four bracket groups.
        // With two brackets given, k = 2 and k = 3 each add an empty table and three zeros.
        const Escalao e = k < escaloes.size() ? escaloes.at(k) : Escalao{"", "0", "0", "0"};
        campos << e.tabIva << e.taxa << e.incidencia << e.valorIva;
    }
    return campos.join(u'|');
}

// Tipo, Numero, Ano, CliFor and Terceiro, joined as totais() joins its first five columns. It
// matches the defaults of Linha, so it is the key of a document whose case overrides nothing.
const QString kDocumento = QStringLiteral("FT|1|2026|C|C1");

// The fixture keeps the writing of line rows, the call and the reading of totals apart: a test
// inserts rows with linha(), calls impostos, then compares totais() with strings built by total().
// The two reader fixtures below derive from it and add their own rows.
class ImpostosDocumentoTest : public PricingTestEnv
{
protected:
    void SetUp() override
    {
        // The base must set up first, since the inserts below need its open company. A return here
        // leaves only this function, so each derived SetUp has to ask pronto() again before it
        // writes.
        PricingTestEnv::SetUp();
        if (!pronto())
            return;
        // This code is what the audit check expects back in Utilizador, as "01|stamped".
        Session::instance().strCodigoUtilizador = QStringLiteral("01");
        // Document-VAT rounding: the client to the nearest cent, the
        // supplier cut to the cent.
        const QString entidade = QStringLiteral("INSERT INTO %1 (Codigo, DecIvaGeral, ArreIvaGeral) VALUES (?, ?, ?)");
        // With 2 and 1, a tax sum of 0.5025 + 0.5025 = 1.005 becomes 1.01; rounding each row first
        // would give 1.00. Only C1 exists among the clients, so C9 has no rounding settings and
        // its 7.9 is kept as 7.
        executa(entidade.arg("Clientes"), {"C1", 2, 1});
        // With 2 and 2, the supplier's 1.0099 becomes 1, where rounding to the nearest cent would
        // have given 1.01.
        executa(entidade.arg("Fornece"), {"F1", 2, 2});
        // The cost reader counts taxes only for a type that is a stock entry: ZE qualifies, the
        // issue ZS and the return ZM do not. ZZ is deliberately absent from this table and serves
        // as the unknown type.
        for (const QVariantList &tipo : QList<QVariantList>{{"ZE", "E+"}, {"ZS", "S+"}, {"ZM", "E-"}})
            executa(QStringLiteral("INSERT INTO TabTipoMov (Codigo, AfectaStk) VALUES (?, ?)"), tipo);
    }

    // Writes the row exactly as given, without any calculation, so a case may hold amounts that do
    // not follow from one another, such as a tax without a base. The bound values must stay in the
    // order of the fifteen columns.
    void linha(const Linha &l)
    {
        executa(QStringLiteral("INSERT INTO ImpostosMovProduto (Tipo, Numero, Ano, CliFor, Terceiro, Produto, "
                               "Identifica, CodigoImposto, TabIVA, TaxaIVA, Incidencia, Imposto, ValorIVA, Processa, "
                               "Act_UPC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {l.tipo, l.numero, l.ano, l.cliFor, l.terceiro, l.produto, l.identifica, l.codigo, l.tabIva,
                 QVariant::fromValue(l.taxa), QVariant::fromValue(l.incidencia), QVariant::fromValue(l.imposto),
                 QVariant::fromValue(l.valorIva), l.processa, l.actUpc});
    }

    // Lists every row of the table, whatever its document, so a total written under a wrong key
    // shows up as a difference. Expected lists follow Terceiro and then NumRegisto.
    QStringList totais()
    {
        QStringList colunas{"Tipo", "Numero", "Ano", "CliFor", "Terceiro", "CodigoImposto", "Incidencia", "Imposto",
                            "ValorIVA"};
        // The bracket columns are numbered from 1 and are added group by group, table, rate, base
        // and VAT, in the order total() writes an Escalao.
        for (int k = 1; k <= 4; ++k)
            colunas << QStringLiteral("TabIVA%1").arg(k) << QStringLiteral("TaxaIVA%1").arg(k)
                    << QStringLiteral("IncidIVA%1").arg(k) << QStringLiteral("ValIVA%1").arg(k);
        return rows(QStringLiteral("SELECT %1 FROM ImpostosMovTerceiro ORDER BY Terceiro, NumRegisto")
                        .arg(colunas.join(u',')));
    }

    // Hides the base's function of the same name, hence the qualified call. It compares numbers of
    // rows, so it shows inserts and deletes but not a changed value.
    QStringList contagens()
    {
        return PricingTestEnv::contagens({"ImpostosMovTerceiro", "ImpostosMovProduto", "Clientes"});
    }

    Impostos &impostos = Impostos::instance();
};

TEST_P(ImpostosDocumentoTest, TotalsEachTaxCodeOverItsVatBrackets)
{
    // In tablesABAFillTwoBrackets table N collects the taxes 1 + 3 = 4 and the VAT 0.23 + 0.66 =
    // 0.89 at the last rate, 22, while R keeps 2 and 0.12. A bracket's base is therefore the sum
    // of the taxes, not of Incidencia, which adds up to 60 in the code's own total. Rows without a
    // bracket still count in that total: with five tables it is 5, although the four brackets hold
    // 4.
    const struct
    {
        const char *name;
        QList<Linha> linhas;
        QStringList esperado;
        // This and the fields below are arguments of the call and do not change the rows in
        // linhas. A supplier case must therefore set the entity in both places.
        QString cliFor = QStringLiteral("C");
        QString terceiro = QStringLiteral("C1");
        // A guide type that is not blank makes the rows be read under the guide's key, while the
        // totals are still written under FT 1/2026. A type of spaces counts as blank, even with a
        // number and year given.
        QString tipoGuia = {};
        QString numGuia = {};
        QString anoGuia = {};
    } cases[] = {
        {"noRowsNothingWritten", {{.tipo = "XX", .codigo = "A", .imposto = 1}}, {}},
        // Bracket 1 takes A twice (the rate of the last A row), bracket 2 B.
        {"tablesABAFillTwoBrackets",
         {{.codigo = "A", .tabIva = "N", .taxa = 23, .incidencia = 10, .imposto = 1, .valorIva = m("0.23")},
          {.codigo = "A", .tabIva = "R", .taxa = 6, .incidencia = 20, .imposto = 2, .valorIva = m("0.12")},
          {.codigo = "A", .tabIva = "N", .taxa = 22, .incidencia = 30, .imposto = 3, .valorIva = m("0.66")}},
         {total(kDocumento, "A", "60", "6", "1.01", {{"N", "22", "4", "0.89"}, {"R", "6", "2", "0.12"}})}},
        {"twoLinesShareACodeAndTwoTables",
         {{.produto = "P1", .identifica = "1", .codigo = "IS", .tabIva = "N", .taxa = 23, .imposto = m("1.5"),
           .valorIva = m("0.345")},
          {.produto = "P1", .identifica = "1", .codigo = "B", .imposto = 2},
          {.produto = "P2", .identifica = "2", .codigo = "IS", .tabIva = "R", .taxa = 6, .imposto = m("0.5"),
           .valorIva = m("0.03")}},
         {total(kDocumento, "B", "0", "2", "0", {}),
          total(kDocumento, "IS", "0", "2", "0.375", {{"N", "23", "1.5", "0.345"}, {"R", "6", "0.5", "0.03"}})}},
        {"blankTableCountsInNoBracket",
         {{.codigo = "A", .tabIva = "N", .taxa = 23, .incidencia = 10, .imposto = 1, .valorIva = m("0.23")},
          {.codigo = "A", .incidencia = 50, .imposto = 5},
          {.codigo = "A", .tabIva = "  ", .imposto = 1}},
         {total(kDocumento, "A", "60", "7", "0.23", {{"N", "23", "1", "0.23"}})}},
        {"fifthTableInNoBracket",
         {{.codigo = "A", .tabIva = "T1", .taxa = 1, .incidencia = 1, .imposto = 1, .valorIva = m("0.01")},
          {.codigo = "A", .tabIva = "T2", .taxa = 2, .incidencia = 1, .imposto = 1, .valorIva = m("0.02")},
          {.codigo = "A", .tabIva = "T3", .taxa = 3, .incidencia = 1, .imposto = 1, .valorIva = m("0.03")},
          {.codigo = "A", .tabIva = "T4", .taxa = 4, .incidencia = 1, .imposto = 1, .valorIva = m("0.04")},
          {.codigo = "A", .tabIva = "T5", .taxa = 5, .incidencia = 1, .imposto = 1, .valorIva = m("0.05")}},
         {total(kDocumento, "A", "5", "5", "0.15",
                {{"T1", "1", "1", "0.01"},
                 {"T2", "2", "1", "0.02"},
                 {"T3", "3", "1", "0.03"},
                 {"T4", "4", "1", "0.04"}})}},
        // Rows recorded only (Processa "N") are left out; rows of the
        // document under another entity count.
        {"processaNLeftOutAnyEntityCounted",
         {{.codigo = "A", .imposto = 1},
          {.codigo = "A", .imposto = 10, .processa = "N"},
          {.terceiro = "C2", .codigo = "A", .imposto = 2},
          {.codigo = "N", .imposto = 4, .processa = "N"}},
         {total(kDocumento, "A", "0", "3", "0", {})}},
        {"guideRowsWrittenUnderTheDocumentKey",
         {{.tipo = "GT", .numero = "7", .ano = "2025", .codigo = "G", .imposto = 2},
          {.codigo = "D", .imposto = 1}},
         {total(kDocumento, "G", "0", "2", "0", {})},
         "C", "C1", "GT", "7", "2025"},
        {"blankGuideTypeReadsTheDocument",
         {{.tipo = "GT", .numero = "7", .ano = "2025", .codigo = "G", .imposto = 2},
          {.codigo = "D", .imposto = 1}},
         {total(kDocumento, "D", "0", "1", "0", {})},
         "C", "C1", "  ", "7", "2025"},
        {"clientRoundsToTheNearestCent",
         {{.codigo = "A", .incidencia = m("3.3333"), .imposto = m("0.5025")},
          {.codigo = "A", .incidencia = m("3.3333"), .imposto = m("0.5025")}},
         {total(kDocumento, "A", "6.6666", "1.01", "0", {})}},
        {"supplierCutsToTheCent",
         {{.cliFor = "F", .terceiro = "F1", .codigo = "A", .imposto = m("1.0099")}},
         {total("FT|1|2026|F|F1", "A", "0", "1", "0", {})},
         "F", "F1"},
        {"unknownEntityKeepsTheWholePart",
         {{.codigo = "A", .imposto = m("7.9")}},
         {total("FT|1|2026|C|C9", "A", "0", "7", "0", {})},
         "C", "C9"},
        {"lowerCaseKindReadsTheClient",
         {{.codigo = "A", .imposto = m("0.005")}},
         {total("FT|1|2026|c|C1", "A", "0", "0.01", "0", {})},
         "c", "C1"},
        // Codes are compared trimmed and without regard to case; the slot
        // keeps the first row's code, trimmed.
        {"codesTrimmedAndCaseFolded",
         {{.codigo = "b", .imposto = 1}, {.codigo = " A ", .imposto = 2}, {.codigo = "A", .imposto = 3},
          {.codigo = "B", .imposto = 4}},
         {total(kDocumento, "A", "0", "5", "0", {}), total(kDocumento, "b", "0", "5", "0", {})}},
        {"blankCodeIsNeverWritten",
         {{.codigo = "", .imposto = 9}, {.codigo = "A", .imposto = 1}},
         {total(kDocumento, "A", "0", "1", "0", {})}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the rows of the previous case would be added into this
        // one.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM ImpostosMovProduto")));
        // The totals have to go as well: a code already written for the document is left as it is,
        // so an A from an earlier case would hide the new result.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM ImpostosMovTerceiro")));
        for (const Linha &l : c.linhas)
            linha(l);
        // The document is FT 1/2026 in every case; only the entity and the guide vary.
        impostos.Calcula_Impostos_MovTerceiro(c.cliFor, c.terceiro, "FT", "1", "2026", c.tipoGuia, c.numGuia,
                                              c.anoGuia);
        // The rows of the last case stay in the table, and the audit check after the loop expects
        // exactly one. A case added at the end must also leave a single row, or that check has to
        // change.
        EXPECT_EQ(totais(), c.esperado);
    }
    // The audit pair.
    EXPECT_EQ(rows("SELECT Utilizador, CASE WHEN DataSys IS NULL THEN 'none' ELSE 'stamped' END "
                   "FROM ImpostosMovTerceiro"),
              QStringList{"01|stamped"});
}

// The limit is on distinct codes in one document. One code too many must leave no rows at all, not
// the first twenty, so the error has to come before the first insert or undo what was written.
TEST_P(ImpostosDocumentoTest, TwentyCodesAreWrittenATwentyFirstWritesNothing)
{
    const struct
    {
        const char *name;
        int codigos;
        bool falha;
        int linhasEscritas;
    } cases[] = {
        {"twenty", 20, false, 20},
        {"twentyOne", 21, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM ImpostosMovProduto")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM ImpostosMovTerceiro")));
        // The number is padded to two digits, giving I01 to I21, so that each row has a code of
        // its own and fills a new slot.
        for (int i = 1; i <= c.codigos; ++i)
            linha({.codigo = QStringLiteral("I%1").arg(i, 2, 10, QLatin1Char('0')), .imposto = 1});
        if (c.falha) {
            // A try block rather than EXPECT_THROW, because the text of the error is checked too.
            // ADD_FAILURE reports the case in which nothing was raised.
            try {
                impostos.Calcula_Impostos_MovTerceiro("C", "C1", "FT", "1", "2026");
                ADD_FAILURE() << "a 21st code was taken";
            } catch (const ImpostosErro &e) {
                EXPECT_EQ(e.mensagem(), QStringLiteral("O documento FT 1/2026 tem mais de 20 códigos de impostos."));
            }
        } else {
            impostos.Calcula_Impostos_MovTerceiro("C", "C1", "FT", "1", "2026");
        }
        // Counts the whole table, which was emptied above, so 0 after the error means that not
        // even part of the document was written.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM ImpostosMovTerceiro"), QStringList{QString::number(c.linhasEscritas)});
    }
}

TEST_P(ImpostosDocumentoTest, AnEntityKindOtherThanClientOrSupplierRaisesAndWritesNothing)
{
    // Gives the document something to total, so that an empty result below cannot come from a lack
    // of tax rows.
    linha({.codigo = "A", .imposto = 1});
    // Lower case is not among the refused kinds: "c" is accepted as a client in the cases above.
    // "CF" shows that the whole text must match, not just its first letter.
    for (const QString kind : {"X", "", "CF"}) {
        SCOPED_TRACE(kind.toStdString());
        EXPECT_THROW(impostos.Calcula_Impostos_MovTerceiro(kind, "C1", "FT", "1", "2026"), ImpostosErro);
    }
    // One check after the loop is enough, since nothing is deleted between the kinds.
    EXPECT_TRUE(totais().isEmpty());
}

TEST_P(ImpostosDocumentoTest, AnExistingRowStaysAsItIsAndOnlyMissingCodesAreAdded)
{
    // The 99 cannot come from the line rows, whose A is 1, so it shows whether the existing row
    // was recalculated.
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO ImpostosMovTerceiro (Tipo, Numero, Ano, CliFor, Terceiro, CodigoImposto, Imposto) "
                       "VALUES ('FT', '1', '2026', 'C', 'C1', 'A', ?)"),
        {QVariant::fromValue(Money(99))}));
    linha({.codigo = "A", .imposto = 1});
    linha({.codigo = "B", .imposto = 2});
    impostos.Calcula_Impostos_MovTerceiro("C", "C1", "FT", "1", "2026");
    const QStringList esperado{total(kDocumento, "A", "0", "99", "0", {}), total(kDocumento, "B", "0", "2", "0", {})};
    EXPECT_EQ(totais(), esperado);

    // A second call, the lines changed: nothing changes, nothing is doubled.
    linha({.codigo = "B", .imposto = 5});
    // Recalculating would make B 2 + 5 = 7, and inserting again would add a second B. The expected
    // list with B at 2 rules out both.
    impostos.Calcula_Impostos_MovTerceiro("C", "C1", "FT", "1", "2026");
    EXPECT_EQ(totais(), esperado);
}

TEST_P(ImpostosDocumentoTest, WritesAndReadsInTheCallersTransaction)
{
    linha({.codigo = "A", .tabIva = "N", .taxa = 23, .imposto = 2, .valorIva = m("0.46")});
    // A copy of the shared pointer, because the functions take the address of the variable and may
    // put another connection in it.
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    ASSERT_TRUE(conn->beginTrans());
    impostos.Calcula_Impostos_MovTerceiro("C", "C1", "FT", "1", "2026", {}, {}, {}, &conn);
    // The readers given the transaction's connection see the rows.
    EXPECT_EQ(impostos.Get_Imposto_ImpostosMovTerceiro("C", "C1", "FT", "1", "2026", "", 0, {}, {}, &conn), Money(2));
    // Table N is in bracket 1 of the only code, and its VAT is the 0.46 of the single line.
    EXPECT_EQ(impostos.Get_IVA_ImpostosMovTerceiro("C", "C1", "FT", "1", "2026", "N", 1, &conn), m("0.46"));
    EXPECT_TRUE(conn->isOpen());
    ASSERT_TRUE(conn->rollbackTrans());
    // The rows vanish with the rollback, so they were written on the given connection and the call
    // did not commit them itself.
    EXPECT_TRUE(totais().isEmpty());

    // A closed connection given: connPrincipal, also in the caller's variable.
    auto fechada = std::make_shared<Connection>();
    // A default Connection has not been opened, which is how the call tells it from the usable one
    // above.
    impostos.Calcula_Impostos_MovTerceiro("C", "C1", "FT", "1", "2026", {}, {}, {}, &fechada);
    EXPECT_EQ(fechada, Orbo::connPrincipal());
    EXPECT_EQ(totais().size(), 1);
    // The variable now holds the main connection. Blank product and identifier read the whole
    // document, and its single row bears VAT, hence 2.
    EXPECT_EQ(impostos.Get_Imposto_ImpostosMovProduto("", "", "C", "C1", "FT", "1", "2026", true, {}, {}, &fechada),
              Money(2));

    // A closed main connection is an error, not a 0.
    Orbo::connPrincipal()->close();
    // No connection is passed, so the call depends on the main one, just closed. Returning quietly
    // here would look the same as a document without taxes.
    EXPECT_ANY_THROW(impostos.Calcula_Impostos_MovTerceiro("C", "C1", "FT", "1", "2026"));
    EXPECT_ANY_THROW(impostos.Get_IVA_ImpostosMovProduto("P1", "1", "C", "C1", "FT", "1", "2026"));
}

// Line rows of the supplier's stock entry ZE 5/2026 of F1 and of the
// client's document FT 1/2026 of C1.
class ImpostosLeitoresTest : public ImpostosDocumentoTest
{
protected:
    void SetUp() override
    {
        // Runs the base's SetUp with its entities and movement types, which the cost reader needs
        // to recognise ZE as a stock entry.
        ImpostosDocumentoTest::SetUp();
        if (!pronto())
            return;
        const Linha f{.tipo = "ZE", .numero = "5", .cliFor = "F", .terceiro = "F1"};
        // Puts the supplier document's key on a row whose other fields are named in place. The row
        // is taken by value, so the changed copy is returned.
        auto fl = [&f](Linha l) {
            l.tipo = f.tipo;
            l.numero = f.numero;
            l.cliFor = f.cliFor;
            l.terceiro = f.terceiro;
            return l;
        };
        // The supplier's rows are P1 with 1.5 under table N and 2 without a table, P2 with 4 under
        // N and 0.25 under a blank table, and P3 with 1 under R. The 4 alone has Processa "N", so
        // it tells apart the readers that apply that condition. The client has 3 with VAT and 7
        // without.
        for (const Linha &l : {
                 fl({.codigo = "A", .tabIva = "N", .taxa = 23, .imposto = m("1.5"), .valorIva = m("0.345"),
                     .actUpc = "S"}),
                 fl({.codigo = "B", .imposto = 2}),
                 fl({.produto = "P2", .identifica = "2", .codigo = "A", .tabIva = "N", .taxa = 23, .imposto = 4,
                     .valorIva = m("0.92"), .processa = "N", .actUpc = "S"}),
                 fl({.produto = "P2", .identifica = "2", .codigo = "C", .tabIva = " ", .imposto = m("0.25")}),
                 fl({.produto = "P3", .identifica = "", .codigo = "A", .tabIva = "R", .taxa = 6, .imposto = 1,
                     .valorIva = m("0.06")}),
                 Linha{.codigo = "A", .tabIva = "N", .taxa = 23, .imposto = 3, .valorIva = m("0.69"), .processa = "N"},
                 Linha{.codigo = "B", .imposto = 7},
             })
            linha(l);
    }
};

TEST_P(ImpostosLeitoresTest, LineTaxesByDocumentLineAndVat)
{
    const struct
    {
        const char *name;
        QString produto, identifica, cliFor, terceiro, tipo, numero;
        // Chooses which rows are summed, not whether VAT is added: true takes the rows with a VAT
        // table, false those with a blank one. For supplier F these are 1.5 + 1 = 2.5 and 2 + 0.25
        // = 2.25; for "f" the 4 joins the first sum and makes 6.5.
        bool comIva;
        Money esperado;
        // SQL text put after the reader's own conditions, so it starts with " and"; its question
        // marks are filled from valores. The case with quotes finds nothing because the whole text
        // is compared with Produto as one value.
        QString extra = {};
        QVariantList valores = {};
    } cases[] = {
        // A supplier counts Processa "S" only; "f" applies no such condition.
        {"supplierWithVat", "", "", "F", "F1", "ZE", "5", true, m("2.5")},
        {"supplierWithoutVat", "", "", "F", "F1", "ZE", "5", false, m("2.25")},
        {"lowerCaseSupplierCountsAll", "", "", "f", "F1", "ZE", "5", true, m("6.5")},
        {"clientCountsAll", "", "", "C", "C1", "FT", "1", true, Money(3)},
        {"clientWithoutVat", "", "", "C", "C1", "FT", "1", false, Money(7)},
        {"oneProduct", "P2", "", "f", "F1", "ZE", "5", true, Money(4)},
        {"oneLine", "P1", "1", "F", "F1", "ZE", "5", true, m("1.5")},
        {"blankIdentificaIsNoCondition", "  ", "  ", "F", "F1", "ZE", "5", false, m("2.25")},
        {"otherEntity", "", "", "F", "F2", "ZE", "5", true, Money()},
        {"extraConditionBound", "", "", "F", "F1", "ZE", "5", true, m("1.5"), " and TabIVA = ?", {"N"}},
        {"extraConditionQuote", "", "", "F", "F1", "ZE", "5", true, Money(), " and Produto = ?", {"P1' OR '1'='1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(impostos.Get_Imposto_ImpostosMovProduto(c.produto, c.identifica, c.cliFor, c.terceiro, c.tipo,
                                                          c.numero, "2026", c.comIva, c.extra, c.valores),
                  c.esperado);
    }
}

TEST_P(ImpostosLeitoresTest, TaxesAsCostOfASuppliersStockEntry)
{
    // The whole document gives 1.5 + 4 = 5.5. The 4 counts here despite its Processa "N", and the
    // 2, 0.25 and 1 are left out because their Act_UPC is "N".
    const struct
    {
        const char *name;
        QString produto, identifica, cliFor, tipo;
        Money esperado;
    } cases[] = {
        // Act_UPC "S", whatever Processa and TabIVA.
        {"wholeDocument", "", "", "F", "ZE", m("5.5")},
        {"oneProduct", "P2", "", "F", "ZE", Money(4)},
        {"oneLine", "P1", "1", "F", "ZE", m("1.5")},
        {"notAStockEntry", "", "", "F", "ZS", Money()},
        {"aReturn", "", "", "F", "ZM", Money()},
        {"unknownType", "", "", "F", "ZZ", Money()},
        {"client", "", "", "C", "ZE", Money()},
        {"lowerCaseSupplier", "", "", "f", "ZE", Money()},
    };
    // The supplier's rows stand under ZE; the same rows are read under ZS,
    // ZM and ZZ by copying them there.
    for (const char *tipo : {"ZS", "ZM", "ZZ"})
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO ImpostosMovProduto (Tipo, Numero, Ano, CliFor, Terceiro, Produto, Identifica, "
                           "CodigoImposto, Imposto, Act_UPC) SELECT ?, Numero, Ano, CliFor, Terceiro, Produto, "
                           "Identifica, CodigoImposto, Imposto, Act_UPC FROM ImpostosMovProduto WHERE Tipo = 'ZE'"),
            {QString::fromLatin1(tipo)}));
    // The same rows now stand under ZS, ZM and ZZ too, so a zero for these types comes from the
    // type and not from an empty document. The kind is compared exactly: "f" gives 0 here, whereas
    // the line reader accepts it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(impostos.Get_Imposto_ImpostosMovProduto_Como_Despesa(c.produto, c.identifica, c.cliFor, "F1",
                                                                        c.tipo, "5", "2026"),
                  c.esperado);
    }
}

TEST_P(ImpostosLeitoresTest, VatOnTheTaxesOfOneLine)
{
    // The amounts are sums of ValorIVA, not of the tax. Unlike in the line tax reader, a blank
    // product or identifier is compared as a value: P3 is found by its blank identifier, while P1
    // with a blank one gives 0.
    const struct
    {
        const char *name;
        QString produto, identifica, cliFor;
        Money esperado;
    } cases[] = {
        {"supplierLine", "P1", "1", "F", m("0.345")},
        {"processaNLeftOut", "P2", "2", "F", Money()},
        {"lowerCaseCountsAll", "P2", "2", "f", m("0.92")},
        // A blank identifier matches blank identifiers only.
        {"blankIdentifica", "P3", "", "F", m("0.06")},
        {"blankIdentificaOtherLine", "P1", "", "F", Money()},
        {"blankProduct", "", "1", "F", Money()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(impostos.Get_IVA_ImpostosMovProduto(c.produto, c.identifica, c.cliFor, "F1", "ZE", "5", "2026"),
                  c.esperado);
    }
}

// Two codes of FT 1/2026 of C1: A with brackets N and R, B with R and N.
class ImpostosLeitoresDocumentoTest : public ImpostosDocumentoTest
{
protected:
    void SetUp() override
    {
        ImpostosDocumentoTest::SetUp();
        if (!pronto())
            return;
        // The codes meet the tables in opposite order, so N is bracket 1 of A and bracket 2 of B.
        // A reader that looked at one fixed bracket would miss half of each table. The 4 without a
        // table belongs to the total of A but to no bracket.
        for (const Linha &l : {
                 Linha{.codigo = "A", .tabIva = "N", .taxa = 23, .imposto = 1, .valorIva = m("0.23")},
                 Linha{.codigo = "A", .tabIva = "R", .taxa = 6, .imposto = 2, .valorIva = m("0.12")},
                 Linha{.codigo = "A", .imposto = 4},
                 Linha{.codigo = "B", .tabIva = "R", .taxa = 6, .imposto = 10, .valorIva = m("0.6")},
                 Linha{.codigo = "B", .tabIva = "N", .taxa = 23, .imposto = 20, .valorIva = m("4.6")},
             })
            linha(l);
        // Must follow the inserts: the document readers use the totals table, and later line rows
        // do not change totals already written.
        impostos.Calcula_Impostos_MovTerceiro("C", "C1", "FT", "1", "2026");
    }
};

TEST_P(ImpostosLeitoresDocumentoTest, DocumentTotalsOrOneVatTableInWhicheverBracket)
{
    const struct
    {
        const char *name;
        QString tabIva;
        // 0 with a blank table asks for the whole document, 1 + 2 + 4 + 10 + 20 = 37. Any other
        // number with a blank table gives 0. With a table named the number has no effect: N gives
        // 1 + 20 = 21 whether 2 or 0 is passed.
        short coluna;
        Money imposto; // Get_Imposto_ImpostosMovTerceiro
        Money iva;     // Get_IVA_ImpostosMovTerceiro
        QString terceiro = QStringLiteral("C1");
    } cases[] = {
        {"wholeDocument", "", 0, Money(37), m("5.55")},
        {"blankTableColumnTwo", "", 2, Money(), Money()},
        {"blankTableColumnFour", " ", 4, Money(), Money()},
        {"blankTableNegativeColumn", "", -1, Money(), Money()},
        // The column only tells the whole document from one table.
        {"tableNColumnTwo", "N", 2, Money(21), m("4.83")},
        {"tableNColumnZero", "N", 0, Money(21), m("4.83")},
        {"tableRColumnOne", "R", 1, Money(12), m("0.72")},
        {"tableNotUsed", "X", 3, Money(), Money()},
        {"otherEntity", "", 0, Money(), Money(), "C2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(impostos.Get_Imposto_ImpostosMovTerceiro("C", c.terceiro, "FT", "1", "2026", c.tabIva, c.coluna),
                  c.imposto);
        EXPECT_EQ(impostos.Get_IVA_ImpostosMovTerceiro("C", c.terceiro, "FT", "1", "2026", c.tabIva, c.coluna), c.iva);
    }
    // The caller's condition applies to each query, its values bound.
    EXPECT_EQ(impostos.Get_Imposto_ImpostosMovTerceiro("C", "C1", "FT", "1", "2026", "", 0, " and CodigoImposto = ?",
                                                       {"B"}),
              Money(30));
    // The condition limits the query for a single table as well: of the 21 under N only the 1 of
    // code A is left.
    EXPECT_EQ(impostos.Get_Imposto_ImpostosMovTerceiro("C", "C1", "FT", "1", "2026", "N", 2, " and CodigoImposto = ?",
                                                       {"A"}),
              Money(1));
}

TEST_P(ImpostosLeitoresDocumentoTest, DocumentReadersOpenAndCloseAConnectionOfTheirOwn)
{
    // Given open: used and left open.
    std::shared_ptr<Connection> aberta = Orbo::connPrincipal();
    EXPECT_EQ(impostos.Get_IVA_ImpostosMovTerceiro("C", "C1", "FT", "1", "2026", "", 0, &aberta), m("5.55"));
    EXPECT_EQ(aberta, Orbo::connPrincipal());
    EXPECT_TRUE(aberta->isOpen());

    // Given closed: a connection of their own, closed after; the caller's
    // variable is left empty. The main connection is not needed.
    Orbo::connPrincipal()->close();
    // Unlike the calculation, which falls back on the main connection, a document reader given a
    // closed connection opens its own. This can only be seen with the main connection closed, as
    // done above.
    auto fechada = std::make_shared<Connection>();
    EXPECT_EQ(impostos.Get_Imposto_ImpostosMovTerceiro("C", "C1", "FT", "1", "2026", "R", 1, {}, {}, &fechada),
              Money(12));
    EXPECT_EQ(fechada, nullptr);
    // Without a connection argument the reader also opens its own, so the result is complete
    // although the main connection is still closed.
    EXPECT_EQ(impostos.Get_IVA_ImpostosMovTerceiro("C", "C1", "FT", "1", "2026", "", 0), m("5.55"));

    // When their own connection does not open: the error box, and 0.
    ReportRecorder box;
    // A company code whose connection does not open. It is set after the successful reads, since
    // the readers' own connections depend on it.
    Session::instance().strCodigoEmpresa = QStringLiteral("ZZ99");
    EXPECT_EQ(impostos.Get_Imposto_ImpostosMovTerceiro("C", "C1", "FT", "1", "2026", "", 0), Money());
    // ASSERT, because the lines below index the first report and would read past the end of an
    // empty list.
    ASSERT_EQ(box.reports().size(), 1);
    EXPECT_EQ(box.reports()[0].caption, QStringLiteral("Ligação à Base de Dados (") + server() + u')');
    EXPECT_EQ(box.reports()[0].option, QStringLiteral("Abrir Ligação"));
    // Nothing to read: no connection is opened, no message.
    EXPECT_EQ(impostos.Get_IVA_ImpostosMovTerceiro("C", "C1", "FT", "1", "2026", "", 3), Money());
    // Still the one report from before: a blank table with column 3 is answered with 0 before a
    // connection is tried, which would have failed and reported again.
    EXPECT_EQ(box.reports().size(), 1);
}

TEST_P(ImpostosLeitoresDocumentoTest, HostileTextsAreValuesLikeAnyOther)
{
    // Rows of a guide, used as the source in the second loop, where the document's key is the
    // hostile text and could have no rows of its own. Written before the counts are taken, so it
    // is part of them.
    linha({.tipo = "GT", .numero = "9", .codigo = "H", .imposto = 3});
    const QStringList antes = contagens();
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        const QString &t = h.text;
        EXPECT_EQ(impostos.Get_Imposto_ImpostosMovProduto(t, t, t, t, t, t, t, true, " and Identifica <> ?", {t}),
                  Money());
        // The kind stays "F", because any other kind gives 0 whatever the remaining texts are.
        EXPECT_EQ(impostos.Get_Imposto_ImpostosMovProduto_Como_Despesa(t, t, "F", t, t, t, t), Money());
        EXPECT_EQ(impostos.Get_IVA_ImpostosMovProduto(t, t, t, t, t, t, t), Money());
        EXPECT_EQ(impostos.Get_Imposto_ImpostosMovTerceiro("C", t, t, t, t, t, 0), Money());
        EXPECT_EQ(impostos.Get_IVA_ImpostosMovTerceiro("C", t, t, t, t, t, 0), Money());
        EXPECT_EQ(impostos.Get_IVA_ImpostosMovTerceiro(t, "C1", "FT", "1", "2026", t, 1), Money());
        // A document without tax rows gets nothing.
        impostos.Calcula_Impostos_MovTerceiro("C", t, t, t, t);
        // Checked for each text, so that a change in the row counts is reported under the name of
        // the text that caused it.
        EXPECT_EQ(contagens(), antes);
    }
    // With the guide's rows: a code that fits its column is written as the
    // value it is and read back; a longer one raises before anything is
    // written.
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        const QString &t = h.text;
        // 10 is the length that still fits the key columns. The two calls try a longer text as
        // entity and as document number, each with the other values valid, so the text is the only
        // reason for the error.
        if (t.size() > 10) {
            // Taken anew for each long text, as the shorter ones before it have already added
            // totals.
            const QStringList antesDaLonga = contagens();
            EXPECT_THROW(impostos.Calcula_Impostos_MovTerceiro("C", t, "FT", "1", "2026", "GT", "9", "2026"),
                         ImpostosErro);
            EXPECT_THROW(impostos.Calcula_Impostos_MovTerceiro("C", "C1", "FT", t, "2026", "GT", "9", "2026"),
                         ImpostosErro);
            EXPECT_EQ(contagens(), antesDaLonga);
            continue;
        }
        impostos.Calcula_Impostos_MovTerceiro("C", t, "FT", "1", "2026", "GT", "9", "2026");
        // The 3 of the guide's row comes back only if the text was stored unchanged and is matched
        // as the same value when read.
        EXPECT_EQ(impostos.Get_Imposto_ImpostosMovTerceiro("C", t, "FT", "1", "2026", "", 0), Money(3));
    }
    // The client table still exists and holds just C1, so none of the texts was run as a statement
    // against it.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Clientes"), QStringList{"1"});
}

// A TEST_P suite runs only if it is instantiated under its own fixture name. Derived fixtures do
// not take this over from their base, so a new one needs its own line here.
WK_DB_ENGINES(ImpostosDocumentoTest);
WK_DB_ENGINES(ImpostosLeitoresTest);
WK_DB_ENGINES(ImpostosLeitoresDocumentoTest);

} // namespace
} // namespace wk
