// The open-period date check, the next numeric code and the one-field query.
#include "platform/ScriptedDialogHost.h"
#include "startup/MainMod.h"

#include "SessionDbTest.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Adds two tables to the session's test database for the MainMod calls below. Armazens holds the
// year and month switches of a warehouse, and Codigos holds codes that can be narrowed by
// Fornecedor. Both start without rows, and the tests insert what they need.
class OpenPeriod : public SessionDbTest
{
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the state is
        // asked here. Going on would create tables where no database was opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({TableSpec{"Armazens",
                                {column("NumRegisto", ColumnType::Identity), column("codigo", ColumnType::Text, 10),
                                 column("ControlaAno", ColumnType::Text, 1), column("Ano", ColumnType::Text, 4),
                                 column("ControlaMes", ColumnType::Text, 1), column("Mes", ColumnType::Integer)},
                                {}},
                      TableSpec{"Codigos",
                                {column("NumRegisto", ColumnType::Identity), column("Codigo", ColumnType::Text, 10),
                                 column("Fornecedor", ColumnType::Text, 10), column("Nome", ColumnType::Text, 30, true)},
                                {}}});
    }
    // A "1" in controlaAno or controlaMes makes the warehouse's own ano or mes count. A "0" leaves
    // the decision to the company's values in the session.
    void warehouse(const QString &code, const QString &controlaAno, const QString &ano, const QString &controlaMes,
                   int mes)
    {
        run(QStringLiteral("INSERT INTO Armazens (codigo, ControlaAno, Ano, ControlaMes, Mes) VALUES (?, ?, ?, ?, ?)"),
            {code, controlaAno, ano, controlaMes, mes});
    }
    // Nome is a QVariant so that a test can store Null by passing QVariant(). Left out, it is an
    // empty text.
    void code(const QString &codigo, const QString &fornecedor = {}, const QVariant &nome = QString())
    {
        run(QStringLiteral("INSERT INTO Codigos (Codigo, Fornecedor, Nome) VALUES (?, ?, ?)"), {codigo, fornecedor, nome});
    }
};

// The first year is checked before the open year, and the open year before the open month. For the
// last two, the warehouse's own value is taken when its switch is "1", otherwise the company's,
// and the message ends its first line with [Armazem] or (Geral) accordingly.
TEST_P(OpenPeriod, DateCheck)
{
    warehouse("01", "1", "2010", "0", 0);  // keeps its own year
    warehouse("02", "0", "2011", "0", 0);  // follows the company
    warehouse("03", "0", "", "1", 3);      // keeps its own month (March)
    // The session is one shared object. The base class resets it in TearDown, so these values do
    // not reach the next test.
    Session &s = Session::instance();
    s.strAnoCalculo = QStringLiteral("2009");
    s.strControlaAno = QStringLiteral("1");
    s.strAnoEmAberto = QStringLiteral("2010");
    s.strControlaMes = QStringLiteral("1");
    s.strMesEmAberto = QStringLiteral("5");

    struct Case
    {
        const char *name;
        QString date;
        QString warehouse;
        bool accepted;
        QString message;
    };
    // 15-04-2010 at warehouse 03 passes the year, since its switch is "0" and the company has 2010
    // open, then fails on its own month 3 (Março). The same date at warehouse 01 passes its own
    // year 2010 and fails on the company's month 5 (Maio). With no warehouse, or an unknown one,
    // 2026 is accepted although 2010 is open.
    const Case cases[] = {
        {"empty date, no message", "  ", "", false, ""},
        {"before the first year", "31-12-2008", "",
         false, "Ano diferente do Ano da Criação da Empresa\rAno de Abertura = 2009"},
        {"no warehouse: only the first year", "15-08-2026", "", true, ""},
        {"unknown warehouse", "15-08-2026", "99", true, ""},
        {"warehouse's own year", "15-05-2011", "01",
         false, "Ano diferente do Ano em Aberto   [Armazem]\rAno em Aberto = 2010"},
        {"company's year", "15-05-2011", "02", false, "Ano diferente do Ano em Aberto (Geral)\rAno em Aberto = 2010"},
        {"warehouse's own month", "15-04-2010", "03",
         false, "Mês diferente do Mês em Aberto   [Armazem]\rMês em Aberto = Março"},
        {"company's month", "15-04-2010", "01", false, "Mês diferente do Mês em Aberto (Geral)\rMês em Aberto = Maio"},
        {"in the open period", "15-05-2010", "01", true, ""},
        {"not a date", "abc", "", false, "Ano diferente do Ano da Criação da Empresa\rAno de Abertura = 2009"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case keeps the count of shown dialogs to that case alone.
        ScriptedDialogHost dialogs;
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        EXPECT_EQ(MainMod::ValidaDataAberta(c.date, c.warehouse), c.accepted);
        // This must be fatal, because first() below may not be called on an empty list.
        ASSERT_EQ(dialogs.shown().size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Critical);
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'|').toStdString();
    }

    // Without a first year, a text that is no date passes.
    s.strAnoCalculo.clear();
    // The same text was refused in the table above while the first year was 2009.
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(MainMod::ValidaDataAberta(QStringLiteral("abc"), QString()));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The proposal is the highest purely numeric code plus one, written without leading zeros. Codes
// that are not plain digits are passed over, and 1 is proposed when no row is left to count.
TEST_P(OpenPeriod, NextNumericCode)
{
    EXPECT_EQ(MainMod::ProximoCodigoNumerico("Codigo", "Codigos"), QStringLiteral("1")) << "empty table";
    code("00001", "F1");
    code("00002", "F1");
    code("A7", "F1");
    // Read as a number this would be 100000 and the next code 100001. The expected 10 shows that
    // it does not count.
    code("1e5", "F1");
    code("40", "F2");
    code("9", "F1");
    // F1 has 1, 2 and 9 as numeric codes, which gives 10. The 40 belongs to F2 and is kept out by
    // the condition.
    EXPECT_EQ(MainMod::ProximoCodigoNumerico("Codigo", "Codigos", {{"Fornecedor", "F1"}}), QStringLiteral("10"));
    // Compared as text, "9" would sort after "40" and give 10. The 41 shows that the codes are
    // compared as numbers.
    EXPECT_EQ(MainMod::ProximoCodigoNumerico("Codigo", "Codigos"), QStringLiteral("41"));
    EXPECT_EQ(MainMod::ProximoCodigoNumerico("Codigo", "Codigos", {{"Fornecedor", "F9"}}), QStringLiteral("1"));
    EXPECT_EQ(MainMod::ProximoCodigoNumerico("Codigo", "NaoExiste"), QString()) << "a failed query proposes nothing";
    EXPECT_EQ(MainMod::ProximoCodigoNumerico(" Codigo ", " Codigos "), QStringLiteral("41")) << "blanks around trimmed";
    // Names that are no plain names never run: nothing is proposed.
    EXPECT_EQ(MainMod::ProximoCodigoNumerico("Codigo", "Codigos WHERE 1=0 --"), QString());
    EXPECT_EQ(MainMod::ProximoCodigoNumerico("Codigo) FROM Codigos --", "Codigos"), QString());
    // The column name in a condition is held to the same rule as the field and table names.
    EXPECT_EQ(MainMod::ProximoCodigoNumerico("Codigo", "Codigos", {{"Fornecedor = 'F2' OR Fornecedor", "F1"}}),
              QString());
}

// An empty answer has several causes: no matching row, a Null, a query that fails or a name that
// is refused. The caller cannot tell them apart from the result.
TEST_P(OpenPeriod, OneFieldOfTheFirstMatchingRow)
{
    code("001", "F1", QStringLiteral("Primeiro"));
    code("002", "F2", QVariant());
    code("003", "F1", QStringLiteral("Terceiro"));
    struct Case
    {
        const char *name;
        QString keyField;
        QString keyValue;
        QVariantMap condition;
        QString expected;
    };
    // Fornecedor F1 matches rows 001 and 003, and the added condition on Codigo leaves "Terceiro".
    // With an empty key field the condition is dropped too, so "Primeiro" comes back although the
    // condition names 003.
    const Case cases[] = {
        {"by key", "Codigo", "003", {}, "Terceiro"},
        {"key and condition", "Fornecedor", "F1", {{"Codigo", "003"}}, "Terceiro"},
        {"condition excludes", "Codigo", "003", {{"Fornecedor", "F2"}}, ""},
        {"Null is empty", "Codigo", "002", {}, ""},
        {"no row", "Codigo", "999", {}, ""},
        {"quote in the key stays a value", "Codigo", "x' OR '1'='1", {}, ""},
        {"no key: first row, condition unused", "", "", {{"Codigo", "003"}}, "Primeiro"},
        {"unknown column", "Nada", "1", {}, ""},
        {"qualified key field", "Codigos.Codigo", "003", {}, "Terceiro"},
        {"key field that is no name", "Codigo = '001' OR Codigo", "003", {}, ""},
        {"condition column that is no name", "Fornecedor", "F1", {{"1=1 OR Codigo", "x"}}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainMod::SelectCampo_str("Codigos", "Nome", c.keyField, c.keyValue, c.condition), c.expected);
    }
    // An alias would be valid SQL, but the blank in it means that the text is no longer a plain
    // table name.
    EXPECT_EQ(MainMod::SelectCampo_str("Codigos c", "Nome", "Codigo", "003", {}), QString()) << "table refused";
    EXPECT_EQ(MainMod::SelectCampo_str("Codigos", "*", "Codigo", "003", {}), QString()) << "field refused";
}

// The connection variable is passed by reference and may be replaced by the call. Afterwards the
// caller shares the session's main connection, so closing it through that variable closes it for
// the session too.
TEST_P(OpenPeriod, ClosedConnectionVariableBecomesTheMainConnection)
{
    code("001", "F1", QStringLiteral("Primeiro"));
    // A Connection that was never opened counts as closed.
    auto closed = std::make_shared<Connection>();
    EXPECT_EQ(MainMod::SelectCampo_str("Codigos", "Nome", "Codigo", "001", {}, closed), QStringLiteral("Primeiro"));
    EXPECT_EQ(closed, Session::instance().connPrincipal);

    // A null pointer is handled like a closed connection and is filled in the same way.
    std::shared_ptr<Connection> none;
    EXPECT_EQ(MainMod::SelectCampo_str("Codigos", "Nome", "Codigo", "001", {}, none), QStringLiteral("Primeiro"));
    EXPECT_EQ(none, Session::instance().connPrincipal);

    // When the main connection itself is closed there is nothing to fall back on, and the answer
    // is empty.
    Session::instance().connPrincipal->close();
    EXPECT_EQ(MainMod::SelectCampo_str("Codigos", "Nome", "Codigo", "001"), QString());
}

WK_DB_ENGINES(OpenPeriod);

} // namespace
} // namespace wk
