// The list helpers: column widths in the settings store, copying a list,
// moving a row's texts, folding equal rows and the ticked rows as text.
#include "common/Session.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "data/XlsxSheet.h"
#include "platform/SettingsStore.h"
#include "ReportRecorder.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <zip.h>

#include <initializer_list>
#include <stdexcept>

namespace wk {
namespace {

// A prepared list with one column per caption (80 pixels) and one row per
// "a|b|c" text.
void fill(QTreeWidget &list, const QStringList &captions, const QStringList &rows)
{
    // A QTreeWidget starts with one column of its own, so the columns are cleared before the
    // captions are added; the column count then equals the number of captions.
    ListView::prepare(&list);
    ListView::clearColumns(&list);
    for (const QString &caption : captions)
        ListView::addColumn(&list, caption, 80, Qt::AlignLeft);
    for (const QString &text : rows) {
        // The first text goes to addRow and the rest follow by index. A row may hold more texts
        // than the list has columns: the item keeps the extra ones, and rowsOf leaves them out
        // because it stops at columnCount.
        const QStringList cells = text.split(u'|');
        QTreeWidgetItem *row = ListView::addRow(&list, cells.value(0));
        for (int c = 1; c < cells.size(); ++c)
            row->setText(c, cells.at(c));
    }
}

// Gives the rows back in the "a|b|c" form that fill takes, so expectations can be written the same
// way. Hidden columns are included, and an empty cell shows as nothing between two bars.
QStringList rowsOf(const QTreeWidget &list)
{
    QStringList out;
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list.columnCount(); ++c)
            cells << list.topLevelItem(r)->text(c);
        out << cells.join(u'|');
    }
    return out;
}

// Returns the zero-based index of the selected row, or -1 both when nothing is selected and when
// several rows are, so a move that left two rows selected would not pass for a single selection.
int selectedRow(const QTreeWidget &list)
{
    const QList<QTreeWidgetItem *> selected = list.selectedItems();
    return selected.size() == 1 ? list.indexOfTopLevelItem(selected.first()) : -1;
}

TEST(OrboListViewHelpers, ColumnWidthsRoundTripThroughTheSettingsStore)
{
    QTreeWidget list;
    // The object name becomes the prefix of the stored names, as in "lvwLista_1", so it has to be
    // set before anything is saved or read back.
    list.setObjectName("lvwLista");
    fill(list, {"A", "B", "C"}, {});
    list.setColumnWidth(0, 100);
    list.setColumnWidth(1, 50);
    list.setColumnHidden(2, true);

    Orbo::LVW_Lista_SaveSettings(&list, "frmX");
    // Stored names count columns from 1 while the widget counts from 0: column 0 is kept under
    // "lvwLista_1".
    EXPECT_EQ(SettingsStore::valueNames(SettingsStore::kProgramArea, "frmX"),
              QStringList({"lvwLista_1", "lvwLista_2", "lvwLista_3"}));
    // Widths are stored in twips, 15 to the pixel, so 100 pixels become 1500. The hidden third
    // column is stored as 0 instead of the width it had.
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, "frmX", "lvwLista_1"), "1500");
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, "frmX", "lvwLista_3"), "0");

    // A stored 0 hides, a fraction of twips rounds to pixels, a missing entry
    // keeps the width, an entry beyond the columns is ignored.
    SettingsStore::setValue(SettingsStore::kProgramArea, "frmX", "lvwLista_1", "0");
    // 1234.5 / 15 = 82.3, which is expected below as 82 pixels.
    SettingsStore::setValue(SettingsStore::kProgramArea, "frmX", "lvwLista_2", "1234.5");
    SettingsStore::removeValue(SettingsStore::kProgramArea, "frmX", "lvwLista_3");
    SettingsStore::setValue(SettingsStore::kProgramArea, "frmX", "lvwLista_9", "3000");
    // The third column is shown again and given 70 pixels, a width that was never stored. If it
    // still has 70 after reading, the value can only have come from the widget itself.
    list.setColumnHidden(2, false);
    list.setColumnWidth(2, 70);
    Orbo::LVW_Lista_GetSettings(&list, "frmX");
    EXPECT_TRUE(list.isColumnHidden(0));
    EXPECT_EQ(list.columnWidth(1), 82);
    EXPECT_FALSE(list.isColumnHidden(2));
    EXPECT_EQ(list.columnWidth(2), 70);
    EXPECT_EQ(list.columnCount(), 3);
}

TEST(OrboListViewHelpers, CopyAppendsColumnsAndRowsTicksOnlyWhereShown)
{
    QTreeWidget source;
    fill(source, {"Código", "Nome"}, {"1|Ana", "2|Rui"});
    // Width 120 and right alignment differ from the 80 pixels and left alignment that fill gives,
    // so a copy that rebuilt the columns with fixed values would be noticed.
    source.setColumnWidth(1, 120);
    source.headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    ListView::setChecked(ListView::row(&source, 0), true);
    ListView::setChecked(ListView::row(&source, 1), false);

    struct Case
    {
        const char *name;
        bool rows;
        bool checkBoxes;
        QStringList expectedRows;
        QList<bool> ticks;
    } cases[] = {
        {"columns only", false, false, {}, {}},
        {"no check boxes: unticked", true, false, {"1|Ana", "2|Rui"}, {false, false}},
        {"check boxes: ticks copied", true, true, {"1|Ana", "2|Rui"}, {true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidget destination;
        ListView::prepare(&destination);
        ListView::clearColumns(&destination);
        // Check boxes are switched on before the copy, because whether ticks are taken over
        // depends on the destination showing them at that moment. The source is the same in all
        // three cases.
        ListView::setCheckBoxes(&destination, c.checkBoxes);
        Orbo::LVW_Copiar_para_Outro(&source, &destination, c.rows);
        ASSERT_EQ(destination.columnCount(), 2);
        EXPECT_EQ(ListView::headerText(&destination, 0), "Código");
        EXPECT_EQ(destination.columnWidth(1), 120);
        EXPECT_TRUE(ListView::alignment(&destination, 1) & Qt::AlignRight);
        EXPECT_EQ(rowsOf(destination), c.expectedRows);
        // The loop is bounded by the expected ticks, so in the "columns only" case, where the
        // destination has no rows, no row is looked up.
        for (int r = 0; r < c.ticks.size(); ++r)
            EXPECT_EQ(ListView::isChecked(ListView::row(&destination, r)), c.ticks.at(r)) << r;
    }
    EXPECT_EQ(rowsOf(source), QStringList({"1|Ana", "2|Rui"}));

    // A destination with columns of its own keeps them; the new ones follow.
    QTreeWidget busy;
    // One column of its own plus two copied ones makes 3, and "Código" lands at index 1, behind
    // "Já".
    fill(busy, {"Já"}, {});
    Orbo::LVW_Copiar_para_Outro(&source, &busy, true);
    EXPECT_EQ(busy.columnCount(), 3);
    EXPECT_EQ(ListView::headerText(&busy, 1), "Código");
}

// A move exchanges the texts from the second column on with the neighbouring row, and the
// selection goes along. With row index 2 moved up, "2|b|B" and "3|c|C" become "2|c|C" and "3|b|B":
// the numbers stay in order and the selection ends at index 1.
TEST(OrboListViewHelpers, MovingARowMovesOnlyTheTextsAfterTheFirstColumn)
{
    // At either end of the list the move has no neighbour to exchange with, so texts and selection
    // stay. With both flags set, the row goes from index 2 to 1 and back to 2, which leaves the
    // list as it began.
    struct Case
    {
        const char *name;
        int columns;
        int selected;
        bool up;
        bool down;
        QStringList expected;
        int selectedAfter;
    } cases[] = {
        {"row 3 up", 3, 2, true, false, {"1|a|A", "2|c|C", "3|b|B", "4|d|D"}, 1},
        {"row 2 down", 3, 1, false, true, {"1|a|A", "2|c|C", "3|b|B", "4|d|D"}, 2},
        {"first row up", 3, 0, true, false, {"1|a|A", "2|b|B", "3|c|C", "4|d|D"}, 0},
        {"last row down", 3, 3, false, true, {"1|a|A", "2|b|B", "3|c|C", "4|d|D"}, 3},
        {"nothing selected", 3, -1, true, true, {"1|a|A", "2|b|B", "3|c|C", "4|d|D"}, -1},
        {"up then down", 3, 2, true, true, {"1|a|A", "2|b|B", "3|c|C", "4|d|D"}, 2},
        {"one column", 1, 2, true, false, {"1", "2", "3", "4"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidget list;
        // With one column only "N" is left. The rows are still filled with three texts, but those
        // behind the first have no column to appear in.
        const QStringList captions = QStringList({"N", "x", "y"}).mid(0, c.columns);
        fill(list, captions, {"1|a|A", "2|b|B", "3|c|C", "4|d|D"});
        list.setSelectionMode(QAbstractItemView::SingleSelection);
        // The tick is put on index 2 in each case, whichever row is moved, so the check at the end
        // can tell a tick bound to the position from one that travels with the texts.
        ListView::setChecked(ListView::row(&list, 2), true);
        if (c.selected >= 0)
            ListView::row(&list, c.selected)->setSelected(true);
        Orbo::LVW_PassaRegisto_Cima_Baixo(&list, c.up, c.down);
        // The expected rows are cut to the columns in use. For three columns they stay as written;
        // for one column "1" has nothing to cut.
        QStringList expected;
        for (const QString &row : c.expected)
            expected << row.split(u'|').mid(0, c.columns).join(u'|');
        EXPECT_EQ(rowsOf(list), expected);
        EXPECT_EQ(selectedRow(list), c.selectedAfter);
        EXPECT_TRUE(ListView::isChecked(ListView::row(&list, 2))) << "the tick stays with its position";
    }
}

TEST(OrboListViewHelpers, FoldingSumsRowsEqualOutsideTheSummedColumn)
{
    struct Case
    {
        const char *name;
        QStringList rows;
        QStringList expected;
    } cases[] = {
        {"two equal rows", {"A|X|2.00", "A|X|3.50"}, {"A|X|5.50"}},
        {"thousands grouped", {"A|X|1,000.25", "A|X|250.25", "B|X|1"}, {"A|X|1,250.50", "B|X|1"}},
        {"one row", {"A|X|2"}, {"A|X|2"}},
        {"case differs", {"A|X|1", "a|X|2", "A|x|3"}, {"a|X|2", "A|x|3", "A|X|1"}},
        // Equal rows apart under the first column meet under the second.
        {"meet under another column", {"A|X|1", "A|Y|1", "A|X|2", "B|Z|4"}, {"A|X|3.00", "A|Y|1", "B|Z|4"}},
        {"negative", {"A|X|-1.5", "A|X|0.25"}, {"A|X|-1.25"}},
    };
    // This sets the decimals of a folded sum, so 1 + 2 is written "3.00". A row that found no
    // partner keeps its text as it was, for example "2" or "1".
    Session::instance().lngCasasDecimaisQuant = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidget list;
        fill(list, {"Cód", "Tipo", "Qtd"}, c.rows);
        // A sort column and direction are set beforehand so that the checks below can show they
        // are still in force after the folding, which has to bring equal rows together under other
        // columns too.
        ListView::setSortColumn(&list, 1, Qt::DescendingOrder);
        Orbo::LVW_AcumularColuna(&list, 2);
        QStringList rows = rowsOf(list);
        QStringList expected = c.expected;
        // Both sides are sorted before comparing, since the order in which the folded rows end up
        // is not part of what is tested here.
        std::sort(rows.begin(), rows.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(ListView::sortColumn(&list), 1);
        EXPECT_EQ(ListView::sortOrder(&list), Qt::DescendingOrder);
        EXPECT_TRUE(ListView::isSorted(&list));
    }
    // The session is one shared object and this test has no fixture to clean up after it, so the
    // changed number of decimals is undone here for the tests that follow.
    Session::reset();

    QTreeWidget list;
    fill(list, {"Cód", "Qtd"}, {"A|1", "A|2"});
    // Columns count from 0. In this list of two columns, 2 and -1 lie outside it, and 0, the first
    // column, is refused as well. The row count checked afterwards shows that nothing was folded
    // before the exception.
    for (int bad : {0, 2, -1})
        EXPECT_THROW(Orbo::LVW_AcumularColuna(&list, bad), std::out_of_range) << bad;
    EXPECT_EQ(list.topLevelItemCount(), 2);
}

TEST(OrboListViewHelpers, TickedRowsBecomeAHeaderOrABoundCondition)
{
    QTreeWidget list;
    fill(list, {"Cód", "Nome"}, {"CL|Clientes", "O'NEIL|Outro", "FO|Fornecedores"});
    QVariantList params;
    // With no row ticked the result is empty in both forms, and the list of values stays empty
    // too, so a caller can append the result to a query without a test of its own.
    EXPECT_EQ(Orbo::lvw_Gerar_SQL_str(&list, "Tipo", QString(), false, 0, &params), "");
    EXPECT_EQ(Orbo::lvw_Gerar_SQL_str(&list, "Tipo", QString(), true), "");
    EXPECT_TRUE(params.isEmpty());

    ListView::setChecked(ListView::row(&list, 0), true);
    ListView::setChecked(ListView::row(&list, 1), true);
    ListView::setChecked(ListView::row(&list, 2), true);
    // Row 1 is ticked and then unticked again, so it must count as unticked: the header text is
    // "CL/FO", without "O'NEIL".
    ListView::setChecked(ListView::row(&list, 1), false);
    EXPECT_EQ(Orbo::lvw_Gerar_SQL_str(&list, "Tipo", QString(), true), "CL/FO");
    EXPECT_EQ(Orbo::lvw_Gerar_SQL_str(&list, "Tipo", QString(), true, 1), "Clientes/Fornecedores");

    ListView::setChecked(ListView::row(&list, 1), true);
    // The column number 1 chooses the texts of the header form only. Here, in the condition form,
    // the bound values still come from the first column: "%CL%", not "%Clientes%". The "%" is put
    // on both sides of each value.
    EXPECT_EQ(Orbo::lvw_Gerar_SQL_str(&list, "Tipo", "%", false, 1, &params),
              " AND (Tipo = ? OR Tipo = ? OR Tipo = ?) ");
    EXPECT_EQ(params, QVariantList({"%CL%", "%O'NEIL%", "%FO%"})) << "the value is bound as it stands";
    // Rows are ticked, but no list is passed to receive their values. The call throws instead of
    // returning a condition whose question marks have nothing bound to them.
    EXPECT_THROW(Orbo::lvw_Gerar_SQL_str(&list, "Tipo"), std::invalid_argument);
}

// A small workbook: shared texts, a number, an inline text with blanks
// around it, a cell of blanks only, and a blank row in the middle; or, given
// sheetData, its first worksheet holding those rows.
bool writeWorkbook(const QString &path, const QByteArray &sheetData = {})
{
    // The first sheet named in workbook.xml is "Primeira", whose rId3 leads to sheet2.xml. A
    // reader that took sheet1.xml, the lowest sheetId or the first relationship would pick the
    // wrong sheet, and the expected rows would not match.
    QList<QPair<const char *, QByteArray>> parts = {
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Primeira\" sheetId=\"7\" r:id=\"rId3\"/><sheet name=\"Outra\" sheetId=\"1\" r:id=\"rId1\"/>"
         "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId3\" Target=\"worksheets/sheet2.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml",
         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<si><t>Ana</t></si><si><r><t>Jo</t></r><r><t>ão</t></r></si><si><t>   </t></si></sst>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>"
                                     "</sheetData></worksheet>"},
        {"xl/worksheets/sheet2.xml",
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>3.5</v></c></row>"
         "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c></row>"
         "<row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">  Rui  </t></is></c>"
         "<c r=\"C3\" t=\"s\"><v>1</v></c></row>"
         "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>1</v></c></row>"
         "</sheetData></worksheet>"},
    };
    // The replacement relies on sheet2.xml, the first worksheet, being the last entry of parts; a
    // part added behind it would be overwritten instead.
    if (!sheetData.isEmpty())
        parts.last().second = "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>";
    int code = 0;
    // ZIP_TRUNCATE drops what an existing file held, so a test can write the same path again and
    // again with other rows.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (const auto &part : parts) {
        // The last argument 0 means that libzip neither copies nor frees the bytes. It reads them
        // when the archive is closed, so parts must outlive zip_close, and the loop has to go by
        // reference rather than over temporary copies.
        zip_source_t *source = zip_source_buffer(archive, part.second.constData(), zip_uint64_t(part.second.size()), 0);
        if (!source || zip_file_add(archive, part.first, source, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes over the source only when it succeeds, so after a failure it is
            // freed here. zip_discard then releases the archive without writing a file.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // The file is written at this point, not in the loop, so an unwritable path may show up only
    // in this result.
    return zip_close(archive) == 0;
}

TEST(OrboListViewHelpers, ImportsTheFirstWorksheetsBlockIntoTheList)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeWorkbook(folder.filePath("livro.xlsx")));
    QProgressBar bar;
    Orbo::setMenuProgressBar(&bar);
    ReportRecorder reports;

    QTreeWidget list;
    // The list begins with a column and a row of its own, so the checks show that an import
    // replaces both instead of adding to them.
    fill(list, {"Antiga"}, {"x"});
    // The folder is passed without a final slash in a variable, because the import completes it in
    // place; the later calls use the completed path.
    QString path = folder.path();
    Orbo::ImportExcel(path, "livro.xlsx", &list, 1, 3, 2);

    EXPECT_EQ(path, folder.path() + "/");
    QStringList captions;
    for (int c = 0; c < list.columnCount(); ++c)
        captions << ListView::headerText(&list, c);
    EXPECT_EQ(captions, QStringList({"Linha", "Coluna 1", "Coluna 2"}));
    EXPECT_TRUE(list.isColumnHidden(0));
    // The block covers rows 1 to 3 and two columns. Row 2 holds only blanks and is skipped, and
    // numbering counts the kept rows, so sheet row 3 becomes "00002". The blanks around "Rui"
    // stay. C3 and row 4 lie outside the block.
    EXPECT_EQ(rowsOf(list), QStringList({"00001|Ana|3.5", "00002||  Rui  "}));
    EXPECT_EQ(selectedRow(list), 0);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_TRUE(reports.reports().isEmpty());

    // Nothing to read: an empty name changes nothing; a missing file goes to
    // the error box and leaves the list as it was.
    Orbo::ImportExcel(path, "", &list, 1, 3, 2);
    Orbo::ImportExcel(path, "falta.xlsx", &list, 1, 3, 2);
    EXPECT_EQ(rowsOf(list), QStringList({"00001|Ana|3.5", "00002||  Rui  "}));
    // Two calls were made, but there is one report: the empty name returned without any.
    ASSERT_EQ(reports.reports().size(), 1);
    EXPECT_EQ(reports.reports().at(0).number, 53);
    EXPECT_EQ(reports.reports().at(0).caption, "Abrir Ficheiro de Excel");
    EXPECT_EQ(reports.reports().at(0).option, "ImportaExcel");

    // A file that is no workbook.
    QFile text(folder.filePath("nota.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("não");
    text.close();
    Orbo::ImportExcel(path, "nota.xlsx", &list, 1, 3, 2);
    ASSERT_EQ(reports.reports().size(), 2);
    EXPECT_EQ(reports.reports().at(1).number, 75);
    // The bar is a local object, so its registration is taken back before it goes out of scope.
    Orbo::setMenuProgressBar(nullptr);
}

TEST(OrboListViewHelpers, ACellReferencePastTheSheetsLastColumnIsLeftOut)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ReportRecorder reports;
    struct Case
    {
        const char *name;
        QByteArray reference;
        QStringList rows;
    };
    // Letters count in base 26 with A as 1: XFD is 24 * 676 + 6 * 26 + 4 = 16384, the last column,
    // and XFE is 16385. A cell left out shows as an empty second text and the rest of its row is
    // still read.
    const QList<Case> cases = {
        {"lower-case letters", "b1", {"00001|Ana|fora"}},
        {"one column past the last, XFE", "XFE1", {"00001|Ana|"}},
        // Counted without bound, these letters would wrap round to column 1.
        {"a long run of letters", "ZZZZZZZZBABABBBBBABAABABABAABABBAAABAABA1", {"00001|Ana|"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeWorkbook(folder.filePath("livro.xlsx"),
                                  "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Ana</t></is></c>"
                                  "<c r=\"" + c.reference + "\" t=\"inlineStr\"><is><t>fora</t></is></c></row>"));
        QTreeWidget list;
        QString path = folder.path();
        Orbo::ImportExcel(path, "livro.xlsx", &list, 1, 1, 2);
        EXPECT_EQ(rowsOf(list), c.rows);
    }
    EXPECT_TRUE(reports.reports().isEmpty());

    // The last column, XFD, is read.
    ASSERT_TRUE(writeWorkbook(folder.filePath("livro.xlsx"),
                              "<row r=\"1\"><c r=\"XFD1\" t=\"inlineStr\"><is><t>fim</t></is></c></row>"));
    // The sheet is read directly here, since importing up to column 16384 would mean building a
    // list that wide. Rows and columns of cell count from 1.
    XlsxSheet sheet;
    ErrorInfo error;
    ASSERT_TRUE(sheet.open(folder.filePath("livro.xlsx"), &error));
    EXPECT_EQ(sheet.cell(1, 16384), "fim");
}

} // namespace
} // namespace wk
