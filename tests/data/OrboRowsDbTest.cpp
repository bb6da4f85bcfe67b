// Record counts, per-user settings rows, the null clean-up and loading a
// list view from a query, on both engines.
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/DbTestEnv.h"
#include "ReportRecorder.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <stdexcept>

namespace wk {
namespace {

// Runs the row functions of Orbo against a database on each engine: counting, per-user settings,
// null clean-up and filling a list from a query. The fixture opens a connection of its own and
// installs it as Orbo's main connection, while the tests seed and inspect the same tables through
// db(), so what Orbo writes is checked from outside it. OrboListLoad builds on that set-up with a
// list whose column tags name query fields, and two rows to load. Failures surface in different
// ways, as 0, false, an invalid variant, an exception or an error box report, and the tests pin
// down which.
class OrboRows : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        // A skip or fatal failure inside the base set-up only returns from that function, so
        // without this check the set-up would go on with an environment that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        Orbo::connPrincipal() = conn;
        // Sujos has a nullable column for each type the clean-up must tell apart, plus Id and
        // ConfPassa, which it leaves alone by name although other integer and text columns are
        // filled. In Movs, Valor must admit Null for the failing load further down.
        createTables({DataTables::utilConfigDiv(),
                      TableSpec{"Movs",
                                {column("NumRegisto", ColumnType::Identity), column("Utilizador", ColumnType::Text),
                                 column("Navio", ColumnType::Text), column("Data", ColumnType::Text),
                                 column("Valor", ColumnType::Money, 0, true)},
                                {}},
                      TableSpec{"Sujos",
                                {column("NumRegisto", ColumnType::Identity),
                                 column("Nome", ColumnType::Text, 0, true),
                                 column("Qtd", ColumnType::Integer, 0, true),
                                 column("Preco", ColumnType::Money, 0, true),
                                 column("Taxa", ColumnType::Double, 0, true),
                                 column("Activo", ColumnType::Bit, 0, true),
                                 column("DataSys", ColumnType::DateTime, 0, true),
                                 column("Foto", ColumnType::Blob, 0, true),
                                 column("Id", ColumnType::Integer, 0, true),
                                 column("ConfPassa", ColumnType::Text, 0, true)},
                                {}}});
    }
    void TearDown() override
    {
        // The session is shared by the whole process and the list tests change its decimal places,
        // so it is put back before the next test.
        Session::reset();
        DbTestEnv::TearDown();
    }
    // The amount must be a text Money::parse accepts, as its result is dereferenced directly. A
    // failed assertion ends only this helper, and the calling test goes on.
    void addMov(const QString &user, const QString &ship, const QString &date, const char *amount)
    {
        ASSERT_TRUE(db().execute("INSERT INTO Movs (Utilizador, Navio, Data, Valor) VALUES (?, ?, ?, ?)",
                                 {user, ship, date, QVariant::fromValue(*Money::parse(amount))}));
    }
    // The field is taken by value because ContaRegistos_lng writes the chosen field back through
    // its argument; the copy keeps the callers' rows unchanged and lets them pass literals.
    long count(const QString &table, QString field, const QString &where, const QVariantList &params = {},
               bool distinct = false)
    {
        return Orbo::ContaRegistos_lng(table, field, where, nullptr, QString(), distinct, params);
    }
};

TEST_P(OrboRows, CountsRows)
{
    addMov("01", "A", "2024-01-05", "10");
    addMov("01", "A", "2024-01-06", "20");
    addMov("02", "B", "2024-01-07", "30");
    // A row keyed 0 is left out only when there is a condition.
    ASSERT_TRUE(db().execute("INSERT INTO Movs (NumRegisto, Utilizador, Navio) VALUES (0, '01', 'C')"));

    QString field;
    // User 01 owns three rows, one of them keyed 0, and the condition drops that one, which gives
    // 2. The condition is a fragment starting with "and", its values bound to the placeholders in
    // order.
    EXPECT_EQ(Orbo::ContaRegistos_lng("Movs", field, " and Utilizador = ?", nullptr, {}, false, {"01"}), 2);
    EXPECT_EQ(field, "NumRegisto") << "the chosen field is written back";

    // Four rows exist in all. Distinct ships are A, B and C, hence 3; for user 01, ship C stands
    // only on the row keyed 0, which a condition leaves out, so A alone remains and the count is
    // 1.
    const struct
    {
        const char *name;
        QString field;
        QString where;
        QVariantList params;
        bool distinct;
        long expected;
    } rows[] = {
        {"blank condition: no filter at all", "", "", {}, false, 4},
        {"named field, filter still on NumRegisto", "Navio", " and Utilizador = ?", {"01"}, false, 2},
        {"distinct values", "Navio", "", {}, true, 3},
        {"distinct under a condition", "Navio", " and Utilizador = ?", {"01"}, true, 1},
        {"a quote in a value is only a value", "", " and Navio = ?", {"A' OR '1'='1"}, false, 0},
        {"bad condition gives 0", "", " and NoSuchColumn = 1", {}, false, 0},
        {"unknown field gives 0", "NoSuchColumn", "", {}, false, 0},
    };
    for (const auto &row : rows)
        EXPECT_EQ(count("Movs", row.field, row.where, row.params, row.distinct), row.expected) << row.name;

    EXPECT_EQ(count("NoSuchTable", "", ""), 0);
    EXPECT_EQ(count("Movs; DROP TABLE Movs", "", ""), 0);
    EXPECT_EQ(count(" Movs ", " Movs.Navio ", "", {}, true), 3) << "blanks around trimmed, a qualified field";
    EXPECT_EQ(count("Movs", "Navio) FROM Movs --", ""), 0);
    // The table is still there after a name carrying a DROP was passed above, so that text was not
    // run as a statement.
    EXPECT_TRUE(Orbo::Ver_Se_Existe_Tabela_bln("Movs", &db()));
    EXPECT_FALSE(Orbo::Ver_Se_Existe_Tabela_bln("NoSuchTable", &db()));

    // The key put in place of an empty field depends on the table: ID for PCampos, Record for
    // pDocumentos, NumRegisto for Movs. It is written back even when the count is 0.
    QString pcampos;
    EXPECT_EQ(Orbo::ContaRegistos_lng("PCampos", pcampos, ""), 0);
    EXPECT_EQ(pcampos, "ID");
    QString documentos;
    Orbo::ContaRegistos_lng("pDocumentos", documentos, "");
    EXPECT_EQ(documentos, "Record");
}

TEST_P(OrboRows, SettingsRowsRoundTrip)
{
    // Each case gives the value stored, the type name and text expected in the row, and the value
    // read back. The value survives but not always its C++ type: a currency returns as a double
    // and a 16-bit integer as an int.
    const struct
    {
        const char *name;
        QVariant value;
        QString type;
        QString text;
        QVariant readBack;
    } rows[] = {
        {"currency", QVariant::fromValue(*Money::parse("1234.5")), "Currency", "1234.5", 1234.5},
        {"long", QVariant(int(70000)), "Long", "70000", 70000},
        {"integer", QVariant::fromValue(qint16(-12)), "Integer", "-12", -12},
        {"single", QVariant(1500.0f), "Single", "1500", 1500.0f},
        {"double", QVariant(0.1), "Double", "0.1", 0.1},
        {"boolean", QVariant(true), "Boolean", "True", true},
        {"text", QVariant(QString("Lisboa, Porto")), "String", "Lisboa, Porto", QString("Lisboa, Porto")},
    };
    for (const auto &row : rows) {
        ASSERT_TRUE(Orbo::UtilConfig_Div_Guarda_bln("01", "frmTeste", row.name, row.value)) << row.name;
        Recordset rs;
        // The key alone finds the row, since each case uses its own name as key and no other user
        // has written yet.
        ASSERT_TRUE(rs.open(db(), "SELECT TipoConteudo, Conteudo, DataSys FROM UtilConfig_Div WHERE Chave = ?",
                            {QString(row.name)}));
        EXPECT_EQ(rs.text("TipoConteudo"), row.type) << row.name;
        EXPECT_EQ(rs.text("Conteudo"), row.text) << row.name;
        EXPECT_FALSE(rs.isNull("DataSys")) << row.name;
        const QVariant back = Orbo::UtilConfig_Div_Retorna_var("01", "frmTeste", row.name);
        EXPECT_EQ(back, row.readBack) << row.name;
        // QVariant compares numbers of different types by value, so 70000 as a double would pass
        // the check above; the type needs a check of its own.
        EXPECT_EQ(back.metaType(), row.readBack.metaType()) << row.name;
    }

    // A second write updates the row: no second row for the same user, form and key.
    ASSERT_TRUE(Orbo::UtilConfig_Div_Guarda_bln("01", "frmTeste", "long", 5));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM UtilConfig_Div WHERE Chave = 'long'").toInt(), 1);
    EXPECT_EQ(Orbo::UtilConfig_Div_Retorna_var("01", "frmTeste", "long"), QVariant(5));
    // Another user keeps its own row.
    ASSERT_TRUE(Orbo::UtilConfig_Div_Guarda_bln("02", "frmTeste", "long", 9));
    EXPECT_EQ(Orbo::UtilConfig_Div_Retorna_var("01", "frmTeste", "long"), QVariant(5));

    // Missing or blank values.
    EXPECT_EQ(Orbo::UtilConfig_Div_Retorna_var("01", "frmTeste", "nunca", 1500), QVariant(1500));
    EXPECT_FALSE(Orbo::UtilConfig_Div_Retorna_var("01", "frmTeste", "nunca").isValid());
    // An invalid variant passed as default differs from no default at all: here a missing row
    // gives an empty string, above it gives an invalid variant.
    EXPECT_EQ(Orbo::UtilConfig_Div_Retorna_var("01", "frmTeste", "nunca", QVariant()), QVariant(QString("")));
    ASSERT_TRUE(Orbo::UtilConfig_Div_Guarda_bln("01", "frmTeste", "branco", QString("  ")));
    // The blank text was written without error, but reading treats it like a missing value and
    // hands back the default.
    EXPECT_EQ(Orbo::UtilConfig_Div_Retorna_var("01", "frmTeste", "branco", "x"), QVariant("x"));

    // Null cannot be written; a stored text that is not of its type throws.
    EXPECT_FALSE(Orbo::UtilConfig_Div_Guarda_bln("01", "frmTeste", "nulo", QVariant()));
    // Only the text changes and TipoConteudo still says Boolean, so the read has to convert a word
    // that is neither true nor false.
    ASSERT_TRUE(db().execute("UPDATE UtilConfig_Div SET Conteudo = 'talvez' WHERE Chave = 'boolean'"));
    EXPECT_THROW(Orbo::UtilConfig_Div_Retorna_var("01", "frmTeste", "boolean"), std::invalid_argument);

    // A user, form or key with a quote is only a value.
    ASSERT_TRUE(Orbo::UtilConfig_Div_Guarda_bln("01", "frm'X", "k'; --", 7));
    EXPECT_EQ(Orbo::UtilConfig_Div_Retorna_var("01", "frm'X", "k'; --"), QVariant(7));

    // Without the main connection nothing is written or read.
    Orbo::connPrincipal()->close();
    EXPECT_FALSE(Orbo::UtilConfig_Div_Guarda_bln("01", "frmTeste", "long", 1));
    // Not even the default 3 comes back, which tells a closed connection from a missing row.
    EXPECT_FALSE(Orbo::UtilConfig_Div_Retorna_var("01", "frmTeste", "long", 3).isValid());
}

TEST_P(OrboRows, NullCleanUp)
{
    // The rows take the keys 1, 2 and 3, which the calls below rely on.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(db().execute("INSERT INTO Sujos (Nome) VALUES (NULL)"));
    // Null is spelled out as a word so that it can be told from an empty text, the value a cleaned
    // Nome must have.
    const auto row = [this](int key) {
        Recordset rs;
        EXPECT_TRUE(rs.open(db(), "SELECT * FROM Sujos WHERE NumRegisto = ?", {key}));
        QStringList out;
        for (const char *f : {"Nome", "Qtd", "Preco", "Taxa", "Activo", "DataSys", "Foto", "Id", "ConfPassa"})
            out << (rs.isNull(f) ? QString("NULL") : rs.text(f));
        return out;
    };
    const QStringList dirty = {"NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"};
    const QStringList clean = {"", "0", "0", "0", "0", "NULL", "NULL", "NULL", "NULL"};

    // A key other than 0 limits the clean-up to that row.
    Orbo::LimpaCamposNulos(&db(), "Sujos", 2);
    EXPECT_EQ(row(1), dirty);
    EXPECT_EQ(row(2), clean) << "dates, files, Id and ConfPassa stay Null";

    // With key 0 the condition chooses the rows, here only row 3.
    Orbo::LimpaCamposNulos(&db(), "Sujos", 0, " and NumRegisto = ?", {3});
    EXPECT_EQ(row(1), dirty);
    EXPECT_EQ(row(3), clean);

    // Key 0 and no condition cover the whole table, so row 1, untouched by both calls before, is
    // now cleaned.
    Orbo::LimpaCamposNulos(&db(), "Sujos", 0);
    EXPECT_EQ(row(1), clean);
}

// Adds a list and two movements of user 01, Alfa and then Beta in key order, to the tables of the
// base fixture.
class OrboListLoad : public OrboRows
{
protected:
    void SetUp() override
    {
        OrboRows::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // This has to follow the base set-up, which resets the session. It makes 1234.5 show as
        // 1234.50.
        Session::instance().lngCasasDecimais = 2;
        addMov("01", "Alfa", "2024-01-05", "1234.5");
        addMov("01", "Beta", "2023-12-31", "15");
        // Slashes separate the columns, and the fifth part of each is its tag, the query field
        // that fills it. Nota stops after two parts and so has no tag. Data and Valor also get a
        // hidden-value cell for sorting, so five columns give seven cells.
        Orbo::Cria_lvwLISTA(&list, "Navio,1200,E,,Navio/Data,1200,C,Data,Data/Valor,1700,D,Valor,Valor/"
                                   "Nota,1000/Num,800,D,Num,NumRegisto/");
    }
    QStringList row(int index)
    {
        QStringList out;
        for (int c = 0; c < list.columnCount(); ++c)
            out << ListView::row(&list, index)->text(c);
        return out;
    }
    // The order by key makes Beta the last row, which the tests of selection and rewriting depend
    // on.
    const QString all = "SELECT * FROM Movs WHERE Utilizador = ? ORDER BY NumRegisto";
    QTreeWidget list;
};

TEST_P(OrboListLoad, LoadsRowsByTheColumnsTags)
{
    // Collects the reports meant for the error box, so the test can end by checking that there
    // were none.
    ReportRecorder box;
    ListView::addRow(&list, "old");
    Orbo::CarregaLVW_GERAL(&list, all, "", true, nullptr, {"01"});
    ASSERT_EQ(ListView::rowCount(&list), 2) << "the empty mode empties the list first";
    // Navio, Data, Valor, Nota (no tag), Num (keyed: untouched), then the sort cells.
    EXPECT_EQ(row(0), QStringList({"Alfa", "05-01-2024", "1234.50", "", "", "2024-01-05", "0001234.5000"}));
    // The sort cells make text order match value order: the date is written year first, and 15 is
    // padded to 0000015.0000 so that it sorts before 0001234.5000.
    EXPECT_EQ(row(1), QStringList({"Beta", "31-12-2023", "15.00", "", "", "2023-12-31", "0000015.0000"}));
    EXPECT_EQ(Orbo::Conta_LVW_Registos_Checked(&list), 2);

    // Mode N appends: the two rows already there and two new ones make 4, the last at index 3.
    Orbo::CarregaLVW_GERAL(&list, all, "N", false, nullptr, {"01"});
    EXPECT_EQ(ListView::rowCount(&list), 4);
    EXPECT_EQ(list.currentItem(), ListView::row(&list, 3)) << "the last new row is selected";

    Orbo::CarregaLVW_GERAL(&list, "SELECT * FROM Movs WHERE Navio = ?", "x", false, nullptr, {"ninguém"});
    EXPECT_EQ(ListView::rowCount(&list), 4) << "no rows leave the list as it was";

    // Rewriting the selected row keeps its first cell and takes the last query row.
    list.setCurrentItem(ListView::row(&list, 0));
    // The mode letter works in lower case too. Beta comes last, so its date and amount end up
    // beside the name Alfa.
    Orbo::CarregaLVW_GERAL(&list, all, "a", false, nullptr, {"01"});
    EXPECT_EQ(row(0), QStringList({"Alfa", "31-12-2023", "15.00", "", "", "2023-12-31", "0000015.0000"}));
    EXPECT_TRUE(box.reports().isEmpty());
}

TEST_P(OrboListLoad, FailuresGoToTheErrorBox)
{
    // Reports pile up over the whole test, so the sizes and indexes below count from the first
    // failure.
    ReportRecorder box;
    // Nothing to do: no query, or a main connection never opened.
    ListView::addRow(&list, "kept");
    // The empty mode would clear the list, but a blank query returns before that, so the row
    // stays.
    Orbo::CarregaLVW_GERAL(&list, "  ", "");
    EXPECT_EQ(ListView::rowCount(&list), 1);
    // This copy keeps the real connection alive while an unopened one takes its place. The load
    // stops even though an open connection is passed to it, because the main one is what it
    // checks.
    const std::shared_ptr<Connection> principal = Orbo::connPrincipal();
    Orbo::connPrincipal() = std::make_shared<Connection>();
    Orbo::CarregaLVW_GERAL(&list, all, "", false, principal.get(), {"01"});
    EXPECT_EQ(ListView::rowCount(&list), 1);
    // The calls below pass no connection of their own, so the open one must be back first.
    Orbo::connPrincipal() = principal;
    EXPECT_TRUE(box.reports().isEmpty());

    // Mode "A" without a selected row.
    list.clearSelection();
    Orbo::CarregaLVW_GERAL(&list, all, "A", false, nullptr, {"01"});
    ASSERT_EQ(box.reports().size(), 1);
    EXPECT_EQ(box.reports().at(0).caption, "Class");
    EXPECT_EQ(box.reports().at(0).option, "Carrega LVW");

    // A Null amount stops the load after the rows added so far.
    ASSERT_TRUE(db().execute("INSERT INTO Movs (Utilizador, Navio, Data, Valor) VALUES ('01', 'Gama', '2024-02-01', NULL)"));
    Orbo::CarregaLVW_GERAL(&list, all, "", false, nullptr, {"01"});
    ASSERT_EQ(box.reports().size(), 2);
    EXPECT_EQ(box.reports().at(1).number, ErrorInfo::kInvalidUseOfNull);
    // Alfa, Beta and the row begun for Gama make 3: the row whose amount failed stays in the list.
    EXPECT_EQ(ListView::rowCount(&list), 3);

    // A tag that names no field of the query.
    Orbo::CarregaLVW_GERAL(&list, "SELECT NumRegisto FROM Movs", "");
    EXPECT_EQ(box.reports().last().number, ErrorInfo::kItemNotFound);
    // The three earlier rows were cleared before the missing field was noticed, and no new row was
    // added.
    EXPECT_EQ(ListView::rowCount(&list), 0);

    // A failing statement.
    Orbo::CarregaLVW_GERAL(&list, "SELECT * FROM NoSuchTable", "");
    EXPECT_NE(box.reports().last().number, 0);
}

// Parameterised tests run only for suites that are instantiated, and a derived fixture does not
// inherit this from its base, so each needs its own line.
WK_DB_ENGINES(OrboRows);
WK_DB_ENGINES(OrboListLoad);

} // namespace
} // namespace wk
