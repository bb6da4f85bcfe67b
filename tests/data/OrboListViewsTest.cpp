// The list views: building columns from a column specification, sorting by
// clicked column, sort keys, colours, check marks and the next order number.
#include "common/Session.h"
#include "data/ListView.h"
#include "data/ListViewInverteMenu.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <stdexcept>

namespace wk {
namespace {

// One column as "header|key|tag|alignment|width": alignment L, R or C, width
// 0 for a hidden column and the pixel width otherwise.
QString describe(const QTreeWidget &list, int c)
{
    const Qt::Alignment a = ListView::alignment(&list, c);
    // Single bits are tested, so a vertical alignment added to the value does not matter. Whatever
    // is neither right nor centred is described as L.
    const QString align = a & Qt::AlignRight ? "R" : a & Qt::AlignHCenter ? "C" : "L";
    const int width = list.isColumnHidden(c) ? 0 : list.columnWidth(c);
    return ListView::headerText(&list, c) + '|' + ListView::key(&list, c) + '|' + ListView::tag(&list, c)
        + '|' + align + '|' + QString::number(width);
}

QStringList describeAll(const QTreeWidget &list)
{
    QStringList out;
    for (int c = 0; c < list.columnCount(); ++c)
        out << describe(list, c);
    return out;
}

// Reads the column in the present row order, which is how the tests below see the effect of a
// sort.
QStringList column(const QTreeWidget &list, int c)
{
    QStringList out;
    for (int r = 0; r < ListView::rowCount(&list); ++r)
        out << ListView::row(&list, r)->text(c);
    return out;
}

void addRows(QTreeWidget &list, const QList<QStringList> &rows)
{
    for (const QStringList &cells : rows) {
        QTreeWidgetItem *row = ListView::addRow(&list, cells.value(0));
        for (int c = 1; c < cells.size(); ++c)
            row->setText(c, cells.at(c));
    }
}

// The header mark OrdenaLista left on a column: "(Des.)" or "(Asc.)".
QString markOf(const QTreeWidget &list, int c)
{
    // Both marks are six characters long. On a column without a mark this returns the end of the
    // caption, so it tells something only about the column sorted last.
    return ListView::headerText(&list, c).right(6);
}

// The session is shared by the whole test program. It is reset before a test, so that earlier
// tests have no influence, and after it, so that settings such as the grid lines do not reach
// later ones.
class OrboListViews : public ::testing::Test
{
protected:
    void SetUp() override { Session::reset(); }
    void TearDown() override { Session::reset(); }
};

// Columns are parted by slashes and their fields by commas: caption, width in twips, alignment,
// key, tag. At 15 twips to the pixel, 1200 gives 80 and 5200 gives 347. A given key is joined to
// the caption, as in "Valor_Taxa". A date or amount key, in either case, also adds a hidden sort
// column behind the visible ones.
TEST_F(OrboListViews, BuildsColumnsFromTheSpecification)
{
    const struct
    {
        const char *name;
        QString layout;
        QStringList columns;
    } rows[] = {
        {"amount column gets a sort column at the end",
         "Código,1200/Descrição,6000/Taxa,1000,D,Valor/",
         {"Código|||L|80", "Descrição|||L|400", "Taxa|Valor_Taxa||R|67", "VALOR_Taxa|VALOR_Taxa_Especial_Order||L|0"}},
        {"no final slash", "Nome,1500,D", {"Nome|||R|100"}},
        {"hidden record number", "Núm.Reg.,0/Código,1500/Descrição,5200/",
         {"Núm.Reg.|||L|0", "Código|||L|100", "Descrição|||L|347"}},
        {"date and amounts: companions in order, tags trimmed",
         "Navio,1200/Data,1200,C,Data, DtMov /Tipo,1200,C/Adiantamento,1700,D,Valor,Adi/Valor,1700,D,VALOR/",
         {"Navio|||L|80", "Data|Data_Data|DtMov|C|80", "Tipo|||C|80", "Adiantamento|Valor_Adiantamento|Adi|R|113",
          "Valor|VALOR_Valor||R|113", "DATA_Data|DATA_Data_Especial_Order|DtMov|L|0",
          "VALOR_Adiantamento|VALOR_Adiantamento_Especial_Order|Adi|L|0",
          "VALOR_Valor|VALOR_Valor_Especial_Order||L|0"}},
        {"only the last alignment character counts", "A,150, D/B,150,D /C,150,c/D,150,2/E,150,X",
         {"A|||R|10", "B|||L|10", "C|||C|10", "D|||C|10", "E|||L|10"}},
        {"width without digits or blanks inside it", "A,abc/B,/C, 1 500", {"A|||L|0", "B|||L|0", "C|||L|100"}},
        {"key with a trailing blank is no date column", "Dt Inicial,1200,C,Data ",
         {"Dt Inicial|Data _Dt Inicial||C|80"}},
        {"plain key joined to the caption", "Cliente,1500,E,Cod,Codigo", {"Cliente|Cod_Cliente|Codigo|L|100"}},
        {"empty specification", "", {"|||L|0"}},
        {"two slashes in a row", "A,150//B,150", {"A|||L|10", "|||L|0", "B|||L|10"}},
        {"sixth field ignored", "A,150,D,K,T,extra", {"A|K_A|T|R|10"}},
        {"caption kept with its blanks", "  Nome ,150", {"  Nome |||L|10"}},
    };
    // No message is scripted, and the one host serves all the specifications, so the check after
    // the loop covers odd ones such as the empty text and the double slash as well.
    ScriptedDialogHost dialogs;
    for (const auto &row : rows) {
        QTreeWidget list;
        Orbo::Cria_lvwLISTA(&list, row.layout);
        EXPECT_EQ(describeAll(list), row.columns) << row.name;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(OrboListViews, BuildEmptiesTheListAndSetsItsBehaviour)
{
    QTreeWidget list;
    // The first build leaves three columns and a row behind, and the grid line setting is changed
    // afterwards. The second build must therefore clear the list and read the setting anew.
    Orbo::Cria_lvwLISTA(&list, "A,150/B,150/C,150");
    addRows(list, {{"1", "x", "y"}});
    Session::instance().blnGridLine = true;
    Orbo::Cria_lvwLISTA(&list, "Código,1200/");
    EXPECT_EQ(ListView::rowCount(&list), 0);
    EXPECT_EQ(list.columnCount(), 1);
    EXPECT_TRUE(ListView::gridLines(&list));
    EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(list.rootIsDecorated());
}

TEST_F(OrboListViews, RepeatedKeyStopsTheBuild)
{
    ScriptedDialogHost dialogs;
    // The message has to be scripted before the build, which shows it and waits for the answer
    // while it runs.
    dialogs.expectMessage(QStringLiteral("Duplicação de Campos"), MessageAnswer::Ok);
    QTreeWidget list;
    Session::instance().blnGridLine = true;
    Orbo::Cria_lvwLISTA(&list, "Código,1200/Taxa,1000,D,Valor/Taxa,1000,D,Valor/Outra,1000/");
    // The second "Taxa" would get the key "Valor_Taxa" again. The columns built up to then stay,
    // but "Outra" is not reached and no hidden sort column is added for the first "Taxa".
    EXPECT_EQ(describeAll(list), QStringList({"Código|||L|80", "Taxa|Valor_Taxa||R|67"}));
    EXPECT_FALSE(ListView::gridLines(&list)) << "a failed build sets no grid lines";
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Critical);
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

TEST_F(OrboListViews, MoreThanFortyDateAndAmountColumnsStopTheBuild)
{
    QString layout;
    // The captions D1 to D41 differ, so the keys do too, and the build is stopped by the number of
    // date columns rather than by a repeated key.
    for (int i = 1; i <= 41; ++i)
        layout += QStringLiteral("D%1,100,C,Data/").arg(i);
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(MessageAnswer::Ok);
    QTreeWidget list;
    Orbo::Cria_lvwLISTA(&list, layout);
    // Exactly 40 columns means that the 41st was refused and that none of the hidden sort columns
    // was added behind the others.
    EXPECT_EQ(list.columnCount(), 40);
    EXPECT_EQ(ListView::headerText(&list, 39), QStringLiteral("D40"));
    EXPECT_EQ(dialogs.shown().size(), 1);
}

// A list of ships with a date and an amount column whose sort keys are written.
class SortedList : public OrboListViews
{
protected:
    // The order is fixed: building empties the list, so the rows come after it, and the sort keys
    // are worked out from the row texts, so they come last. The three visible columns put the keys
    // of "Data" at index 3 and those of "Valor" at index 4.
    void SetUp() override
    {
        OrboListViews::SetUp();
        Orbo::Cria_lvwLISTA(&list, "Navio,1200/Data,1200,C,Data/Valor,1700,D,Valor/");
        addRows(list, {{"A", "31-12-2023", "1,234.50"}, {"B", "05-01-2024", "15"}, {"C", "01-06-2023", "0.25"}});
        Orbo::Carrega_Lista_CamposESPCIAL(&list);
    }
    QTreeWidget list;
};

TEST_F(SortedList, SortKeysOfDatesAndAmounts)
{
    // The date is turned round to year, month, day, so comparing the keys as text gives the order
    // of the dates.
    EXPECT_EQ(column(list, 3), QStringList({"2023-12-31", "2024-01-05", "2023-06-01"}));
    // An amount loses its thousands commas and is padded to 13 digits before the point and 6 after
    // it. With equal lengths, "0000000000015.000000" sorts below "0000000001234.500000", although
    // "15" sorts above "1,234.50" as text.
    EXPECT_EQ(column(list, 4),
              QStringList({"0000000001234.500000", "0000000000015.000000", "0000000000000.250000"}));
    EXPECT_TRUE(ListView::isSorted(&list));

    // One row only; a cell that is no date leaves its sort cell as it was.
    ListView::row(&list, 1)->setText(1, "não é data");
    ListView::row(&list, 1)->setText(2, "-7");
    // The row number counts from 1, so 2 means the row at index 1, the one just changed. In this
    // list of three rows, 4 is the first number out of range.
    Orbo::Carrega_Lista_CamposESPCIAL(&list, 2);
    EXPECT_EQ(ListView::row(&list, 1)->text(3), "2024-01-05");
    // A negative amount keeps its sign inside the key: no numeric order.
    EXPECT_EQ(ListView::row(&list, 1)->text(4), "0000000000000-700000");

    EXPECT_THROW(Orbo::Carrega_Lista_CamposESPCIAL(&list, 4), std::out_of_range);
}

TEST_F(SortedList, SortKeyRunsFollowTheProgressBar)
{
    QProgressBar bar;
    Orbo::setMenuProgressBar(&bar);
    // Starts below any value the bar can report, so it stays at -1 if the bar is never visible
    // while it advances. Values sent while the bar is hidden are ignored.
    int shownAt = -1;
    QObject::connect(&bar, &QProgressBar::valueChanged, &bar, [&](int value) {
        if (!bar.isHidden())
            shownAt = std::max(shownAt, value);
    });
    Orbo::Carrega_Lista_CamposESPCIAL(&list);
    EXPECT_EQ(shownAt, 3) << "one step a row";
    EXPECT_TRUE(bar.isHidden());

    // More than 100 keyed columns fail; the bar is hidden again all the same.
    QString layout;
    // The key "K" is neither a date nor an amount, so these columns get no sort column, but they
    // still count as keyed. Together with "Data" there are 102, above the limit of 100.
    for (int i = 1; i <= 101; ++i)
        layout += QStringLiteral("C%1,100,E,K/").arg(i);
    Orbo::Cria_lvwLISTA(&list, layout + "Data,100,C,Data/");
    ListView::addRow(&list, "x");
    EXPECT_THROW(Orbo::Carrega_Lista_CamposESPCIAL(&list), std::out_of_range);
    EXPECT_TRUE(bar.isHidden());
    // The bar is a local object, so it is unregistered before it is destroyed.
    Orbo::setMenuProgressBar(nullptr);
}

TEST_F(SortedList, DateAndAmountColumnsSortByTheirKeysAndAlternate)
{
    // OrdenaLista counts columns from 1, while markOf and headerText count from 0: 2 here and 1
    // below are both the "Data" column.
    Orbo::OrdenaLista(&list, 2);
    // The direction outlives a single list, so the first one depends on what was sorted before.
    // The test reads it from the mark and compares the rows with the order that belongs to it.
    const QString first = markOf(list, 1);
    // By date, C (June 2023) comes before A (December 2023) and B (January 2024). Sorted by the
    // visible texts it would be C, B, A, so the result shows that the hidden keys were used.
    const QStringList ascending = {"C", "A", "B"};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(column(list, 0), first == "(Asc.)" ? ascending : descending);
    EXPECT_EQ(ListView::headerText(&list, 1), "Data " + first);

    Orbo::OrdenaLista(&list, 2);
    const QString second = markOf(list, 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(column(list, 0), second == "(Asc.)" ? ascending : descending);
    EXPECT_EQ(ListView::headerText(&list, 1), "Data " + second) << "the old mark is removed";

    // The direction is shared by every list: the next click anywhere turns it again.
    QTreeWidget other;
    Orbo::Cria_lvwLISTA(&other, "X,100/");
    Orbo::OrdenaLista(&other, 1);
    // This is the third sort in a row. With two directions taking turns, it must show the same
    // mark as the first, although it is another list.
    EXPECT_EQ(markOf(other, 0), first);

    // Amount column: numeric order, not the text order of "1,234.50", "15", "0.25".
    Orbo::OrdenaLista(&list, 3);
    const QStringList byAmount = markOf(list, 2) == "(Asc.)" ? QStringList{"C", "B", "A"} : QStringList{"A", "B", "C"};
    EXPECT_EQ(column(list, 0), byAmount);
    EXPECT_EQ(ListView::headerText(&list, 1), "Data") << "other marks are removed";
}

TEST_F(SortedList, HeaderClickSortsThroughTheFormsHandler)
{
    // sectionClicked passes an index from 0, hence the + 1. The connection is kept so that it can
    // be cut further down.
    const auto handler = QObject::connect(list.header(), &QHeaderView::sectionClicked, &list,
                                          [this](int section) { Orbo::OrdenaLista(&list, section + 1); });
    list.resize(600, 300);
    list.show();
    // The clicks are sent to positions in the header, which are dependable once the window is
    // shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Two clicks cover both directions, in whichever order they come.
    for (int click = 0; click < 2; ++click) {
        const int x = list.header()->sectionViewportPosition(1) + list.header()->sectionSize(1) / 2;
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        const bool asc = markOf(list, 1) == "(Asc.)";
        EXPECT_EQ(column(list, 0), asc ? QStringList({"C", "A", "B"}) : QStringList({"B", "A", "C"}))
            << "click " << click;
    }
    // Without the form's handler a click sorts nothing by itself.
    QObject::disconnect(handler);
    const QStringList before = column(list, 0);
    const int x = list.header()->sectionViewportPosition(0) + list.header()->sectionSize(0) / 2;
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(column(list, 0), before);
}

TEST_F(OrboListViews, HeaderMarksAndBlanks)
{
    QTreeWidget list;
    Orbo::Cria_lvwLISTA(&list, "  Nome,1500/Texto (Asc.),1500/");
    // Sorting by one column strips the marks from the others by their text alone. "Texto (Asc.)"
    // was never sorted, but its caption ends like a mark and is cut to "Texto".
    Orbo::OrdenaLista(&list, 1);
    EXPECT_EQ(ListView::headerText(&list, 1), "Texto") << "a caption ending with a mark loses it";
    EXPECT_EQ(ListView::headerText(&list, 0), "  Nome " + markOf(list, 0));
    Orbo::OrdenaLista(&list, 2);
    EXPECT_EQ(ListView::headerText(&list, 0), "Nome") << "leading blanks go with the mark";
    // A column number outside the list changes no header and raises nothing.
    Orbo::OrdenaLista(&list, 9);
    EXPECT_EQ(ListView::headerText(&list, 0), "Nome");
}

TEST_F(OrboListViews, PaintsOneRow)
{
    QTreeWidget list;
    Orbo::Cria_lvwLISTA(&list, "A,150/B,150/");
    addRows(list, {{"1", "a"}, {"2", "b"}});
    // The colour number carries red in its lowest byte, so 0x0000FF is expected as QColor(255, 0,
    // 0), not as blue.
    Orbo::LVW_Lista_Cor_Registo(&list, 0x0000FF, "2", true);
    QTreeWidgetItem *row = ListView::row(&list, 1);
    EXPECT_EQ(list.currentItem(), row);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(row->foreground(c).color(), QColor(255, 0, 0)) << c;
        EXPECT_TRUE(row->font(c).bold()) << c;
    }
    EXPECT_FALSE(ListView::row(&list, 0)->font(0).bold());
    Orbo::LVW_Lista_Cor_Registo(&list, 0, "3", false);
    Orbo::LVW_Lista_Cor_Registo(&list, 0, "x", false);
    // Neither "3" nor "x" leads to a row, so the current row stays the one painted before.
    EXPECT_EQ(list.currentItem(), row);
}

// Answers the next check-mark pop-up with the entry of `index`, or dismisses
// it when index is -1.
void answerPopup(int index)
{
    // The call that opens the pop-up does not return until it is closed, so the answer is queued
    // first and runs inside the pop-up's own event loop. The index is captured by value because
    // answerPopup has returned by then.
    QTimer::singleShot(0, [index] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        if (index < 0) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        // The entries are, in order, 0 to invert, 1 to tick all and 2 to untick all; the Return
        // key triggers the active one.
        menu->setActiveAction(menu->actions().at(index));
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

TEST_F(OrboListViews, CheckMarksThroughThePopup)
{
    QTreeWidget list;
    Orbo::Cria_lvwLISTA(&list, "A,150/");
    EXPECT_EQ(Orbo::Conta_LVW_Registos_Checked(&list), 0);
    addRows(list, {{"1"}, {"2"}, {"3"}});
    EXPECT_EQ(Orbo::Conta_LVW_Registos_Checked(&list), 0) << "a list without check boxes";
    ListView::setChecked(ListView::row(&list, 0), true);
    list.show();

    const auto checks = [&] {
        QList<bool> out;
        for (int r = 0; r < 3; ++r)
            out << ListView::isChecked(ListView::row(&list, r));
        return out;
    };

    answerPopup(-1);
    // A dismissed pop-up returns false and leaves the ticks alone; a chosen entry returns true.
    EXPECT_FALSE(Orbo::LVW_LISTA_Inverte_Check(&list));
    EXPECT_EQ(checks(), QList<bool>({true, false, false}));

    const auto &menu = ListViewInverteMenu::instance();
    EXPECT_EQ(menu.InverteSelect()->text(), "Inverte Selecção");
    EXPECT_EQ(menu.Inverte_Select_Liga()->text(), "Ligar Todos");
    EXPECT_EQ(menu.Inverte_Select_Desliga()->text(), "Desligar Todos");

    answerPopup(0);
    EXPECT_TRUE(Orbo::LVW_LISTA_Inverte_Check(&list));
    // The ticks were true, false, false, and inverting turns each of them, which leaves two ticked
    // rows for the count below.
    EXPECT_EQ(checks(), QList<bool>({false, true, true}));
    EXPECT_EQ(Orbo::Conta_LVW_Registos_Checked(&list), 2);

    answerPopup(1);
    EXPECT_TRUE(Orbo::LVW_LISTA_Inverte_Check(&list, false));
    EXPECT_EQ(checks(), QList<bool>({true, true, true}));

    answerPopup(2);
    EXPECT_TRUE(Orbo::LVW_LISTA_Inverte_Check(&list));
    EXPECT_EQ(checks(), QList<bool>({false, false, false}));

    const Session &s = Session::instance();
    // The choice passes through these session flags. They must be down again after the last
    // pop-up, or a later call could take an old choice for a new one.
    EXPECT_FALSE(s.blnInverteSelect || s.blnInverteSelectLiga || s.blnInverteSelectDesliga);
}

TEST_F(OrboListViews, NextOrderNumber)
{
    // One is added before rounding: 2.5 + 1 = 3.5, and half to even gives 4, whereas rounding
    // first would give 2 + 1 = 3. In "1 2abc" the blank is dropped and reading stops at the
    // letters, so 12 leads to 13. A text without a number adds nothing.
    const struct
    {
        const char *name;
        QStringList numbers;
        int expected;
    } rows[] = {
        {"greatest plus one", {"3", "10", "7"}, 11},
        {"empty list", {}, 1},
        {"zero and negatives", {"0", "-4"}, 1},
        {"leading number, blanks ignored", {"1 2abc", "x"}, 13},
        {"fraction rounds half to even", {"2.5"}, 4},
        {"largest result", {"32766"}, 32767},
    };
    for (const auto &row : rows) {
        QTreeWidget list;
        Orbo::Cria_lvwLISTA(&list, "Linha,500/Ordem,500/");
        for (const QString &n : row.numbers)
            ListView::addRow(&list, "x")->setText(1, n);
        EXPECT_EQ(Orbo::Proxima_Ordem_EDI_int(&list, 1), row.expected) << row.name;
    }

    QTreeWidget list;
    Orbo::Cria_lvwLISTA(&list, "Linha,500/Ordem,500/");
    ListView::addRow(&list, "x")->setText(1, "32767");
    // 32767 + 1 no longer fits a 16-bit integer, so the call throws instead of wrapping round to a
    // negative number. The column counts from 0, which puts 2 outside this list of two columns.
    EXPECT_THROW(Orbo::Proxima_Ordem_EDI_int(&list, 1), std::overflow_error);
    EXPECT_THROW(Orbo::Proxima_Ordem_EDI_int(&list, 2), std::out_of_range);
}

} // namespace
} // namespace wk
