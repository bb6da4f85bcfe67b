#pragma once

#include <QString>
#include <QVariant>

class QTreeWidget;
class QTreeWidgetItem;

namespace wk {

// A QTreeWidget used as the program's list view in report mode: rows of text
// cells under column headers. What the program's lists keep per column and
// per list, and Qt's tree widget does not, is held here: each column's key, tag and alignment (on the header item), and
// the list's sorting switch, sort column and order.
//
// Columns are counted from 0 here; the Orbo routines that take the
// program's 1-based column and row numbers convert them.
class ListView
{
public:
    // Prepares an empty tree as a list view: flat rows, full-row selection,
    // no editing in place, clickable headers, and the delegate that aligns
    // every cell as its column.
    // A field value as the lists keep it: Null empty, dates "yyyy-mm-dd" (with
    // " hh:mm:ss" when the time is not midnight), amounts in their plain
    // "." form, anything else as its text.
    static QString storedText(const QVariant &value);

    static void prepare(QTreeWidget *list);

    // Removes every row, or every row and every column.
    static void clearRows(QTreeWidget *list);
    static void clearColumns(QTreeWidget *list);

    // Adds a column at the end and returns its index.
    static int addColumn(QTreeWidget *list, const QString &caption, int widthPixels,
                         Qt::Alignment alignment);

    // Column properties. A column without a key has an empty one.
    static QString key(const QTreeWidget *list, int column);
    static void setKey(QTreeWidget *list, int column, const QString &key);
    static QString tag(const QTreeWidget *list, int column);
    static void setTag(QTreeWidget *list, int column, const QString &tag);
    static QString headerText(const QTreeWidget *list, int column);
    static void setHeaderText(QTreeWidget *list, int column, const QString &text);
    static Qt::Alignment alignment(const QTreeWidget *list, int column);
    // The first column with exactly this key (case counts); -1 when none.
    static int columnOfKey(const QTreeWidget *list, const QString &key);
    // The first column from `from` on whose header text equals `text`
    // without regard to case; -1 when none.
    static int columnOfHeader(const QTreeWidget *list, const QString &text, int from = 0);

    // Rows, counted from 0 in display order.
    static int rowCount(const QTreeWidget *list);
    static QTreeWidgetItem *row(const QTreeWidget *list, int index);
    // Appends a row whose first cell holds `text`.
    static QTreeWidgetItem *addRow(QTreeWidget *list, const QString &text);

    // Check marks of a row (column 0).
    static bool isChecked(const QTreeWidgetItem *row);
    static void setChecked(QTreeWidgetItem *row, bool checked);

    // Whether the list shows check boxes (the old control's Checkboxes
    // switch); rows copied into a list without them arrive unticked.
    static bool checkBoxes(const QTreeWidget *list);
    static void setCheckBoxes(QTreeWidget *list, bool on);

    // Sorting: while on, the rows stay ordered by the text of the sort
    // column (plain character order, ties keep their order); switching it on
    // sorts at once. The sort column and order stay as set until changed.
    static bool isSorted(const QTreeWidget *list);
    static void setSorted(QTreeWidget *list, bool sorted);
    static int sortColumn(const QTreeWidget *list);
    static Qt::SortOrder sortOrder(const QTreeWidget *list);
    static void setSortColumn(QTreeWidget *list, int column, Qt::SortOrder order);

    // Grid lines between cells.
    static bool gridLines(const QTreeWidget *list);
    static void setGridLines(QTreeWidget *list, bool on);

    // The twips of the forms' layouts as pixels: 15 twips a pixel.
    static int twipsToPixels(double twips);

private:
    static void applySort(QTreeWidget *list);
};

} // namespace wk
