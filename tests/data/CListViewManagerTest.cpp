// The list-view manager: columns and their formats, number text and sort
// keys, loading from a query on both engines, items, selection and the
// list's events driven with QTest.
#include "common/Session.h"
#include "data/CListViewManager.h"
#include "data/ListView.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace wk {
namespace {

using Item = QTreeWidgetItem;

// Reads the top-level rows from top to bottom as they stand at the moment, so one comparison
// checks both the contents and the order after a sort, insertion or removal.
QStringList columnTexts(const QTreeWidget &list, int column)
{
    QStringList texts;
    for (int r = 0; r < list.topLevelItemCount(); ++r)
        texts << list.topLevelItem(r)->text(column);
    return texts;
}

// --- Columns -------------------------------------------------------------------

class ManagerColumns : public ::testing::Test
{
protected:
    void SetUp() override { manager.setListView(&list); }
    // Declared before the manager, so it is destroyed after it: members go in reverse order, and
    // the manager works on this list without owning it.
    QTreeWidget list;
    CListViewManager manager;
};

// Both assignments check their whole argument before touching anything. The two columns and one
// row set up first are there to show that a refusal leaves the list as it was.
TEST_F(ManagerColumns, RefusedDefinitionsShowTheirMessageAndChangeNothing)
{
    ASSERT_TRUE(manager.AssignColumns({"Código", 1200, 0, "Nome", 3000, 0}));
    ListView::addRow(&list, QStringLiteral("linha"));

    struct Case
    {
        const char *name;
        QVariantList columns;
        QString text;
        MessageIcon icon;
        QString title;
    };
    // Column values come in threes of caption, width and alignment, so seven values can't be
    // split. The second case has the right count but gives the first column alignment 1, which is
    // right.
    const Case cases[] = {
        {"seven values", {"A", 1, 0, "B", 1, 0, "C"}, "Erro Na Definição das Colunas", MessageIcon::None, ""},
        {"first column right aligned", {"A", 1, 1}, "A Primeira Coluna do ListView Tem Que Ser Alinhada à Esquerda!",
         MessageIcon::Exclamation, "Atenção:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case keeps the count of shown messages at one.
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(c.text, MessageAnswer::Ok);
        EXPECT_FALSE(manager.AssignColumns(c.columns));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().first().icon, c.icon);
        if (!c.title.isEmpty()) {
            EXPECT_EQ(dialogs.shown().first().title, c.title);
        }
        EXPECT_EQ(list.columnCount(), 2);
        EXPECT_EQ(list.topLevelItemCount(), 1);
    }

    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Erro Na Definição das Formatações!"), MessageAnswer::Ok);
    // Formats also come in threes, one group for each column. One group for two columns is
    // refused, and the definitions stay at two because no sort key was added.
    EXPECT_FALSE(manager.AssignFormats({1, 2, ""}));
    EXPECT_TRUE(dialogs.failures().isEmpty());
    EXPECT_EQ(manager.columnDefinitions().size(), 2);
}

// Column types 1 and 3 each get a hidden sort-key column behind the visible ones, so three columns
// become five. A header's tag holds the zero-based index of the column to sort by: its own index
// when it has no key, else that of the key.
TEST_F(ManagerColumns, FormatsMakeSortKeysAndPointTheHeadersAtThem)
{
    ASSERT_TRUE(manager.AssignColumns({"Nome", 3000, 0, "Valor", 1500, 1, "Data", 1200, 2}));
    ASSERT_TRUE(manager.AssignFormats({9, 3, "lista", 1, 2, "", 3, 0, ""}));
    const auto &defs = manager.columnDefinitions();
    ASSERT_EQ(defs.size(), 5);
    EXPECT_EQ(defs[0].ColumnType, 0); // type 9 keeps the type...
    EXPECT_EQ(defs[0].DecimalPlaces, 3); // ...but sets decimals and list
    EXPECT_EQ(defs[0].DefValuesList, "lista");
    // The number in a key's caption is the one-based position of its visible column: Valor is at
    // index 1 and gives 2. SourceIndex holds the same link zero-based, so Data has 3 in the
    // caption and 2 in SourceIndex.
    EXPECT_EQ(defs[3].ColumnCaption, "Tarvo_ORD_2_Valor");
    EXPECT_EQ(defs[4].ColumnCaption, "Tarvo_ORD_3_Data");
    EXPECT_TRUE(defs[3].IsSortKey);
    EXPECT_EQ(defs[4].SourceIndex, 2);
    EXPECT_EQ(ListView::tag(&list, 0), "0");
    EXPECT_EQ(ListView::tag(&list, 1), "3");
    EXPECT_EQ(ListView::tag(&list, 2), "4");
    // 3000 twips are 200 pixels; sort keys are hidden columns.
    EXPECT_EQ(list.columnWidth(0), 200);
    EXPECT_TRUE(list.isColumnHidden(3));
    EXPECT_FALSE(list.isColumnHidden(2));
    EXPECT_EQ(ListView::alignment(&list, 1), Qt::AlignRight);
}

// A visible column appended later goes in front of the keys that already exist, which moves them
// to the right. The key of Valor ends at index 3 once Nome and Data are in, so the header tag has
// to follow it; a stale tag would sort by the wrong column.
TEST_F(ManagerColumns, AppendedColumnsKeepVisibleColumnsBeforeSortKeys)
{
    manager.AppendColumns("Valor", 1500, 1, 1, 2, "", "Valor");
    manager.AppendColumns("Nome", 3000, 0, 0, 0, "", "Nome");
    manager.AppendColumns("Data", 1200, 0, 3, 0, "", "Data");
    const auto &defs = manager.columnDefinitions();
    ASSERT_EQ(defs.size(), 5);
    QStringList captions;
    for (const auto &d : defs)
        captions << d.ColumnCaption;
    EXPECT_EQ(captions, QStringList({"Valor", "Nome", "Data", "Tarvo_ORD_1_Valor", "Tarvo_ORD_3_Data"}));
    // Only visible columns have a field name; the sort keys are left out.
    EXPECT_EQ(manager.fields(), QStringList({"Valor", "Nome", "Data"}));
    EXPECT_EQ(ListView::tag(&list, 0), "3");
    EXPECT_EQ(ListView::tag(&list, 1), "1");
    EXPECT_EQ(ListView::tag(&list, 2), "4");
    EXPECT_EQ(list.columnCount(), 5);
}

// Both lookups go by field name, but SetColumnVisible ignores case and keeps blanks, while
// SetColumnOrder trims the name first. A name with a stray blank therefore works in one and does
// nothing in the other.
TEST_F(ManagerColumns, FieldLookupsFollowTheirOwnTrimmingRules)
{
    manager.AppendColumns("Nome", 3000, 0, 0, 0, "", "Nome");
    manager.AppendColumns("Email", 3000, 0, 0, 0, "", "Email");
    manager.SetColumnVisible(QStringLiteral(" Nome"), false); // not trimmed: no match
    EXPECT_FALSE(list.isColumnHidden(0));
    manager.SetColumnVisible(QStringLiteral("NOME"), false);
    EXPECT_TRUE(list.isColumnHidden(0));
    manager.SetColumnVisible(QStringLiteral("nome"), true);
    EXPECT_FALSE(list.isColumnHidden(0));
    manager.SetColumnOrder(QStringLiteral(" Email "), 1); // trimmed: found
    // Positions given to SetColumnOrder count from 1 while visualIndex counts from 0, so position
    // 1 is visual index 0. With two columns, -1 puts Email back at index 1.
    EXPECT_EQ(list.header()->visualIndex(1), 0);
    manager.SetColumnOrder(QStringLiteral("Email"), -1);
    EXPECT_EQ(list.header()->visualIndex(1), 1);
}

// --- Number text and sort keys ------------------------------------------------------

TEST(ManagerNumbers, NumberTextHasExactDecimalsAndNoGrouping)
{
    struct Case
    {
        const char *name;
        const char *value;
        int decimals;
        QString text;
    };
    const Case cases[] = {
        {"padded decimals", "1234.5", 2, "1234.50"},
        {"rounded", "1234567.891", 2, "1234567.89"},
        {"negative", "-1234.5", 2, "-1234.50"},
        {"whole", "7", 0, "7"},
        {"zero", "0", 2, "0.00"},
        {"more than four decimals", "1.23456", 6, "1.2346"},
        {"negative rounding to zero", "-0.001", 2, "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The result of parse is dereferenced unchecked, so each value in the table has to be a
        // valid number.
        EXPECT_EQ(CListViewManager::FormatNumberText(*Money::parse(c.value), c.decimals, "."), c.text);
    }
    EXPECT_EQ(CListViewManager::FormatNumberText(*Money::parse("2.5"), 1, ","), "2,5");
}

// A key is text that sorts like its number: 15 whole digits, a point and 4 decimals. A negative
// value is written as a minus and 10^15 less its size, so -5 becomes -999999999999995.0000 and -1
// becomes -999999999999999.0000. The larger negative thus gets the smaller text, and the minus
// sign sorts before the digit 0.
TEST(ManagerNumbers, SortKeysOrderAsTheNumbersNegativesIncluded)
{
    EXPECT_EQ(CListViewManager::NumberSortKey(Money()), "000000000000000.0000");
    EXPECT_EQ(CListViewManager::NumberSortKey(*Money::parse("1234.5")), "000000000001234.5000");

    // The two extremes are the limits of a 64-bit integer with four decimals, and their 15 whole
    // digits just fill the key. The smallest value stands last, so the list isn't sorted to begin
    // with.
    const QStringList values = {"-1234.5", "-5", "-1", "-0.5", "-0.0001", "0", "0.5", "1", "99.99", "1234.5",
                                "922337203685477.5807", "-922337203685477.5807"};
    QList<Money> numbers;
    for (const QString &v : values)
        numbers << *Money::parse(v);
    QList<Money> byKey = numbers;
    std::sort(byKey.begin(), byKey.end(), [](Money a, Money b) {
        return CListViewManager::NumberSortKey(a) < CListViewManager::NumberSortKey(b);
    });
    // The expected order comes from comparing the Money values themselves, so the test holds for
    // any key format that sorts correctly.
    QList<Money> byValue = numbers;
    std::sort(byValue.begin(), byValue.end());
    EXPECT_EQ(byKey, byValue);
}

// --- Loading -------------------------------------------------------------------------

class ManagerLoad : public DbTestEnv
{
protected:
    // The base class goes first because it provides the database. If it skipped or failed, the
    // rest must not run, since db() would have nothing to work on.
    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({TableSpec{"Navios",
                                {column("NumRegisto", ColumnType::Identity), column("Nome", ColumnType::Text),
                                 column("Valor", ColumnType::Money, 0, true), column("Data", ColumnType::Text),
                                 column("Tipo", ColumnType::Text), column("Hora", ColumnType::Text),
                                 column("Armador", ColumnType::Text)},
                                {}}});
        // Eco has no Valor, which is bound as a NULL and shows how a missing number is loaded,
        // shown and sorted. Its Tipo is empty, so it matches no code.
        const struct
        {
            const char *nome;
            const char *valor;
            const char *data;
            const char *tipo;
        } rows[] = {{"Alfa", "10.5", "2011-05-16", "S"},   {"Bravo", "-5", "2010-01-02", "N"},
                    {"Charlie", "-1234.5", "2012-12-31", "S"}, {"Delta", "2", "2009-07-01", "N"},
                    {"Eco", nullptr, "2011-01-01", ""}};
        for (const auto &r : rows) {
            ASSERT_TRUE(db().execute("INSERT INTO Navios (Nome, Valor, Data, Tipo, Hora, Armador) "
                                     "VALUES (?, ?, ?, ?, ?, ?)",
                                     {r.nome, r.valor ? QVariant::fromValue(*Money::parse(r.valor)) : QVariant(),
                                      r.data, r.tipo, "9:5", "Tarvo"}));
        }
        manager.setListView(&list);
        // The five visible columns take cells 0 to 4. Each type other than 0 adds a hidden key, so
        // Valor, Data, Tipo and Hora have theirs in cells 5 to 8 and Nome sorts by its own text.
        manager.AppendColumns("Nome", 3000, 0, 0, 0, "", "Nome");
        manager.AppendColumns("Valor", 1500, 1, 1, 2, "", "Valor");
        manager.AppendColumns("Data", 1200, 0, 3, 0, "", "Data");
        // The list pairs a stored code with the text to show: S is shown as Sim.
        manager.AppendColumns("Tipo", 900, 0, 4, 0, "S:Sim;N:Não;", "Tipo");
        manager.AppendColumns("Hora", 900, 0, 5, 0, "", "Hora");
    }
    // Undoes SetUp in reverse, with the session reset before the base class takes the database
    // down.
    void TearDown() override
    {
        Session::reset();
        DbTestEnv::TearDown();
    }

    // Tests hand Load a copy of this text, because Load takes the statement by reference and
    // changes it.
    QString sql = QStringLiteral("SELECT NumRegisto, Nome, Valor, Data, Tipo, Hora FROM Navios "
                                 "WHERE Armador = ? ORDER BY NumRegisto");
    QTreeWidget list;
    CListViewManager manager;
};

// RecordCount comes once, before the first row is in the list, and ActualRecord after each row has
// been added. A handler can therefore size a progress bar from the first and read the new row in
// the second.
TEST_P(ManagerLoad, LoadsRowsWithFormatsTagsAndEventsInOrder)
{
    QStringList events;
    QObject::connect(&manager, &CListViewManager::RecordCount, [&](int &n) {
        events << QStringLiteral("count %1 rows %2").arg(n).arg(list.topLevelItemCount());
    });
    QObject::connect(&manager, &CListViewManager::ActualRecord, [&](int &n) {
        events << QStringLiteral("record %1 rows %2").arg(n).arg(list.topLevelItemCount());
    });
    // The blanks around the statement are trimmed in the caller's own variable, which is why it
    // equals the plain query afterwards.
    QString statement = "  " + sql + " ";
    manager.Load(db(), statement, {"Tarvo"});

    EXPECT_EQ(statement, sql);
    EXPECT_EQ(manager.LastSQL(), sql);
    EXPECT_EQ(manager.FirstSQL(), sql);
    EXPECT_EQ(events, QStringList({"count 5 rows 0", "record 1 rows 1", "record 2 rows 2", "record 3 rows 3",
                                   "record 4 rows 4", "record 5 rows 5"}));
    ASSERT_EQ(list.topLevelItemCount(), 5);
    Item *alfa = list.topLevelItem(0);
    EXPECT_EQ(alfa->text(0), "Alfa");
    // Cells show the formatted value: two decimals for the number, day first for the date, the
    // text behind the code, and 9:5 with each part padded to 0905.
    EXPECT_EQ(alfa->text(1), "10.50");
    EXPECT_EQ(alfa->text(2), "16-05-2011");
    EXPECT_EQ(alfa->text(3), "Sim");
    EXPECT_EQ(alfa->text(4), "0905");
    // Hidden keys: number, date, coded, time.
    EXPECT_EQ(alfa->text(5), "000000000000010.5000");
    EXPECT_EQ(alfa->text(6), "2011-05-16");
    EXPECT_EQ(alfa->text(7), "S");
    EXPECT_EQ(alfa->text(8), "9:5");
    // A NULL is shown as zero, but its key is twenty zeros without a point. As the point sorts
    // before the digit 0, this key falls after that of a real zero and before that of 1, so Eco
    // sorts between Bravo with -5 and Delta with 2.
    EXPECT_EQ(list.topLevelItem(4)->text(1), "0.00");
    EXPECT_EQ(list.topLevelItem(4)->text(5), "00000000000000000000");
    EXPECT_TRUE(ListView::isChecked(alfa));
    // NumRegisto has no column of its own; its value is kept as the row's tag, and GetColumnValue
    // finds it there by name.
    EXPECT_EQ(CListViewManager::itemTag(alfa).toInt(), 1);
    EXPECT_EQ(manager.GetColumnValue("Valor", 1).toDouble(), 10.5);
    // Reading a cell gives the underlying value, as in the ISO date, and not the text shown in the
    // list.
    EXPECT_EQ(manager.GetColumnValue("Data", 1).toString(), "2011-05-16");
    EXPECT_EQ(manager.GetColumnValue("NumRegisto", 3).toInt(), 3);
}

// Column numbers count from 1, so click 2 sorts Valor at index 1. The direction belongs to the
// manager and not to a header: it flips at each click, even when the click is on another column.
TEST_P(ManagerLoad, HeaderClicksSortByTheHiddenKeys)
{
    QString statement = sql;
    manager.Load(db(), statement, {"Tarvo"});
    // The first click on any header sorts descending.
    manager.lvwColumnClick(2);
    EXPECT_EQ(columnTexts(list, 0), QStringList({"Alfa", "Delta", "Eco", "Bravo", "Charlie"}));
    EXPECT_EQ(ListView::headerText(&list, 1), "Valor (Des.)");
    manager.lvwColumnClick(2);
    EXPECT_EQ(columnTexts(list, 0), QStringList({"Charlie", "Bravo", "Eco", "Delta", "Alfa"}));
    EXPECT_EQ(ListView::headerText(&list, 1), "Valor (Asc.)");
    // Next click on another header flips the order again; the old mark goes.
    manager.lvwColumnClick(3);
    // Newest date first, by the hidden ISO key. Sorting the shown texts instead would put Eco's
    // 01-01-2011 last, after Delta's 01-07-2009.
    EXPECT_EQ(columnTexts(list, 0), QStringList({"Charlie", "Alfa", "Eco", "Bravo", "Delta"}));
    EXPECT_EQ(ListView::headerText(&list, 1), "Valor");
    // A coded column sorts by its shown text.
    manager.OrderByField(QStringLiteral("TIPO "), 0);
    EXPECT_EQ(columnTexts(list, 3).first(), "");
    EXPECT_EQ(columnTexts(list, 3).last(), "Sim");
}

// A cancel takes effect one row late: set before loading, it still lets row 1 in, and set in the
// event of row 2 it lets row 3 in. The flag is cleared by the load that obeys it, so the next load
// runs in full.
TEST_P(ManagerLoad, CancelKeepPositionReloadAndFailure)
{
    QString statement = sql;
    manager.setCancel(true);
    manager.Load(db(), statement, {"Tarvo"});
    EXPECT_EQ(list.topLevelItemCount(), 1);
    EXPECT_FALSE(manager.Cancel());

    // Cancel from the record event after row 2 lets 3 rows in.
    auto stop = QObject::connect(&manager, &CListViewManager::ActualRecord, [&](int &n) {
        if (n == 2)
            manager.setCancel(true);
    });
    // An empty statement repeats the last one together with its parameters; the query has a
    // placeholder, yet no values are passed again.
    QString none;
    manager.Load(db(), none);
    EXPECT_EQ(list.topLevelItemCount(), 3);
    QObject::disconnect(stop);

    // The selected fifth row is kept; a shorter result selects its last row.
    manager.Load(db());
    manager.SetSelectedItem(5);
    QString shorter = QStringLiteral("SELECT NumRegisto, Nome, Valor, Data, Tipo, Hora FROM Navios "
                                     "WHERE NumRegisto <= ? ORDER BY NumRegisto");
    manager.Load(db(), shorter, {2});
    ASSERT_EQ(list.topLevelItemCount(), 2);
    // Position 5 no longer exists in a result of two rows, so the last row becomes selected,
    // current and bold. FirstSQL keeps the very first statement even though another has been
    // loaded since.
    EXPECT_EQ(manager.selectedItem(), list.topLevelItem(1));
    EXPECT_EQ(manager.LastItemClicked(), list.topLevelItem(1));
    EXPECT_TRUE(list.topLevelItem(1)->font(0).bold());
    EXPECT_EQ(manager.FirstSQL(), sql);

    // A value that is no outside text: the parameter is bound, never spliced.
    QString quoted = sql;
    manager.Load(db(), quoted, {"Tarvo' OR '1'='1"});
    EXPECT_EQ(list.topLevelItemCount(), 0);
    // With no rows left there is no current row either, so a pointer to a row of the previous
    // result isn't kept.
    EXPECT_EQ(manager.LastItemClicked(), nullptr);

    ScriptedDialogHost dialogs;
    // No text is expected because the wording comes from the database engine. The failure reaches
    // the user as one critical message, and Load doesn't throw.
    dialogs.expectMessage(MessageAnswer::Ok);
    QString broken = QStringLiteral("SELECT Nada FROM TabelaQueNaoExiste");
    manager.Load(db(), broken);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Critical);
    EXPECT_TRUE(dialogs.shown().first().text.contains(" - "));
}

// With no earlier statement to repeat, an empty one clears the rows and stops there: no
// RecordCount is raised, and the changed header text shows that the headers aren't rebuilt.
TEST_P(ManagerLoad, EmptyStatementWithNothingLoadedOnlyEmptiesTheList)
{
    ListView::addRow(&list, QStringLiteral("velha"));
    ListView::setHeaderText(&list, 0, QStringLiteral("Mudado"));
    int counts = 0;
    QObject::connect(&manager, &CListViewManager::RecordCount, [&](int &) { ++counts; });
    QString none;
    manager.Load(db(), none);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(counts, 0);
    EXPECT_EQ(ListView::headerText(&list, 0), "Mudado");
}

// AddItem appends the row of its query and raises ListItemClick once, with the new row as both the
// clicked and the previous item. UpdateSelectedItem rewrites the cells of the selected row in
// place, so pointers to that row stay valid.
TEST_P(ManagerLoad, AddItemAndUpdateSelectedItem)
{
    QSignalSpy clicks(&manager, &CListViewManager::ListItemClick);
    manager.AddItem(db(), "SELECT NumRegisto, Nome, Valor, Data, Tipo, Hora FROM Navios WHERE Nome = ?", {"Delta"});
    ASSERT_EQ(list.topLevelItemCount(), 1);
    Item *delta = list.topLevelItem(0);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.first().at(0).value<Item *>(), delta);
    EXPECT_EQ(clicks.first().at(1).value<Item *>(), delta);
    // Unchecked first because new rows come checked; the mark has to survive the update.
    ListView::setChecked(delta, false);
    manager.UpdateSelectedItem(db(), "SELECT NumRegisto, Nome, Valor, Data, Tipo, Hora FROM Navios WHERE Nome = ?",
                               {"Bravo"});
    EXPECT_EQ(delta->text(0), "Bravo");
    EXPECT_EQ(delta->text(1), "-5.00");
    EXPECT_EQ(CListViewManager::itemTag(delta).toInt(), 4); // the tag stays
    EXPECT_FALSE(ListView::isChecked(delta));
}

// The tests above are parameterised, so their bodies run only once the suite is instantiated with
// its database engines.
WK_DB_ENGINES(ManagerLoad);

// --- Items -----------------------------------------------------------------------

class ManagerItems : public ::testing::Test
{
protected:
    // Uses the same column types as the loading tests but needs no database, so cells 5 to 8 again
    // hold the keys of Valor, Data, Sim and Hora.
    void SetUp() override
    {
        manager.setListView(&list);
        manager.AppendColumns("Nome", 3000, 0, 0, 0, "", "Nome");
        manager.AppendColumns("Valor", 1500, 1, 1, 2, "", "Valor");
        manager.AppendColumns("Data", 1200, 0, 3, 0, "", "Data");
        manager.AppendColumns("Sim", 900, 0, 4, 0, "S:Sim;N:Não;", "Sim");
        manager.AppendColumns("Hora", 900, 0, 5, 0, "", "Hora");
        // The columns need 200, 100, 80, 60 and 60 pixels, 500 in all, so the rows and headers
        // that the mouse tests click lie inside the list.
        list.resize(800, 400);
    }
    // Rows "r1".."rN", tagged 1..N, the first selected and current.
    void fill(int n)
    {
        for (int i = 1; i <= n; ++i) {
            // Appending returns a position that counts from 1, which the cell methods take as it
            // is, while topLevelItem needs one less.
            const int pos = manager.AddNewItem();
            manager.SetColumnValue("Nome", QStringLiteral("r%1").arg(i), pos);
            manager.SetColumnValue("Valor", i * 10, pos);
            CListViewManager::setItemTag(list.topLevelItem(pos - 1), i);
        }
        // Each appended row takes the selection, so it has to be moved back to the first row at
        // the end.
        manager.SetSelectedItem(1);
    }
    QTreeWidget list;
    CListViewManager manager;
};

// The cases write to the same row one after another and check three things: the shown cell, the
// hidden key and the value read back. Nome has no key, so both cell numbers are 0.
TEST_F(ManagerItems, CellsAreWrittenAndReadByTheirColumnType)
{
    fill(1);
    struct Case
    {
        const char *field;
        QVariant value;
        int cell;
        QString shown;
        int keyCell;
        QString key;
        QVariant read;
    };
    // A null number is stored as a real zero, with the point in its key. The code n finds N
    // without regard to case, but the key keeps the letter as it was given. Blanks around a field
    // name and its case don't matter.
    const Case cases[] = {
        {"Valor", 1234.5, 1, "1234.50", 5, "000000000001234.5000", 1234.5},
        {"Valor", QVariant(), 1, "0.00", 5, "000000000000000.0000", 0.0},
        {"Valor", -5, 1, "-5.00", 5, "-999999999999995.0000", -5.0},
        {"Data", "2011-05-16", 2, "16-05-2011", 6, "2011-05-16", "2011-05-16"},
        {"Sim", "n", 3, "Não", 7, "n", "n"},
        {"Sim", "", 3, "", 7, "", ""},
        {"Hora", "9:5", 4, "0905", 8, "9:5", "9:5"},
        {" nome ", "Zulu", 0, "Zulu", 0, "Zulu", "Zulu"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        manager.SetColumnValue(c.field, c.value, 1);
        Item *item = list.topLevelItem(0);
        EXPECT_EQ(item->text(c.cell), c.shown);
        EXPECT_EQ(item->text(c.keyCell), c.key);
        EXPECT_EQ(manager.GetColumnValue(c.field, 1), c.read);
    }
    // No number for a number column: neither cell changes, the caller hears.
    EXPECT_ANY_THROW(manager.SetColumnValue("Valor", "abc", 1));
    // The text left by the last valid write to Valor, the -5 case.
    EXPECT_EQ(list.topLevelItem(0)->text(1), "-5.00");
}

// A manager whose list has no columns or rows answers reads with an invalid QVariant and ignores
// writes, so callers need no check before asking.
TEST_F(ManagerItems, IndexesAndIdFieldOfCellAccess)
{
    CListViewManager empty;
    QTreeWidget emptyList;
    empty.setListView(&emptyList);
    EXPECT_FALSE(empty.GetColumnValue("Nome").isValid());
    empty.SetColumnValue("Nome", "x"); // nothing, no failure

    fill(3);
    manager.SetSelectedItem(2);
    // A negative index stands for the selected row, and the caller's variable is set to 0, the
    // number that means the same. An index past the end isn't clamped but gives an invalid value.
    QVariant index(-5);
    EXPECT_EQ(manager.GetColumnValue("Nome", index), "r2");
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(manager.GetColumnValue("Nome", 9).isValid());
    EXPECT_FALSE(manager.GetColumnValue("Nada", 1).isValid());

    // With no id field assigned, a blank name is the id field.
    manager.SetColumnValue("", 77, 1);
    EXPECT_EQ(CListViewManager::itemTag(list.topLevelItem(0)), 77);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "r1");
    // Once the id field has a name, that name leads to the row's tag, without regard to case and
    // without a column of that name.
    manager.setIdField("Codigo");
    manager.SetColumnValue("codigo", "C9", 3);
    EXPECT_EQ(manager.GetColumnValue("CODIGO", 3), "C9");
}

// AddNewItem without a position makes the new row selected, current and bold and takes the bold
// from the old one, but raises no ListItemClick, unlike AddItem. Code that relies on the event has
// to act by itself after this call.
TEST_F(ManagerItems, AppendedItemIsCheckedSelectedCurrentAndBoldWithoutEvents)
{
    fill(2);
    QSignalSpy clicks(&manager, &CListViewManager::ListItemClick);
    const int pos = manager.AddNewItem();
    EXPECT_EQ(pos, 3);
    Item *added = list.topLevelItem(2);
    EXPECT_TRUE(ListView::isChecked(added));
    EXPECT_EQ(manager.selectedItem(), added);
    EXPECT_EQ(manager.LastItemClicked(), added);
    EXPECT_TRUE(added->font(0).bold());
    EXPECT_FALSE(list.topLevelItem(0)->font(0).bold());
    EXPECT_EQ(clicks.count(), 0);
    // Five visible cells and four sort keys.
    EXPECT_EQ(added->columnCount(), 9);
}

// Inserting returns 0 and not the position, so the new row has to be found through the selection.
// Texts, hidden keys and tags all move down together; a tag left behind would tie a row to another
// record's id.
TEST_F(ManagerItems, InsertedRowMovesTextsWithTheirIds)
{
    fill(4);
    EXPECT_EQ(manager.AddNewItem(2), 0);
    EXPECT_EQ(columnTexts(list, 0), QStringList({"r1", "", "r2", "r3", "r4"}));
    EXPECT_EQ(columnTexts(list, 5).mid(2), QStringList({"000000000000020.0000", "000000000000030.0000",
                                                          "000000000000040.0000"}));
    EXPECT_EQ(manager.selectedItem(), list.topLevelItem(1));
    QVariantList tags;
    for (int r = 0; r < 5; ++r)
        tags << CListViewManager::itemTag(list.topLevelItem(r));
    EXPECT_EQ(tags, QVariantList({1, QVariant(), 2, 3, 4}));

    // A position past the end doesn't append: with five rows, 9 is taken as 5 and the new row goes
    // in front of the last one.
    EXPECT_EQ(manager.AddNewItem(9), 0);
    EXPECT_EQ(columnTexts(list, 0), QStringList({"r1", "", "r2", "r3", "", "r4"}));

    CListViewManager other;
    QTreeWidget otherList;
    other.setListView(&otherList);
    // Inserting into a list with neither columns nor rows throws instead of returning 0.
    EXPECT_ANY_THROW(other.AddNewItem(1));
}

// Index 0 removes the selected row. The row that moves up into the gap becomes current, and if the
// last row was removed, the new last one does.
TEST_F(ManagerItems, RemovingSelectsTheRowThatTakesThePlace)
{
    fill(4);
    manager.SetSelectedItem(2);
    manager.RemoveItemIndex(0);
    EXPECT_EQ(columnTexts(list, 0), QStringList({"r1", "r3", "r4"}));
    EXPECT_EQ(manager.LastItemClicked(), list.topLevelItem(1));
    manager.RemoveItemIndex(3);
    EXPECT_EQ(manager.LastItemClicked(), list.topLevelItem(1)); // the new last
    manager.RemoveItemIndex(7); // out of range: nothing
    EXPECT_EQ(list.topLevelItemCount(), 2);

    // Marks are compared with regard to case, so only the row tagged with the capital X goes, and
    // the current row moves to the one that remains.
    CListViewManager::setItemTag(list.topLevelItem(0), "x");
    CListViewManager::setItemTag(list.topLevelItem(1), "X");
    manager.SetSelectedItem(2);
    manager.RemoveMarkedItems("X");
    EXPECT_EQ(columnTexts(list, 0), QStringList({"r1"}));
    EXPECT_EQ(manager.LastItemClicked(), list.topLevelItem(0));

    // Rows the owner deletes do not stay the current row.
    delete list.topLevelItem(0);
    // Deleting an item takes it out of the list without going through the manager. Its remembered
    // row has to become null then, or LastItemClicked would return a pointer to freed memory;
    // clearing the list is the same case.
    EXPECT_EQ(manager.LastItemClicked(), nullptr);
    fill(2);
    list.clear();
    EXPECT_EQ(manager.LastItemClicked(), nullptr);
}

// An id that no row has changes nothing. Removing row 3 moves the current row to row 2 although
// row 1 was selected, so the choice follows the place of the removed row and not the earlier
// selection.
TEST_F(ManagerItems, RemoveByIdSelectsNeighbourOrLeavesNoCurrentRow)
{
    fill(3);
    manager.RemoveItemID(99);
    EXPECT_EQ(list.topLevelItemCount(), 3);
    manager.RemoveItemID(3);
    EXPECT_EQ(columnTexts(list, 0), QStringList({"r1", "r2"}));
    EXPECT_EQ(manager.LastItemClicked(), list.topLevelItem(1));
    manager.RemoveItemID(1);
    manager.RemoveItemID(2);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(manager.LastItemClicked(), nullptr);
}

// Each method treats an index outside the list in its own way. SetSelectedItem takes 99 as the
// last row and raises the event, with a null previous item even though row 1 was current.
TEST_F(ManagerItems, SelectionCountsFindAndColour)
{
    fill(5);
    QSignalSpy clicks(&manager, &CListViewManager::ListItemClick);
    manager.SetSelectedItem(99);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.first().at(0).value<Item *>(), list.topLevelItem(4));
    EXPECT_EQ(clicks.first().at(1).value<Item *>(), nullptr);
    EXPECT_EQ(manager.GetSelectedCount(), 1);

    // New rows start checked, so with one unchecked four of the five remain. They count only once
    // the list shows check boxes.
    ListView::setChecked(list.topLevelItem(0), false);
    EXPECT_EQ(manager.GetCheckedCount(), 0) << "a list without check boxes has nothing checked";
    ListView::setCheckBoxes(&list, true);
    EXPECT_EQ(manager.GetCheckedCount(), 4);

    // FindItem returns a position that counts from 1, or -1. It compares with regard to case and
    // searches from the given row downwards without wrapping, so r1 isn't found from row 3.
    EXPECT_EQ(manager.FindItem("Nome", "r4"), 4);
    EXPECT_EQ(manager.FindItem("Nome", "R4"), -1);
    EXPECT_EQ(manager.FindItem("Nome", "r1", 3), -1);
    EXPECT_EQ(manager.FindItem("Valor", 30), 3);
    EXPECT_EQ(manager.FindItem("Valor", "30"), -1); // a number never equals a text
    EXPECT_EQ(manager.FindItem("Nome", "r5", 0), 0); // the selected item first

    // A negative index means the first row in ChangeItemColor, not the selected one as in
    // GetColumnValue, and 99 means the last. The colour applies across the cells of the row.
    QVariant index(-3);
    manager.ChangeItemColor(Qt::red, index);
    EXPECT_EQ(list.topLevelItem(0)->foreground(2).color(), QColor(Qt::red));
    manager.ChangeItemColor(Qt::blue, 99);
    EXPECT_EQ(list.topLevelItem(4)->foreground(0).color(), QColor(Qt::blue));
}

// Source positions outside 1 to 3 copy nothing; 0 doesn't stand for the selected row. A target
// position past the end appends, and 1 puts the copy in front of the first row.
TEST_F(ManagerItems, CopyAppendsOrInsertsTextsOnly)
{
    fill(3);
    QTreeWidget dest;
    for (int i = 1; i <= 5; ++i)
        ListView::addRow(&dest, QStringLiteral("d%1").arg(i));
    manager.CopyItem(0, &dest);
    manager.CopyItem(4, &dest);
    EXPECT_EQ(dest.topLevelItemCount(), 5);
    manager.CopyItem(2, &dest, 99);
    EXPECT_EQ(columnTexts(dest, 0), QStringList({"d1", "d2", "d3", "d4", "d5", "r2"}));
    // The hidden key is copied with the visible texts, but the tag isn't, so a copied row no
    // longer knows its record id.
    EXPECT_EQ(dest.topLevelItem(5)->text(5), "000000000000020.0000");
    EXPECT_FALSE(CListViewManager::itemTag(dest.topLevelItem(5)).isValid());
    manager.CopyItem(3, &dest, 1);
    EXPECT_EQ(columnTexts(dest, 0), QStringList({"r3", "d1", "d2", "d3", "d4", "d5", "r2"}));
}

// Without the third argument the clone takes over columns, fields and properties and empties the
// target list, but brings no rows.
TEST_F(ManagerItems, CloneCopiesColumnsPropertiesAndRows)
{
    fill(3);
    manager.setIdField("Codigo");
    manager.setAllowSorting(false);
    manager.SetSelectedItem(2);
    QTreeWidget dest;
    ListView::addRow(&dest, QStringLiteral("velha"));
    std::unique_ptr<CListViewManager> clone;
    manager.CloneMe(clone, &dest);
    ASSERT_TRUE(clone);
    EXPECT_EQ(dest.topLevelItemCount(), 0);
    EXPECT_EQ(clone->fields(), manager.fields());
    ASSERT_EQ(clone->columnDefinitions().size(), manager.columnDefinitions().size());
    for (int i = 0; i < manager.columnDefinitions().size(); ++i)
        EXPECT_EQ(clone->columnDefinitions()[i].ColumnCaption, manager.columnDefinitions()[i].ColumnCaption);
    EXPECT_EQ(clone->IdField(), "Codigo");
    EXPECT_FALSE(clone->AllowSorting());
    EXPECT_TRUE(clone->WithListViewEvents());

    // The pointer already holds a manager on the same list when the rows are asked for, and the
    // result must still be three rows and not an addition to earlier ones. The current row follows
    // by position; tags stay behind, while values can be read because the hidden keys came along.
    manager.CloneMe(clone, &dest, true);
    EXPECT_EQ(columnTexts(dest, 0), QStringList({"r1", "r2", "r3"}));
    EXPECT_EQ(columnTexts(dest, 5), columnTexts(list, 5));
    EXPECT_EQ(clone->LastItemClicked(), dest.topLevelItem(1));
    EXPECT_FALSE(CListViewManager::itemTag(dest.topLevelItem(0)).isValid());
    EXPECT_EQ(clone->GetColumnValue("Valor", 3).toDouble(), 30.0);
}

TEST_F(ManagerItems, ClicksKeysAndChecksRaiseTheEventsInOrder)
{
    fill(3);
    list.show();
    // Item positions and mouse events are reliable only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QStringList events;
    // Records what LastItemClicked returns while the event runs. It is still the previous row at
    // that moment and changes to the clicked one only after the handlers are done, so a handler
    // should take the new row from its argument.
    QObject::connect(&manager, &CListViewManager::ListItemClick, [&](Item *item, Item *previous) {
        events << QStringLiteral("%1<-%2 current %3")
                      .arg(item ? item->text(0) : "-", previous ? previous->text(0) : "-",
                           manager.LastItemClicked() ? manager.LastItemClicked()->text(0) : "-");
    });
    Item *third = list.topLevelItem(2);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(third).center());
    EXPECT_EQ(events, QStringList({"r3<-r1 current r1"}));
    EXPECT_EQ(manager.LastItemClicked(), third);
    EXPECT_TRUE(third->font(0).bold());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(third).center());
    EXPECT_EQ(events.size(), 1); // the current row again: no event

    // A check mark the program changes raises nothing; one the user changes
    // acts as a click.
    Item *first = list.topLevelItem(0);
    // The list reports a changed item for this call too, so the manager has to tell the program's
    // changes from the user's.
    first->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(events.size(), 1);
    // Moves the list's own current item, which the space key acts on, but not the manager's: the
    // next event still reports r3 as current.
    list.setCurrentItem(first);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_TRUE(ListView::isChecked(first));
    EXPECT_EQ(events.last(), "r1<-r3 current r3");
    EXPECT_EQ(manager.LastItemClicked(), first);

    // The key raises KeyDelete and removes nothing; deleting the row is left to the handler.
    QSignalSpy deletes(&manager, &CListViewManager::KeyDelete);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(deletes.count(), 1);
    EXPECT_EQ(list.topLevelItemCount(), 3);

    // Ctrl+T selects all rows, but only while several may be selected; with that turned off the
    // single selection stays.
    QTest::keyClick(&list, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(manager.GetSelectedCount(), 3);
    manager.setMultiSelect(false);
    manager.SetSelectedItem(1);
    QTest::keyClick(&list, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(manager.GetSelectedCount(), 1);

    // Header click sorts unless sorting is off.
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                      QPoint(list.header()->sectionViewportPosition(1) + 5, 5));
    // The first click sorts descending. A second one would turn the order round, so the unchanged
    // rows after sorting is turned off show that the click was ignored.
    EXPECT_EQ(columnTexts(list, 0), QStringList({"r3", "r2", "r1"}));
    manager.setAllowSorting(false);
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                      QPoint(list.header()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(columnTexts(list, 0), QStringList({"r3", "r2", "r1"}));

    // With the list's events turned off the same key raises nothing, and the count stays at the
    // one from before.
    manager.setWithListViewEvents(false);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(deletes.count(), 1);
}

} // namespace
} // namespace wk
