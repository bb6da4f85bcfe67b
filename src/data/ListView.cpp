/*
 * Turns a plain QTreeWidget into the program's list view and keeps its extra state on the widget
 * itself. Key, tag and alignment lie on the header item; the sorting, grid and check-box switches
 * are dynamic properties of the tree. The functions therefore hold nothing between calls. Both
 * sorting setters write their properties first and then call applySort, which reads them back and
 * brings tree and header into line. clearColumns drops the header data, but the properties stay.
 */
#include "data/ListView.h"

#include "data/ListViewDelegate.h"
#include "platform/Money.h"

#include <QDateTime>

#include <QHeaderView>
#include <QTreeWidget>

#include <cmath>

namespace wk {

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;

// A property never set reads as false or 0, so an untouched list is unsorted, with sort column 0,
// ascending and without grid lines.
const char *const kSortedProperty = "wkListSorted";
const char *const kSortColumnProperty = "wkListSortColumn";
const char *const kSortOrderProperty = "wkListSortOrder";
const char *const kGridLinesProperty = "wkListGridLines";

// Guards the per-column accessors: for a null list or a column outside the header, getters give
// their empty default and setters do nothing.
bool validColumn(const QTreeWidget *list, int column)
{
    return list && column >= 0 && column < list->columnCount();
}

} // namespace

void ListView::prepare(QTreeWidget *list)
{
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // Qt then measures one row for all, so a taller row would not get more height.
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(false);
    // Otherwise the last column would grow to fill the view and lose its set width.
    list->header()->setStretchLastSection(false);
    // Columns as narrow as the layout asks for.
    list->header()->setMinimumSectionSize(1);
    // A second prepare keeps the delegate already there; a new one is owned by the list.
    if (!qobject_cast<ListViewDelegate *>(list->itemDelegate()))
        list->setItemDelegate(new ListViewDelegate(list));
}

void ListView::clearRows(QTreeWidget *list)
{
    list->clear();
}

void ListView::clearColumns(QTreeWidget *list)
{
    list->clear();
    list->setColumnCount(0);
    // setColumnCount keeps the header item's data of columns that come back:
    // start from a clean header item.
    list->setHeaderItem(new QTreeWidgetItem());
    // addColumn takes the count as its next index, so it must be 0 again here.
    list->setColumnCount(0);
}

int ListView::addColumn(QTreeWidget *list, const QString &caption, int widthPixels, Qt::Alignment alignment)
{
    // The old count is the new index: with 3 columns present, the new one is column 3.
    const int column = list->columnCount();
    list->setColumnCount(column + 1);
    QTreeWidgetItem *header = list->headerItem();
    header->setText(column, caption);
    header->setData(column, kKeyRole, QString());
    header->setData(column, kTagRole, QString());
    header->setTextAlignment(column, alignment | Qt::AlignVCenter);
    // A column without width is hidden but still counts, so later indexes do not shift.
    if (widthPixels <= 0) {
        list->setColumnHidden(column, true);
    } else {
        list->setColumnHidden(column, false);
        list->setColumnWidth(column, widthPixels);
    }
    return column;
}

QString ListView::key(const QTreeWidget *list, int column)
{
    return validColumn(list, column) ? list->headerItem()->data(column, kKeyRole).toString() : QString();
}

void ListView::setKey(QTreeWidget *list, int column, const QString &key)
{
    if (validColumn(list, column))
        list->headerItem()->setData(column, kKeyRole, key);
}

QString ListView::tag(const QTreeWidget *list, int column)
{
    return validColumn(list, column) ? list->headerItem()->data(column, kTagRole).toString() : QString();
}

void ListView::setTag(QTreeWidget *list, int column, const QString &tag)
{
    if (validColumn(list, column))
        list->headerItem()->setData(column, kTagRole, tag);
}

QString ListView::storedText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // 5 March 2024 at midnight gives "2024-03-05", at half past two in the afternoon
        // "2024-03-05 14:30:00". With the year first, character order is also time order.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        break;
    }
    // Money has no built-in type number to serve as a case label, so it is compared after the
    // switch.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toString();
    return value.toString();
}

QString ListView::headerText(const QTreeWidget *list, int column)
{
    return validColumn(list, column) ? list->headerItem()->text(column) : QString();
}

void ListView::setHeaderText(QTreeWidget *list, int column, const QString &text)
{
    if (validColumn(list, column))
        list->headerItem()->setText(column, text);
}

Qt::Alignment ListView::alignment(const QTreeWidget *list, int column)
{
    if (!validColumn(list, column))
        return Qt::AlignLeft;
    const QVariant value = list->headerItem()->data(column, Qt::TextAlignmentRole);
    if (!value.isValid())
        return Qt::AlignLeft;
    // Drops the vertical flag addColumn put in: right (0x02) stored with AlignVCenter as 0x82
    // comes back as 0x02.
    return Qt::Alignment(value.toInt()) & Qt::AlignHorizontal_Mask;
}

int ListView::columnOfKey(const QTreeWidget *list, const QString &key)
{
    // Columns start with an empty key, so a search for one would hit the first column without a
    // key.
    if (key.isEmpty())
        return -1;
    for (int c = 0; c < list->columnCount(); ++c) {
        if (ListView::key(list, c) == key)
            return c;
    }
    return -1;
}

int ListView::columnOfHeader(const QTreeWidget *list, const QString &text, int from)
{
    // A negative start counts as 0; passing the last match plus 1 finds the next header with the
    // same text.
    for (int c = qMax(0, from); c < list->columnCount(); ++c) {
        if (headerText(list, c).compare(text, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

int ListView::rowCount(const QTreeWidget *list)
{
    return list->topLevelItemCount();
}

// An index outside the list gives nullptr, which isChecked and setChecked accept.
QTreeWidgetItem *ListView::row(const QTreeWidget *list, int index)
{
    return list->topLevelItem(index);
}

QTreeWidgetItem *ListView::addRow(QTreeWidget *list, const QString &text)
{
    auto *item = new QTreeWidgetItem();
    item->setText(0, text);
    // Appended at the end; a sorted list places the row by its sort column
    // once it is in.
    list->addTopLevelItem(item);
    // The tree owns the item. On a sorted list it need not be the last row, and filling the sort
    // column's cell later can move it, so hold the pointer and not an index.
    return item;
}

bool ListView::isChecked(const QTreeWidgetItem *row)
{
    // A row never given a check state reads as 0, unticked; a partial check does not count as
    // ticked either.
    return row && row->data(0, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void ListView::setChecked(QTreeWidgetItem *row, bool checked)
{
    if (row)
        row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool ListView::checkBoxes(const QTreeWidget *list)
{
    return list->property("wkCheckBoxes").toBool();
}

void ListView::setCheckBoxes(QTreeWidget *list, bool on)
{
    // Records the switch only. A row shows a box once setChecked has given it a state, whatever
    // this says.
    list->setProperty("wkCheckBoxes", on);
}

bool ListView::isSorted(const QTreeWidget *list)
{
    return list->property(kSortedProperty).toBool();
}

void ListView::setSorted(QTreeWidget *list, bool sorted)
{
    list->setProperty(kSortedProperty, sorted);
    applySort(list);
}

int ListView::sortColumn(const QTreeWidget *list)
{
    return list->property(kSortColumnProperty).toInt();
}

Qt::SortOrder ListView::sortOrder(const QTreeWidget *list)
{
    return list->property(kSortOrderProperty).toInt() == Qt::DescendingOrder ? Qt::DescendingOrder
                                                                               : Qt::AscendingOrder;
}

void ListView::setSortColumn(QTreeWidget *list, int column, Qt::SortOrder order)
{
    // Column and order are both stored before the single applySort; on an unsorted list they are
    // just remembered for when sorting is switched on.
    list->setProperty(kSortColumnProperty, column);
    list->setProperty(kSortOrderProperty, int(order));
    applySort(list);
}

void ListView::applySort(QTreeWidget *list)
{
    QHeaderView *header = list->header();
    const int column = sortColumn(list);
    const Qt::SortOrder order = sortOrder(list);
    // Switching off leaves the rows in their present order and keeps the stored column and order.
    if (!isSorted(list)) {
        list->setSortingEnabled(false);
        header->setSectionsClickable(true);
        return;
    }
    // The tree keeps its rows in order while sorting is enabled (also rows
    // added or changed later), by the header's sort indicator. A click on a
    // header must not sort by itself: the form's column-click handler decides
    // which column sorts, so the header's own link to sorting is cut.
    header->blockSignals(true);
    // Set before sorting is enabled, because enabling sorts at once by this indicator.
    header->setSortIndicator(column, order);
    header->blockSignals(false);
    if (!list->isSortingEnabled()) {
        list->setSortingEnabled(true);
        // Enabling is what makes the link, so the cut must follow it, each time sorting goes from
        // off to on.
        QObject::disconnect(header, &QHeaderView::sortIndicatorChanged, list, nullptr);
    }
    // Enabling sorting also shows the arrow, so it is hidden again.
    header->setSortIndicatorShown(false);
    header->setSectionsClickable(true);
    // With the link cut, a changed indicator sorts nothing on a list already enabled; this call
    // does. A column outside the list stays stored but is not sorted by.
    if (column >= 0 && column < list->columnCount())
        list->sortItems(column, order);
}

bool ListView::gridLines(const QTreeWidget *list)
{
    return list->property(kGridLinesProperty).toBool();
}

void ListView::setGridLines(QTreeWidget *list, bool on)
{
    list->setProperty(kGridLinesProperty, on);
    // A changed property repaints nothing by itself; the delegate reads it when cells are next
    // drawn.
    list->viewport()->update();
}

int ListView::twipsToPixels(double twips)
{
    // Rounds to the nearest pixel, halves away from zero: 1440 gives 96, 22 gives 1, 23 gives 2.
    // Below 7.5 twips the result is 0, a width that addColumn hides.
    return static_cast<int>(std::lround(twips / 15.0));
}

} // namespace wk
