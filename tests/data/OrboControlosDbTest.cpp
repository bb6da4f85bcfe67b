// A combo box and a coded drop-down filled from a table, on both engines:
// one and two columns, conditions with bound values, the list's separators
// inside values, and names that are refused before anything runs.
#include "common/SelOpta.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "support/DbTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace wk {
namespace {

// A short form of DbTestEnv::column() with 0 as third argument. Columns accept nulls unless told
// otherwise, which the rows with a null key or a null text depend on.
ColumnSpec col(const QString &name, ColumnType type, bool nullable = true)
{
    return DbTestEnv::column(name, type, 0, nullable);
}

// The texts of the box from top to bottom, so that one comparison checks the lines, their number
// and their order.
QStringList lines(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// Two tables of the same shape: Cidades is filled here, and Chaves stays empty for the tests that
// bring their own keys and texts.
class OrboControlosDb : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // The base SetUp() may have skipped or failed without stopping this function, and without
        // a database the tables cannot be made.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char *table : {"Cidades", "Chaves"})
            tables << TableSpec{QString::fromLatin1(table),
                                {col("NumRegisto", ColumnType::Identity, false), col("Codigo", ColumnType::Text),
                                 col("Descricao", ColumnType::Text), col("Zona", ColumnType::Text)},
                                {}};
        createTables(tables);
        // The rows are chosen for the lists: keys out of order to show the sorting, 002 twice to
        // show that repeated lines are merged, one row with a null text and one with a null key.
        add("Cidades", "002", "Porto", "N");
        add("Cidades", "001", "Lisboa", "S");
        add("Cidades", "002", "Porto", "N");
        add("Cidades", "003", QVariant(), "N");
        add("Cidades", QVariant(), "Sem código", "S");
    }
    // An invalid QVariant stands for NULL. It is turned into a null of text type before it is
    // bound, so the parameter keeps the type of its column.
    void add(const QString &table, const QVariant &codigo, const QVariant &descricao, const QVariant &zona)
    {
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO %1 (Codigo, Descricao, Zona) VALUES (?, ?, ?)").arg(table),
            {codigo.isValid() ? codigo : QVariant(QMetaType::fromType<QString>()),
             descricao.isValid() ? descricao : QVariant(QMetaType::fromType<QString>()),
             zona.isValid() ? zona : QVariant(QMetaType::fromType<QString>())}))
            << db().lastError().description().toStdString();
    }
    long count(const QString &table) { return db().scalar("SELECT COUNT(*) FROM " + table).toLongLong(); }

    QList<TableSpec> tables;
};

TEST_P(OrboControlosDb, CarregarCmbFillsDistinctValuesOfOneOrTwoColumns)
{
    const struct
    {
        const char *name;
        QString campo;
        QString where;
        QString uniao;
        // Bound in the order of the question marks, those of the condition first and then those of
        // the union: S picks 001, and 002 picks Porto.
        QVariantList params;
        QStringList esperado;
    } rows[] = {
        {"one column, nulls skipped", "Codigo", "", "", {}, {"001", "002", "003"}},
        {"two columns", " Codigo , Descricao ", "", "", {}, {"001 - Lisboa", "002 - Porto", "003 - "}},
        {"three columns add nothing", "Codigo,Descricao,Zona", "", "", {}, {}},
        {"bound condition", "Codigo", "WHERE Zona = ?", "", {"S"}, {"001"}},
        {"union before the order",
         "Codigo",
         "WHERE Zona = ?",
         "UNION SELECT Descricao FROM Cidades WHERE Codigo = ?",
         {"S", "002"},
         {"001", "Porto"}},
    };
    for (const auto &row : rows) {
        QComboBox box;
        // An old line that must be gone afterwards, even in the case of three columns, where the
        // box is emptied and nothing is added.
        box.addItem("antiga");
        EXPECT_EQ(Orbo::Carregar_CMB(&box, row.campo, "Cidades", &db(), row.where, row.uniao, row.params), "");
        // A null text still gives a line, "003 - ", while a null key gives none. With the union
        // the sorting covers both halves, so 001 comes before Porto.
        EXPECT_EQ(lines(box), row.esperado) << row.name;
    }
    // Outside values in the condition are only values.
    for (const HostileInput &input : hostileInputs()) {
        // The zone N always finds 002 and 003. The outside text equals no description, so a line
        // more or less would mean that it had acted as part of the statement.
        QComboBox box;
        Orbo::Carregar_CMB(&box, "Codigo", "Cidades", &db(), "WHERE Descricao = ? OR Zona = ?", "",
                           {input.text, "N"});
        EXPECT_EQ(lines(box), QStringList({"002", "003"})) << input.name;
    }
}

TEST_P(OrboControlosDb, CarregarCmbLeavesTheBoxAloneWithoutAConnectionOrWithARefusedName)
{
    const struct
    {
        const char *name;
        QString campo;
        QString tabela;
    } rows[] = {
        {"statement in the table", "Codigo", "Cidades; DROP TABLE Cidades"},
        {"path as table", "Codigo", "../x"},
        {"comment in a column", "Codigo--", "Cidades"},
        {"quote in the second column", "Codigo,Descricao'", "Cidades"},
        {"empty second column", "Codigo,", "Cidades"},
        {"blank column", "  ", "Cidades"},
        {"blank table", "Codigo", ""},
        {"greek", "Ωμέγα x", "Cidades"},
    };
    // A refused name leaves even the old line in place: the names are checked before the box is
    // emptied.
    for (const auto &row : rows) {
        QComboBox box;
        box.addItem("antiga");
        Orbo::Carregar_CMB(&box, row.campo, row.tabela, &db());
        EXPECT_EQ(lines(box), QStringList({"antiga"})) << row.name;
    }
    // The five rows of SetUp() are still there, so the DROP TABLE in the first case did not run.
    EXPECT_EQ(count("Cidades"), 5);

    QComboBox box;
    box.addItem("antiga");
    Orbo::Carregar_CMB(&box, "Codigo", "Cidades", nullptr);
    // Never opened; it must be treated just like the null pointer above.
    Connection closed;
    Orbo::Carregar_CMB(&box, "Codigo", "Cidades", &closed);
    EXPECT_EQ(lines(box), QStringList({"antiga"}));
}

TEST_P(OrboControlosDb, CarregarEselBuildsTheCodedList)
{
    SelOpta esel;
    // Passed by reference: a blank name is replaced by the key column, and the caller sees the
    // change.
    QString descricao = QStringLiteral(" ");
    EXPECT_EQ(Orbo::Carregar_ESEL(&esel, "Codigo", descricao, "Cidades", &db()), "");
    EXPECT_EQ(descricao, "Codigo") << "a blank text column becomes the key column";
    // Each entry is key, colon, text and semicolon. The double 002 appears once, and the row with
    // a null key is left out.
    EXPECT_EQ(esel.Lista(), "001:001;002:002;003:003;");

    descricao = "Descricao";
    Orbo::Carregar_ESEL(&esel, "Codigo", descricao, "Cidades", &db(), "WHERE Zona = ?", {"N"});
    // A null text leaves its entry with nothing after the colon; the key can still be chosen.
    EXPECT_EQ(esel.Lista(), "002:Porto;003:;");
    EXPECT_EQ(esel.Chave(), "002") << "the first line is selected";
    EXPECT_EQ(Orbo::Descricao_Esel(&esel), "Porto");
}

TEST_P(OrboControlosDb, CarregarEselKeepsTheListWholeWhenValuesHoldItsSeparators)
{
    // A key holding a semicolon or a colon could not be read back from the list, so A;B and K:1
    // are left out. In a text, a semicolon becomes a comma and a colon stays, since the first
    // colon of an entry is the one that ends the key.
    add("Chaves", "A;B", "chave com ponto e vírgula", "");
    add("Chaves", "K:1", "chave com dois pontos", "");
    add("Chaves", "M", "um;dois", "");
    add("Chaves", "T", "10:30", "");
    SelOpta esel;
    QString descricao = "Descricao";
    Orbo::Carregar_ESEL(&esel, "Codigo", descricao, "Chaves", &db());
    EXPECT_EQ(esel.Lista(), "M:um,dois;T:10:30;");
    EXPECT_EQ(esel.Combo1->count(), 2);
    // T:10:30 has two colons, so choosing T and reading 10:30 shows that the entry is divided at
    // the first.
    esel.setChave("T");
    EXPECT_EQ(esel.Chave(), "T");
    EXPECT_EQ(Orbo::Descricao_Esel(&esel), "10:30");
}

TEST_P(OrboControlosDb, CarregarEselTakesHostileTextsAsPlainValues)
{
    int n = 0;
    // Each text is stored both as description and as zone under its own key, H0, H1 and so on. The
    // loop below can then fetch it with the text itself as the bound value.
    for (const HostileInput &input : hostileInputs())
        add("Chaves", QStringLiteral("H%1").arg(n++), input.text, input.text);
    SelOpta esel;
    QString descricao = "Descricao";
    n = 0;
    for (const HostileInput &input : hostileInputs()) {
        Orbo::Carregar_ESEL(&esel, "Codigo", descricao, "Chaves", &db(), "WHERE Zona = ?", {input.text});
        // Counts in step with the inserts above; both loops must go through the inputs in the same
        // order.
        const QString key = QStringLiteral("H%1").arg(n++);
        EXPECT_EQ(esel.Lista(), key + u':' + input.text + u';') << input.name;
        // The list holds the whole text, but Descricao_Lista() returns at most 200 characters of
        // it.
        EXPECT_EQ(Orbo::Descricao_Lista(esel.Lista(), key), input.text.left(200)) << input.name;
    }
}

TEST_P(OrboControlosDb, CarregarEselLeavesTheDropDownAloneWithoutAConnectionOrWithARefusedName)
{
    SelOpta esel;
    // A list already there, which each refused call below must leave as it is.
    esel.setLista("X:Antiga;");
    QString descricao = "Descricao";
    Orbo::Carregar_ESEL(&esel, "Codigo", descricao, "Cidades; DROP TABLE Cidades", &db());
    Orbo::Carregar_ESEL(&esel, "Codigo", descricao, "../x", &db());
    // The name of the text column is passed by reference, so even a hostile one needs a variable.
    QString hostil = "Descricao) --";
    Orbo::Carregar_ESEL(&esel, "Codigo", hostil, "Cidades", &db());
    Orbo::Carregar_ESEL(&esel, "Codigo'", descricao, "Cidades", &db());
    Orbo::Carregar_ESEL(&esel, "Codigo", descricao, "Cidades", nullptr);
    Connection closed;
    Orbo::Carregar_ESEL(&esel, "Codigo", descricao, "Cidades", &closed);
    EXPECT_EQ(esel.Lista(), "X:Antiga;");
    EXPECT_EQ(esel.Combo1->count(), 1);
    EXPECT_EQ(count("Cidades"), 5);

    // A read that fails once the list was emptied leaves it empty.
    Orbo::Carregar_ESEL(&esel, "Codigo", descricao, "TabelaQueNaoExiste", &db());
    // Here the name was acceptable and the connection open, so the old list had already been
    // removed when the read failed.
    EXPECT_EQ(esel.Lista(), "");
}

WK_DB_ENGINES(OrboControlosDb);

} // namespace
} // namespace wk
