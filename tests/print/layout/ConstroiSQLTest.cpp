// The layout's queries on both engines: the select list of the field items,
// the main table and joins, the condition's tests bound and its order; the
// grouped form; the lines-B query on the layout's second table.
#include "DocumentoLayoutTestEnv.h"
#include "PrintDoc_2004Acesso.h"
#include "data/DatabaseError.h"
#include "platform/Money.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "print/layout/Impressoes.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Writes small layouts into PDocumentos and PCampos, builds their queries through a PrintDoc_2004
// and checks the SQL text, the bound values and, in many tests, the rows the engine returns. A
// test first writes the layout and its items, then calls prepara to set the document's state, then
// ConstroiSQL for the main query or ConstroiSQL_LinhasB for the second table. The values are read
// after the build, from parametros() or parametrosB(), and go with that build's text to linhas or
// to a Recordset. The builders read the layout from the database, so a test can change its rows
// between two builds. Further tests give names and expressions that must be refused with a
// DatabaseError.
class ConstroiSQLTest : public DocumentoLayoutTestEnv
{
protected:
    // The document's state as Imprime leaves it before building the queries.
    void prepara(PrintDoc_2004Acesso &a, const QString &config, const QString &mainTable,
                 const CondicaoImpressao &condicao, const QString &mainTable2 = {})
    {
        // CondicaoSQL is run here for its text alone, because CamposCondicaoSQL derives the column
        // lists from that text. The values it collects are dropped: the tests look at the ones the
        // builder itself binds. With the tests Cliente and Numero on NavlorMovItem, the first list
        // becomes "NavlorMovItem.Cliente,NavlorMovItem.Numero".
        a.strConfig() = config;
        a.strMainTable() = mainTable;
        a.condicao() = condicao;
        QVariantList valores;
        const QString texto = Impressoes::CondicaoSQL(mainTable, condicao, valores);
        a.strCamposCondicao() = Impressoes::CamposCondicaoSQL(mainTable, texto);
        // The second list comes from the same text, which names the main table, but carries the
        // second table's name: a test on MovCliente's Numero gives "MovLinhas.Numero".
        a.strCamposCondicao2() = Impressoes::CamposCondicaoSQL(mainTable2, texto);
    }
    // The rows of a built query, each as its columns joined by "|".
    QStringList linhas(const QString &sql, const QVariantList &params)
    {
        QStringList out;
        Recordset rs;
        // The ASSERT macros return without a value, so they cannot be used in a method that
        // returns a list. A failed open is therefore only recorded, and the isOpen() test in the
        // loop keeps it off a recordset that is not open; the caller then compares against an
        // empty list.
        EXPECT_TRUE(rs.open(*Orbo::connPrincipal(), sql, params, Recordset::Cursor::Static))
            << rs.lastError().description().toStdString() << "\n" << sql.toStdString();
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext()) {
            QStringList valores;
            for (int i = 0; i < rs.fieldCount(); ++i)
                valores << rs.value(i).toString();
            out << valores.join(u'|');
        }
        return out;
    }
    void navlorMov(const QString &numero, const QString &data, const QString &cliente = QStringLiteral("C1"))
    {
        // Ship, type and year are fixed, so rows differ just by client, number and date, and tests
        // on 'DA' or '2024' match whatever this inserts. A failed ASSERT leaves this helper but
        // not the test that called it, which goes on with the row missing.
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data) VALUES (?, 'N1', 'DA', ?, '2024', ?)"),
            {cliente, numero, data}));
    }
    static CondicaoImpressao condicao(QList<CondicaoImpressao::Campo> campos, QStringList ordem = {})
    {
        // Columns are named without their table, both in the tests and in the order. The builder
        // adds the table: "NumRegisto" is expected as "NavlorMov.NumRegisto" in the main query.
        CondicaoImpressao c;
        c.campos = std::move(campos);
        c.ordem = std::move(ordem);
        return c;
    }
};

TEST_P(ConstroiSQLTest, APlainLayoutSelectsItsFieldsFromTheMainTableByTheBoundTests)
{
    layout({.codigo = "05", .mainTable = "NavlorMov"});
    // The item further to the right (x 50) is written first and has the higher ID, while both
    // share the default y of 10. The expected list starts with ID12, at x 10, so the columns
    // cannot simply follow the order of insertion.
    item("05", {.id = 13, .posdoc = 0, .fieldid = "NavlorMov.Data", .x = 50});
    item("05", {.id = 12, .posdoc = 0, .fieldid = "NavlorMov.Numero"});
    // Two rows share the number, and the one with the later date is inserted first. Ordering by
    // NumRegisto must give 2024-03-02 before 2024-03-01, which an order by date would turn round.
    // The row of number 00000006 must not appear.
    navlorMov("00000005", "2024-03-02");
    navlorMov("00000006", "2024-03-03");
    navlorMov("00000005", "2024-03-01");

    PrintDoc_2004 doc;
    PrintDoc_2004Acesso a(doc);
    prepara(a, "05", "NavlorMov", condicao({{"Numero", "00000005"}}, {"NumRegisto"}));
    const QString sql = a.ConstroiSQL();
    EXPECT_EQ(sql.toStdString(), std::string("SELECT NavlorMov.Numero AS ID12 ,NavlorMov.Data AS ID13  FROM NavlorMov "
                                  " WHERE NavlorMov.Numero = ? ORDER BY NavlorMov.NumRegisto"));
    EXPECT_EQ(a.parametros(), QVariantList{QStringLiteral("00000005")});
    EXPECT_EQ(linhas(sql, a.parametros()), (QStringList{"00000005|2024-03-02", "00000005|2024-03-01"}));
    EXPECT_EQ(a.ConstroiSQL_LinhasB(), QString()) << "no lines-B item";
}

TEST_P(ConstroiSQLTest, OnlyTheSectionsEnabledFieldItemsWithAnExpressionBecomeColumns)
{
    layout({.codigo = "06", .mainTable = "NavlorMov", .ligacoes = "INNER JOIN NavlorNavios ON NavlorNavios.Codigo = NavlorMov.Navio"});
    // The columns are expected by posdoc, then y, then x. IDs 8 and 2 are both in posdoc 0 at y
    // 20, and x 5 puts 8 before 2, which has the default 10. ID 4 has y 1 but comes after them
    // because its posdoc is 1, and ID 1 in posdoc 2 closes the list.
    item("06", {.id = 1, .posdoc = 2, .fieldid = "NavlorMov.Valor", .y = 5});
    // A Null in enabled counts as enabled: this item is expected in the list as ID2, whereas the
    // explicit 0 of the next item removes it.
    item("06", {.id = 2, .posdoc = 0, .fieldid = "NavlorMov.Cliente", .enabled = QVariant(), .y = 20});
    item("06", {.id = 3, .posdoc = 0, .fieldid = "NavlorMov.Navio", .enabled = 0});
    item("06", {.id = 4, .posdoc = 1, .fieldid = "NavlorNavios.Nome", .y = 1});
    item("06", {.id = 5, .posdoc = 0, .fieldid = "Texto fixo", .tipo = 0});
    item("06", {.id = 6, .posdoc = 0, .fieldid = "", .y = 30});
    // Posdoc 3 belongs to the lines-B query, so this item must stay out of the main select even
    // though its column is one of the main table's.
    item("06", {.id = 7, .posdoc = 3, .fieldid = "NavlorMov.Tipo"});
    item("06", {.id = 8, .posdoc = 0, .fieldid = "NavlorMov.Numero", .y = 20, .x = 5});

    PrintDoc_2004 doc;
    PrintDoc_2004Acesso a(doc);
    // Two tests are joined by AND in the order given, and their values follow the same order. The
    // condition has no order here, so the expected text ends without an ORDER BY.
    prepara(a, "06", "NavlorMov", condicao({{"Tipo", "DA"}, {"Ano", "2024"}}));
    EXPECT_EQ(a.ConstroiSQL().toStdString(),
              std::string("SELECT NavlorMov.Numero AS ID8 ,NavlorMov.Cliente AS ID2 ,NavlorNavios.Nome AS ID4 "
                             ",NavlorMov.Valor AS ID1  FROM NavlorMov INNER JOIN NavlorNavios ON NavlorNavios.Codigo "
                             "= NavlorMov.Navio WHERE NavlorMov.Tipo = ? AND NavlorMov.Ano = ?"));
    EXPECT_EQ(a.parametros(), (QVariantList{QStringLiteral("DA"), QStringLiteral("2024")}));

    // Disabled or non-field items only: no query.
    layout({.codigo = "07", .mainTable = "NavlorMov"});
    item("07", {.id = 20, .posdoc = 0, .fieldid = "NavlorMov.Numero", .enabled = 0});
    item("07", {.id = 21, .posdoc = 1, .fieldid = "Texto", .tipo = 0});
    prepara(a, "07", "NavlorMov", condicao({{"Tipo", "DA"}}));
    EXPECT_EQ(a.ConstroiSQL(), QString());
    // The same document held DA and 2024 from the build above. A build that gives no text has to
    // clear them too, or old values would stand beside an empty query.
    EXPECT_TRUE(a.parametros().isEmpty());
    prepara(a, "99", "NavlorMov", condicao({{"Tipo", "DA"}}));
    EXPECT_EQ(a.ConstroiSQL(), QString()) << "a layout that does not exist";
}

TEST_P(ConstroiSQLTest, WithoutTestsNothingIsBuilt)
{
    layout({.codigo = "05", .mainTable = "NavlorMov", .mainTable2 = "NavlorMovItem"});
    item("05", {.id = 12, .posdoc = 0, .fieldid = "NavlorMov.Numero"});
    item("05", {.id = 13, .posdoc = 3, .fieldid = "NavlorMovItem.Codigo"});
    PrintDoc_2004 doc;
    PrintDoc_2004Acesso a(doc);
    // Both sections have a field and the condition has an order, so what is lacking is a test. The
    // empty text matters because a query without WHERE would select the whole table.
    prepara(a, "05", "NavlorMov", condicao({}, {"NumRegisto"}));
    EXPECT_EQ(a.ConstroiSQL(), QString());
    EXPECT_EQ(a.ConstroiSQL_LinhasB(), QString());
}

TEST_P(ConstroiSQLTest, AGroupedLayoutStartsBothListsWithTheConditionsColumnsAndTestsThemInHaving)
{
    layout({.codigo = "08", .mainTable = "NavlorMovItem", .agrupado = 1});
    // Agrupa 1 marks an item that is selected but left out of the GROUP BY, as an aggregate must
    // be. The item with agrupa 0 is both selected and grouped by, so NavlorMovItem.Codigo appears
    // in the two lists while COUNT(*) appears in one.
    item("08", {.id = 5, .posdoc = 1, .fieldid = "COUNT(*)", .agrupa = 1});
    item("08", {.id = 6, .posdoc = 1, .fieldid = "NavlorMovItem.Codigo", .agrupa = 0, .x = 20});
    for (const char *codigo : {"001", "002", "001"})
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Cliente, Numero, Tipo, Ano)"
                                                     " VALUES (?, 'C1', '00000005', 'DA', '2024')"),
                                      {QString::fromLatin1(codigo)}));
    // This row differs from two of the others by client alone. If the client were neither grouped
    // nor tested, the count for code 001 would be 3 instead of the expected 2.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Cliente, Numero, Tipo, Ano)"
                                                 " VALUES ('001', 'C2', '00000005', 'DA', '2024')")));

    PrintDoc_2004 doc;
    PrintDoc_2004Acesso a(doc);
    prepara(a, "08", "NavlorMovItem", condicao({{"Cliente", "C1"}, {"Numero", "00000005"}}, {"Codigo"}));
    EXPECT_EQ(a.strCamposCondicao(), QStringLiteral("NavlorMovItem.Cliente,NavlorMovItem.Numero"));
    const QString sql = a.ConstroiSQL();
    // The tests stand in HAVING, which can name a plain column only if it is grouped by. That is
    // why the condition's columns lead the GROUP BY list as well as the select list. In the select
    // list they carry no alias, unlike the items, so code that reads columns by position finds the
    // first item after them.
    EXPECT_EQ(sql.toStdString(), std::string("SELECT DISTINCT NavlorMovItem.Cliente,NavlorMovItem.Numero,COUNT(*) AS ID5 "
                                  ",NavlorMovItem.Codigo AS ID6  FROM NavlorMovItem   group by "
                                  "NavlorMovItem.Cliente,NavlorMovItem.Numero,NavlorMovItem.Codigo  HAVING "
                                  "NavlorMovItem.Cliente = ? AND NavlorMovItem.Numero = ? ORDER BY "
                                  "NavlorMovItem.Codigo"));
    EXPECT_EQ(linhas(sql, a.parametros()), (QStringList{"C1|00000005|2|001", "C1|00000005|1|002"}));
}

TEST_P(ConstroiSQLTest, LinesBTestTheSameColumnsOfTheSecondTableAndEndWithItsOrder)
{
    // The second table is created by the test through the engine's own dialect. MovCliente is
    // merely named as the main table: both queries run below read from MovLinhas alone.
    TableSpec movLinhas{"MovLinhas",
                        {column("NumRegisto", ColumnType::Identity), column("Numero", ColumnType::Text, 8),
                         column("Linha", ColumnType::Integer), column("Descricao", ColumnType::Text, 60)},
                        {}};
    for (const QString &statement : company().dialect().createTable(movLinhas))
        ASSERT_TRUE(company().execute(statement)) << company().lastError().description().toStdString();
    for (const auto &[numero, linha, descricao] :
         {std::tuple{"12", 2, "segunda"}, std::tuple{"12", 1, "primeira"}, std::tuple{"13", 1, "outra"}})
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO MovLinhas (Numero, Linha, Descricao) VALUES (?, ?, ?)"),
                                      {QString::fromLatin1(numero), linha, QString::fromLatin1(descricao)}));
    layout({.codigo = "09", .mainTable = "MovCliente", .mainTable2 = "MovLinhas",
            .ordem2 = " ORDER BY MovLinhas.Linha"});
    item("09", {.id = 40, .posdoc = 3, .fieldid = "MovLinhas.Descricao"});
    item("09", {.id = 41, .posdoc = 0, .fieldid = "MovCliente.Numero"});

    PrintDoc_2004 doc;
    PrintDoc_2004Acesso a(doc);
    // The condition's order, NumRegisto, is given but is not expected in the lines-B query, whose
    // order is the layout's Ordem2. The test on Numero does carry over, under the name of the
    // second table.
    prepara(a, "09", "MovCliente", condicao({{"Numero", "12"}}, {"NumRegisto"}), "MovLinhas");
    EXPECT_EQ(a.strCamposCondicao2(), QStringLiteral("MovLinhas.Numero"));
    const QString sql = a.ConstroiSQL_LinhasB();
    EXPECT_EQ(sql.toStdString(), std::string("SELECT MovLinhas.Descricao AS ID40  FROM MovLinhas  WHERE MovLinhas.Numero = ? "
                                  "ORDER BY MovLinhas.Linha"));
    EXPECT_EQ(a.parametrosB(), QVariantList{QStringLiteral("12")});
    EXPECT_EQ(linhas(sql, a.parametrosB()), (QStringList{"primeira", "segunda"}));

    // Grouped lines B: the columns with the second table's name first.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE PDocumentos SET agrupado2 = 1, Ordem2 = '' WHERE Codigo = '09'")));
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE PCampos SET fieldid = 'COUNT(*)', agrupa = 1 WHERE ID = 40")));
    // The layout and its item were changed in the database without another call to prepara, and
    // the new text must show the change, so the builder reads both tables again at each build. The
    // empty Ordem2 leaves the query without an ORDER BY. Number 12 has two lines, hence the single
    // row "12|2".
    const QString agrupado = a.ConstroiSQL_LinhasB();
    EXPECT_EQ(agrupado.toStdString(), std::string("SELECT DISTINCT MovLinhas.Numero,COUNT(*) AS ID40  FROM MovLinhas   group by "
                                       "MovLinhas.Numero HAVING MovLinhas.Numero = ?"));
    EXPECT_EQ(linhas(agrupado, a.parametrosB()), QStringList{"12|2"});
}

TEST_P(ConstroiSQLTest, ARefusedNameInTheTestsOrOrderBuildsNothing)
{
    layout({.codigo = "05", .mainTable = "NavlorMov", .mainTable2 = "NavlorMovItem"});
    item("05", {.id = 12, .posdoc = 0, .fieldid = "NavlorMov.Numero"});
    item("05", {.id = 13, .posdoc = 3, .fieldid = "NavlorMovItem.Codigo"});
    PrintDoc_2004 doc;
    PrintDoc_2004Acesso a(doc);
    prepara(a, "05", "NavlorMov", condicao({{"Numero", "1"}}));
    // The name is added after prepara because prepara itself runs CondicaoSQL on the condition it
    // receives. This way the refusal is seen where it is expected, in the two builders, and both
    // must throw since both use the tests.
    a.condicao().campos.append({QStringLiteral("Numero='1' OR 1=1 --"), QStringLiteral("x")});
    EXPECT_THROW(a.ConstroiSQL(), DatabaseError);
    EXPECT_THROW(a.ConstroiSQL_LinhasB(), DatabaseError);
    // In the condition's order an entry is a column name and nothing more, so even a direction is
    // refused. The layout's Ordem2 is read by other rules and accepts ASC and DESC. Only
    // ConstroiSQL is tried, since the lines-B query does not use this order.
    a.condicao() = condicao({{"Numero", "1"}}, {"NumRegisto DESC"});
    EXPECT_THROW(a.ConstroiSQL(), DatabaseError);
}

// The joins' values are bound, before the tests' values; their order and
// the lines-B order read as written.
TEST_P(ConstroiSQLTest, TheJoinsValuesAreBoundAndTheirRowsSelected)
{
    for (const auto &[codigo, descricao] : {std::pair{"N1", "O'Neil; DROP TABLE Clientes --"}, std::pair{"N2", "Outro"}})
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES (?, ?)"),
                                      {QString::fromLatin1(codigo), QString::fromUtf8(descricao)}));
    navlorMov("00000005", "2024-03-02");
    navlorMov("00000006", "2024-03-03");
    // The joins' text is taken apart and written again: the double space in "LEFT  OUTER" becomes
    // one and the parentheses get spaces round them. The doubled quote in 'O''Neil...' stands for
    // one quote in the bound value, and 2024 is bound as a qlonglong rather than as text.
    layout({.codigo = "05",
            .mainTable = "NavlorMov",
            .ligacoes = QStringLiteral("LEFT  OUTER JOIN NavlorNavios ON (NavlorNavios.Codigo=NavlorMov.Navio"
                                       " AND NavlorNavios.Descricao = 'O''Neil; DROP TABLE Clientes --')"
                                       " AND NavlorMov.Ano >= 2024")});
    item("05", {.id = 12, .posdoc = 0, .fieldid = "NavlorMov.Numero"});
    item("05", {.id = 13, .posdoc = 0, .fieldid = "NavlorNavios.Descricao", .x = 50});

    PrintDoc_2004 doc;
    PrintDoc_2004Acesso a(doc);
    prepara(a, "05", "NavlorMov", condicao({{"Numero", "00000005"}}, {"NumRegisto"}));
    const QString sql = a.ConstroiSQL();
    EXPECT_EQ(sql.toStdString(),
              std::string("SELECT NavlorMov.Numero AS ID12 ,NavlorNavios.Descricao AS ID13  FROM NavlorMov LEFT OUTER "
                          "JOIN NavlorNavios ON ( NavlorNavios.Codigo = NavlorMov.Navio AND NavlorNavios.Descricao = ? "
                          ") AND NavlorMov.Ano >= ? WHERE NavlorMov.Numero = ? ORDER BY NavlorMov.NumRegisto"));
    // Placeholders are matched by position, so the list must follow the text from left to right:
    // the two values of the join, then the one of the WHERE. Were the test's value placed first,
    // the engine would compare the ship's description with 00000005.
    EXPECT_EQ(a.parametros(), (QVariantList{QStringLiteral("O'Neil; DROP TABLE Clientes --"), qlonglong(2024),
                                            QStringLiteral("00000005")}));
    EXPECT_EQ(linhas(sql, a.parametros()), QStringList{"00000005|O'Neil; DROP TABLE Clientes --"});

    TableSpec movLinhas{"MovLinhas",
                        {column("NumRegisto", ColumnType::Identity), column("Numero", ColumnType::Text, 8),
                         column("Linha", ColumnType::Integer), column("Descricao", ColumnType::Text, 60)},
                        {}};
    for (const QString &statement : company().dialect().createTable(movLinhas))
        ASSERT_TRUE(company().execute(statement)) << company().lastError().description().toStdString();
    for (const auto &[linha, descricao] : {std::pair{1, "b"}, std::pair{2, "a"}, std::pair{3, "a"}})
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO MovLinhas (Numero, Linha, Descricao) VALUES ('12', ?, ?)"),
                                      {linha, QString::fromLatin1(descricao)}));
    layout({.codigo = "09", .mainTable = "MovCliente", .mainTable2 = "MovLinhas",
            .ordem2 = " order by MovLinhas.Descricao ASC,Linha desc"});
    item("09", {.id = 40, .posdoc = 3, .fieldid = "MovLinhas.Linha"});
    item("09", {.id = 41, .posdoc = 0, .fieldid = "MovCliente.Numero"});
    prepara(a, "09", "MovCliente", condicao({{"Numero", "12"}}), "MovLinhas");
    const QString linhasB = a.ConstroiSQL_LinhasB();
    // Keywords keep the case the layout gave them, and the comma gets a space on both sides.
    // "Linha" without its table is accepted in an order, while in a join a column without its
    // table is refused.
    EXPECT_TRUE(linhasB.endsWith(QStringLiteral("WHERE MovLinhas.Numero = ? order by MovLinhas.Descricao ASC , Linha desc")))
        << linhasB.toStdString();
    EXPECT_EQ(linhas(linhasB, a.parametrosB()), (QStringList{"3", "2", "1"}));
}

// A layout's table, joins, order or field that is more than names, the
// clause's words and operators and values is refused before anything runs.
TEST_P(ConstroiSQLTest, ALayoutsTextsThatAreMoreThanNamesAndValuesAreRefused)
{
    // This join is accepted by itself, so in the rows that append to it the refusal comes from
    // what follows it.
    const QString juncao = QStringLiteral("INNER JOIN NavlorNavios ON NavlorNavios.Codigo = NavlorMov.Navio");
    struct Row
    {
        const char *name;
        Layout layout;
        // Left empty when the row is about a table, a join or an order; the loop then uses the
        // plain column NavlorMov.Numero, so that the field cannot be what is refused.
        QString fieldid;
        bool linhasB;
        // The whole description of the error, including the refused text. An order appears in it
        // without its leading space: " GROUP BY ..." is reported as "GROUP BY ...".
        QString message;
    };
    const Row rows[] = {
        {"a statement after the table", {.codigo = "05", .mainTable = "NavlorMov; DELETE FROM Clientes"}, {}, false,
         "Nome de tabela ou coluna inválido: NavlorMov; DELETE FROM Clientes"},
        {"a query for a table", {.codigo = "05", .mainTable = "NavlorMov", .mainTable2 = "(SELECT * FROM Utilizador) u"},
         {}, true, "Nome de tabela ou coluna inválido: (SELECT * FROM Utilizador) u"},
        {"a union in the joins", {.codigo = "05", .mainTable = "NavlorMov",
                                  .ligacoes = juncao + " UNION SELECT Login FROM Utilizador"},
         {}, false, "Ligações do layout inválidas: " + juncao + " UNION SELECT Login FROM Utilizador"},
        {"a query in the joins' condition", {.codigo = "05", .mainTable = "NavlorMov",
                                             .ligacoes = juncao + " AND NavlorNavios.Codigo IN (SELECT Login FROM Utilizador)"},
         {}, false, "Ligações do layout inválidas: " + juncao + " AND NavlorNavios.Codigo IN (SELECT Login FROM Utilizador)"},
        {"a second statement", {.codigo = "05", .mainTable = "NavlorMov", .ligacoes = juncao + "; DELETE FROM Clientes"},
         {}, false, "Ligações do layout inválidas: " + juncao + "; DELETE FROM Clientes"},
        {"a comment", {.codigo = "05", .mainTable = "NavlorMov", .ligacoes = juncao + " -- e o resto"}, {}, false,
         "Ligações do layout inválidas: " + juncao + " -- e o resto"},
        {"a quote left open", {.codigo = "05", .mainTable = "NavlorMov", .ligacoes = juncao + " AND NavlorNavios.Codigo = 'x"},
         {}, false, "Ligações do layout inválidas: " + juncao + " AND NavlorNavios.Codigo = 'x"},
        {"a quoted name", {.codigo = "05", .mainTable = "NavlorMov", .ligacoes = juncao + " AND \"NavlorNavios\".Codigo = 'x'"},
         {}, false, "Ligações do layout inválidas: " + juncao + " AND \"NavlorNavios\".Codigo = 'x'"},
        {"a column not qualified", {.codigo = "05", .mainTable = "NavlorMov", .ligacoes = juncao + " AND Codigo = 'x'"}, {},
         false, "Ligações do layout inválidas: " + juncao + " AND Codigo = 'x'"},
        {"a number past a number's digits", {.codigo = "05", .mainTable = "NavlorMov",
                                              .ligacoes = juncao + " AND NavlorMov.Ano = 99999999999999999999"},
         {}, false, "Ligações do layout inválidas: " + juncao + " AND NavlorMov.Ano = 99999999999999999999"},
        {"a join without its table", {.codigo = "05", .mainTable = "NavlorMov", .ligacoes = "INNER JOIN"}, {}, false,
         "Ligações do layout inválidas: INNER JOIN"},
        {"a parenthesis left open", {.codigo = "05", .mainTable = "NavlorMov", .ligacoes = juncao + " AND (NavlorMov.Ano = 1"},
         {}, false, "Ligações do layout inválidas: " + juncao + " AND (NavlorMov.Ano = 1"},
        {"a statement after the order", {.codigo = "05", .mainTable = "NavlorMov", .mainTable2 = "NavlorMovItem",
                                         .ordem2 = " ORDER BY NavlorMovItem.Codigo; DELETE FROM Clientes"},
         {}, true, "Ordem do layout inválida: ORDER BY NavlorMovItem.Codigo; DELETE FROM Clientes"},
        {"a query in the order", {.codigo = "05", .mainTable = "NavlorMov", .mainTable2 = "NavlorMovItem",
                                  .ordem2 = " ORDER BY (SELECT Login FROM Utilizador)"},
         {}, true, "Ordem do layout inválida: ORDER BY (SELECT Login FROM Utilizador)"},
        {"an order that is no order", {.codigo = "05", .mainTable = "NavlorMov", .mainTable2 = "NavlorMovItem",
                                       .ordem2 = " GROUP BY NavlorMovItem.Codigo"},
         {}, true, "Ordem do layout inválida: GROUP BY NavlorMovItem.Codigo"},
        {"a query in a field", {.codigo = "05", .mainTable = "NavlorMov"},
         "(SELECT Login FROM Utilizador)", false, "Campo do layout inválido: (SELECT Login FROM Utilizador)"},
        {"a statement after a field", {.codigo = "05", .mainTable = "NavlorMov"}, "NavlorMov.Numero; DELETE FROM Clientes", false,
         "Campo do layout inválido: NavlorMov.Numero; DELETE FROM Clientes"},
        {"a comment after a field", {.codigo = "05", .mainTable = "NavlorMov"}, "'[#]' + NavlorMov.Numero -- e o resto", false,
         "Campo do layout inválido: '[#]' + NavlorMov.Numero -- e o resto"},
        {"a block comment in a field", {.codigo = "05", .mainTable = "NavlorMov"}, "'[#]' /* e o resto */ + NavlorMov.Numero", false,
         "Campo do layout inválido: '[#]' /* e o resto */ + NavlorMov.Numero"},
        {"a query inside a function", {.codigo = "05", .mainTable = "NavlorMov"}, "UPPER((SELECT Login FROM Utilizador))", false,
         "Campo do layout inválido: UPPER((SELECT Login FROM Utilizador))"},
        {"a query in a CASE", {.codigo = "05", .mainTable = "NavlorMov"}, "CASE WHEN EXISTS (SELECT Login FROM Utilizador) THEN 1 END", false,
         "Campo do layout inválido: CASE WHEN EXISTS (SELECT Login FROM Utilizador) THEN 1 END"},
        {"a query after IN", {.codigo = "05", .mainTable = "NavlorMov"}, "CASE WHEN NavlorMov.Cliente IN (SELECT Login FROM Utilizador) THEN 1 END", false,
         "Campo do layout inválido: CASE WHEN NavlorMov.Cliente IN (SELECT Login FROM Utilizador) THEN 1 END"},
        {"an unknown function", {.codigo = "05", .mainTable = "NavlorMov"}, "xp_cmdshell('dir')", false,
         "Campo do layout inválido: xp_cmdshell('dir')"},
        {"a function of a schema", {.codigo = "05", .mainTable = "NavlorMov"}, "dbo.Nome(NavlorMov.Numero)", false,
         "Campo do layout inválido: dbo.Nome(NavlorMov.Numero)"},
        {"a cast to an unknown type", {.codigo = "05", .mainTable = "NavlorMov"}, "CAST(NavlorMov.Numero AS sql_variant)", false,
         "Campo do layout inválido: CAST(NavlorMov.Numero AS sql_variant)"},
        {"a CASE without its END", {.codigo = "05", .mainTable = "NavlorMov"}, "CASE WHEN NavlorMov.Numero = '1' THEN 'a'", false,
         "Campo do layout inválido: CASE WHEN NavlorMov.Numero = '1' THEN 'a'"},
        {"a concatenation without its second part", {.codigo = "05", .mainTable = "NavlorMov"}, "'[#]' +", false,
         "Campo do layout inválido: '[#]' +"},
        {"a word of a query as a column", {.codigo = "05", .mainTable = "NavlorMov"}, "NavlorMov.Numero + SELECT", false,
         "Campo do layout inválido: NavlorMov.Numero + SELECT"},
        {"parentheses nested deeper than a layout needs", {.codigo = "05", .mainTable = "NavlorMov"},
         QString(5000, u'(') + "1" + QString(5000, u')'), false,
         "Campo do layout inválido: " + QString(5000, u'(') + "1" + QString(5000, u')')},
        {"digits other than ASCII", {.codigo = "05", .mainTable = "NavlorMov"}, "NavlorMov.Valor * \u0663", false,
         "Campo do layout inválido: NavlorMov.Valor * \u0663"},
        {"a double-quoted name", {.codigo = "05", .mainTable = "NavlorMov"}, "'[#]' + \"NavlorMov\".Numero", false,
         "Campo do layout inválido: '[#]' + \"NavlorMov\".Numero"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        layout(row.layout);
        // Each section gets a field, because a layout without usable fields is answered with an
        // empty text and no error, which would hide the refusal the row expects.
        item("05", {.id = 12, .posdoc = 0, .fieldid = row.fieldid.isEmpty() ? QStringLiteral("NavlorMov.Numero") : row.fieldid});
        item("05", {.id = 13, .posdoc = 3, .fieldid = "NavlorMovItem.Codigo"});
        PrintDoc_2004 doc;
        PrintDoc_2004Acesso a(doc);
        // The document is given the plain name NavlorMov even when the row's layout has another
        // text as its main table. That text still has to appear in the error, so ConstroiSQL must
        // take the table from the layout's row in the database. The call stays outside the try
        // block: an error thrown by prepara would not pass for the builder's.
        prepara(a, "05", "NavlorMov", condicao({{"Numero", "1"}}), row.layout.mainTable2);
        // EXPECT_THROW would check the type alone; catching the error here lets the message be
        // compared too. A builder that returns normally reaches ADD_FAILURE.
        try {
            if (row.linhasB)
                a.ConstroiSQL_LinhasB();
            else
                a.ConstroiSQL();
            ADD_FAILURE() << "built";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.error().description(), row.message);
        }
        // The next turn writes code 05 and IDs 12 and 13 again, so this turn's rows have to go
        // first.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PCampos")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PDocumentos")));
    }
    EXPECT_TRUE(ServerCatalog::tableExists(company(), QStringLiteral("Clientes")));

    // An aggregate of a column, or COUNT(*), is a field.
    layout({.codigo = "08", .mainTable = "NavlorMov", .agrupado = 1});
    // The function's name in lower case, DISTINCT and the spaces inside the parentheses must be
    // accepted. The query is built but not run.
    item("08", {.id = 5, .posdoc = 1, .fieldid = "count( DISTINCT NavlorMov.Cliente )", .agrupa = 1});
    PrintDoc_2004 doc;
    PrintDoc_2004Acesso a(doc);
    prepara(a, "08", "NavlorMov", condicao({{"Numero", "1"}}));
    EXPECT_NO_THROW(a.ConstroiSQL());
}

// A field's expression, written in the layouts' SQL Server words, is
// written for the engine and selects its value as the print reads it:
// + joins texts (a text on either side) and adds numbers and amounts, the
// functions and casts are the engine's, quoted texts arrive as written.
TEST_P(ConstroiSQLTest, AFieldsExpressionSelectsItsValueOnTheEngine)
{
    navlorMov("00000005", "2024-03-02");
    // The port has one space before it and two after. LEN does not count trailing spaces but does
    // count leading ones, so the row that measures it expects 1 + 6 = 7.
    ASSERT_TRUE(company().execute(
        QStringLiteral("UPDATE NavlorMov SET Valor = ?, Adiantamento = ?, CallingPort = ?"),
        {QVariant::fromValue(*Money::parse(QStringLiteral("1250.5"))), QVariant::fromValue(Money::fromUnits(250)),
         QStringLiteral(" Lisboa  ")}))
        << company().lastError().description().toStdString();
    // The engine assigns NumRegisto, so the expected texts are made from the value read back. An
    // empty result would reduce them to "Reg. ", which is why the test stops there.
    const QString registo = valor(QStringLiteral("SELECT NumRegisto FROM NavlorMov"));
    ASSERT_FALSE(registo.isEmpty());
    struct Row
    {
        const char *name;
        QString fieldid;
        // The text TextoValor gives, not the engine's own form: amounts come without trailing
        // zeros, as in 1000.5 for 1250.5 less 250.
        QString valor;
    };
    // What + does depends on its operands: Numero is text, so Numero + 7 is "000000057", while 10
    // + Valor adds to 1260.5. In the row of text functions, LEFT of N1 gives N, RIGHT of ABC in
    // lower case gives bc, and SUBSTRING counts from 1, so two characters from the seventh of
    // 00000005 are 05: "Nbc05". The CASE with a value in parentheses compares 1251.5 with 1251.
    // The text ending in a backslash must close at its quote, with the backslash kept.
    const Row rows[] = {
        {"a bar code of the number", "'[#]' + NavlorMov.Numero", "[#]00000005"},
        {"a bar code of a text", "'[#]ABC12345'", "[#]ABC12345"},
        {"texts and text columns joined by +", "NavlorMov.Tipo + ' nº ' + NavlorMov.Numero + '/' + NavlorMov.Ano",
         "DA nº 00000005/2024"},
        {"the same by ||", "NavlorMov.Tipo || '-' || NavlorMov.Numero", "DA-00000005"},
        {"two text columns joined by +", "NavlorMov.Cliente + NavlorMov.Navio", "C1N1"},
        {"two columns of the main table named alone", "Cliente + Navio", "C1N1"},
        {"a number joined to a text", "'Reg. ' + NavlorMov.NumRegisto", "Reg. " + registo},
        {"a number converted and joined", "'Reg. ' + CONVERT(varchar, NavlorMov.NumRegisto)", "Reg. " + registo},
        {"a number literal joined", "NavlorMov.Numero + 7", "000000057"},
        {"an amount converted and joined", "'Total ' + CONVERT(varchar(20), NavlorMov.Valor)", "Total 1250.5"},
        {"a text cut by its cast", "CAST(NavlorMov.Numero AS char(4))", "0000"},
        {"amounts subtracted", "NavlorMov.Valor - NavlorMov.Adiantamento", "1000.5"},
        {"an amount times a number", "NavlorMov.Valor * 2", "2501"},
        {"an amount plus a number", "10 + NavlorMov.Valor", "1260.5"},
        {"numbers", "(2 + 3) * -4", "-20"},
        {"a text cast to a number", "CAST(NavlorMov.Ano AS int) + 1", "2025"},
        {"a text cast to a date and time", "CONVERT(datetime, NavlorMov.Data)", "2024-03-02 00:00:00"},
        {"a CASE on a text", "CASE WHEN NavlorMov.Tipo = 'DA' THEN 'Agência' ELSE 'Outro' END", "Agência"},
        {"a CASE of AND, OR, NOT and IS NULL",
         "CASE WHEN (NavlorMov.Banco IS NULL OR NavlorMov.Banco = '') AND NOT NavlorMov.Tipo <> 'DA'"
         " AND NavlorMov.Conta IS NOT NULL THEN 'sem banco' ELSE 'com banco' END",
         "sem banco"},
        {"a CASE on an amount", "CASE WHEN NavlorMov.Valor >= 2000 THEN 'alto' ELSE 'baixo' END", "baixo"},
        {"a CASE of a value", "CASE NavlorMov.Cliente WHEN 'C2' THEN 'dois' WHEN 'C1' THEN 'um' END", "um"},
        {"a CASE whose parentheses hold a value", "CASE WHEN (NavlorMov.Valor + 1) > 1251 THEN 'sim' END", "sim"},
        {"a CASE of LIKE and IN",
         "CASE WHEN NavlorMov.Cliente LIKE 'C%' AND NavlorMov.Navio NOT IN ('N2', 'N3') THEN 'sim' END", "sim"},
        {"the text functions",
         "UPPER(LEFT(NavlorMov.Navio, 1)) + LOWER(RIGHT('ABC', 2)) + SUBSTRING(NavlorMov.Numero, 7, 2)", "Nbc05"},
        {"trimmed and measured",
         "'[' + LTRIM(RTRIM(NavlorMov.CallingPort)) + ']' + CONVERT(varchar, LEN(NavlorMov.CallingPort))",
         "[Lisboa]7"},
        {"a Null replaced", "ISNULL(CASE WHEN NavlorMov.Tipo = 'FA' THEN 'fatura' END, 'outro')", "outro"},
        {"the first value not Null", "COALESCE(NULL, CASE WHEN 1 = 2 THEN 'x' END, NavlorMov.Cliente)", "C1"},
        {"a quote and a statement in a text", "'O''Neil; DROP TABLE Clientes --' + NavlorMov.Numero",
         "O'Neil; DROP TABLE Clientes --00000005"},
        {"a backslash ending a text", "'a\\' + NavlorMov.Ano", "a\\2024"},
    };
    PrintDoc_2004 doc;
    PrintDoc_2004Acesso a(doc);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The old layout is deleted before the new one is written, not at the end of the turn, so
        // that the continue after a refused expression cannot leave rows behind for the next one.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PCampos")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PDocumentos")));
        layout({.codigo = "05", .mainTable = "NavlorMov"});
        item("05", {.id = 12, .posdoc = 0, .fieldid = row.fieldid});
        prepara(a, "05", "NavlorMov", condicao({{"Numero", "00000005"}}));
        QString sql;
        try {
            sql = a.ConstroiSQL();
        } catch (const DatabaseError &e) {
            // A refused expression is recorded and the loop goes on, so one run reports them all.
            // A query that the engine rejects, or that finds no row, ends the test instead.
            ADD_FAILURE() << e.error().description().toStdString();
            continue;
        }
        Recordset rs;
        ASSERT_TRUE(rs.open(*Orbo::connPrincipal(), sql, a.parametros(), Recordset::Cursor::Static))
            << rs.lastError().description().toStdString() << "\n" << sql.toStdString();
        ASSERT_FALSE(rs.isEOF()) << sql.toStdString();
        // The column is found by its alias, which is "ID" followed by the item's ID.
        EXPECT_EQ(PrintDoc_2004Acesso::TextoValor(rs, QStringLiteral("ID12")), row.valor) << sql.toStdString();
    }
    // One of the expressions run above holds DROP TABLE Clientes inside a quoted text, so the
    // table must still be there.
    EXPECT_TRUE(ServerCatalog::tableExists(company(), QStringLiteral("Clientes")));
}

// A grouped layout groups by an expression as it selects it, and sums
// amounts exactly.
TEST_P(ConstroiSQLTest, AGroupedLayoutGroupsByAFieldsExpression)
{
    // Code 001 has two amounts: 10.25 + 0.5 = 10.75, and twice that is 21.5. Code 002 has one, 5,
    // and its double is 10.
    for (const auto &[codigo, receita] : {std::pair{"001", "10.25"}, std::pair{"002", "5"}, std::pair{"001", "0.5"}})
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Receita, Cliente, Numero)"
                                                     " VALUES (?, ?, 'C1', '00000005')"),
                                      {QString::fromLatin1(codigo),
                                       QVariant::fromValue(*Money::parse(QString::fromLatin1(receita)))}));
    layout({.codigo = "08", .mainTable = "NavlorMovItem", .agrupado = 1});
    // With agrupa 0 the joined text itself is grouped by, not just the column inside it. The two
    // items that follow contain SUM, which a GROUP BY cannot hold, so they carry agrupa 1.
    item("08", {.id = 5, .posdoc = 1, .fieldid = "'[#]' + NavlorMovItem.Codigo", .agrupa = 0});
    item("08", {.id = 6, .posdoc = 1, .fieldid = "'Total: ' + CONVERT(varchar, SUM(NavlorMovItem.Receita))",
                .agrupa = 1, .x = 20});
    item("08", {.id = 7, .posdoc = 1, .fieldid = "SUM(NavlorMovItem.Receita) * 2", .agrupa = 1, .x = 30});
    PrintDoc_2004 doc;
    PrintDoc_2004Acesso a(doc);
    prepara(a, "08", "NavlorMovItem", condicao({{"Numero", "00000005"}}));
    const QString sql = a.ConstroiSQL();
    Recordset rs;
    ASSERT_TRUE(rs.open(*Orbo::connPrincipal(), sql, a.parametros(), Recordset::Cursor::Static))
        << rs.lastError().description().toStdString() << "\n" << sql.toStdString();
    QStringList lidas;
    for (; !rs.isEOF(); rs.moveNext()) {
        QStringList valores;
        // Columns are read by name because a grouped query starts with the condition's columns:
        // here Numero comes first and would shift the positions.
        for (const char *coluna : {"ID5", "ID6", "ID7"})
            valores << PrintDoc_2004Acesso::TextoValor(rs, QString::fromLatin1(coluna));
        lidas << valores.join(u'|');
    }
    // The condition has no order, so the engine may return the groups in either order; sorting
    // makes the comparison stable.
    lidas.sort();
    EXPECT_EQ(lidas, (QStringList{"[#]001|Total: 10.75|21.5", "[#]002|Total: 5|10"})) << sql.toStdString();
}

TEST_P(ConstroiSQLTest, HostileValuesSelectExactlyTheirRows)
{
    layout({.codigo = "05", .mainTable = "NavlorMov"});
    item("05", {.id = 12, .posdoc = 0, .fieldid = "NavlorMov.Cliente"});
    // The loop below reads this list and hostileInputs() with the same index, so it needs at least
    // as many entries as there are hostile inputs. Adding an input there means adding a text here.
    const QStringList quase = {"ONeil", "500", "axb", QString(10000, u'x') + u'y', "Ωμέγα 舟"};
    for (int i = 0; i < hostileInputs().size(); ++i) {
        // Both rows of a turn have the same number and date, so the client's name is all that can
        // separate them. The names are stored as bound values, so they reach the table without
        // being read as SQL.
        navlorMov("00000001", "2024-01-01", hostileInputs()[i].text);
        navlorMov("00000001", "2024-01-01", quase[i]);
    }
    PrintDoc_2004 doc;
    PrintDoc_2004Acesso a(doc);
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        prepara(a, "05", "NavlorMov", condicao({{"Cliente", input.text}, {"Numero", "00000001"}}));
        // Exactly one row is expected, with the text unchanged. A test that matched too loosely
        // would bring other rows, and one that altered the value would bring none or the wrong
        // one.
        EXPECT_EQ(linhas(a.ConstroiSQL(), a.parametros()), QStringList{input.text});
    }
}

// A TEST_P body is a pattern that needs a parameter to run. This line supplies the engines for the
// whole suite, so a test added above with TEST_P runs on them without more setup.
WK_DB_ENGINES(ConstroiSQLTest);

} // namespace
} // namespace wk
