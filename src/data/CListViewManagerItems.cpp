// The list-view manager's items: cells by field name, adding, inserting,
// removing, selecting, finding and colouring rows, and the list's events.
#include "data/CListViewManager.h"

#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "data/ListView.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "platform/Money.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace wk {

namespace {

using LV = wk::ListView;

constexpr long kObjectNotSet = 91;

// Only builds the error; callers write "throw noItem()". It stands for having no list bound, or no
// row to act on, in the operations that refuse to pass over that silently.
ErrorInfo noItem()
{
    return ErrorInfo(kObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

// Decides by the type held, not by the content: a text "12" is not a number here. Money is
// compared ahead of the switch because its type id is assigned at run time and cannot be a case
// label.
bool isNumber(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

double numberOf(const QVariant &v)
{
    // raw() counts ten-thousandths, so a raw 12345000 becomes 1234.5.
    if (v.metaType() == QMetaType::fromType<Money>())
        return double(v.value<Money>().raw()) / 10000.0;
    return v.toDouble();
}

// An invalid variant, which is what GetColumnValue returns when there is no such row or field,
// counts as empty.
bool isEmptyValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Equality of two cell values: texts exactly, numbers by value, a number
// never equals a text; an empty value equals an empty text and 0.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Empty values must be settled before the type test below, which would otherwise call an empty
    // value and a 0 different. Empty against the number 0 is equal; empty against the text "0" is
    // not, since that text has a character.
    if (isEmptyValue(a) || isEmptyValue(b)) {
        const QVariant &other = isEmptyValue(a) ? b : a;
        if (isEmptyValue(other))
            return true;
        return isNumber(other) ? numberOf(other) == 0 : other.toString().isEmpty();
    }
    // The number 5 and the text "5" differ. A FindItem on a number column (type 1) therefore needs
    // a number as its value, and on the other columns a text.
    if (isNumber(a) != isNumber(b))
        return false;
    if (isNumber(a))
        return numberOf(a) == numberOf(b);
    return a.toString() == b.toString();
}

} // namespace

// --- Rows ------------------------------------------------------------------------

QVariant CListViewManager::itemTag(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kRowTagRole) : QVariant();
}

// The tag sits in column 0 under a role of its own, so it travels apart from the cell texts: code
// that moves texts between rows has to move the tag as well. A null item is ignored.
void CListViewManager::setItemTag(QTreeWidgetItem *item, const QVariant &tag)
{
    if (item)
        item->setData(0, kRowTagRole, tag);
}

QTreeWidgetItem *CListViewManager::selectedItem() const
{
    if (!m_listView)
        return nullptr;
    // Qt keeps the current item and the selection apart, so a current item may be unselected; it
    // is used only when it is selected too.
    QTreeWidgetItem *current = m_listView->currentItem();
    if (current && current->isSelected())
        return current;
    const QList<QTreeWidgetItem *> selected = m_listView->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Turns a position counted from 1 into the row number counted from 0. Position 0 or below gives
// null, which callers have to test.
QTreeWidgetItem *CListViewManager::itemAt(int position) const
{
    return m_listView && position >= 1 ? LV::row(m_listView, position - 1) : nullptr;
}

int CListViewManager::positionOf(const QTreeWidgetItem *item) const
{
    if (!item || !m_listView)
        return 0;
    // Qt answers -1 for an item that is not a top-level row, so the sum is 0: no position. The
    // cast is there because Qt's lookup takes a non-const pointer; the item is not changed.
    return m_listView->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) + 1;
}

void CListViewManager::selectItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // In single selection the new row replaces the old one; in the other modes it is added and the
    // rows already selected stay so. SetSelectedItem and AddNewItem therefore switch to single
    // selection first when they want one row. The caller must have checked that a list is bound.
    const auto command = m_listView->selectionMode() == QAbstractItemView::SingleSelection
                             ? QItemSelectionModel::ClearAndSelect
                             : QItemSelectionModel::Select;
    m_listView->setCurrentItem(item, 0, command | QItemSelectionModel::Rows);
}

// Raising m_quiet makes onItemChanged ignore the change, and storing the new state as the last
// seen one keeps a later change of text or colour from looking like a check by the user. m_quiet
// is a counter so that such sections can nest.
void CListViewManager::setCheckQuietly(QTreeWidgetItem *item, bool checked)
{
    ++m_quiet;
    LV::setChecked(item, checked);
    item->setData(0, kSeenCheckRole, int(item->checkState(0)));
    --m_quiet;
}

// Deleting the item also takes it out of its tree. m_lastItemClicked is a plain pointer and must
// be cleared first, or the next SetItemBold on it would touch a destroyed row. A caller that needs
// the row's position has to read it beforehand.
void CListViewManager::removeItem(QTreeWidgetItem *item)
{
    if (item == m_lastItemClicked)
        m_lastItemClicked = nullptr;
    delete item;
}

// Compares without regard to case or outer blanks; with duplicate names the first wins. The result
// indexes m_columns as well, but callers still check it against that list's size, because the two
// lists may differ in length.
int CListViewManager::resolveField(const QString &field) const
{
    const QString wanted = field.trimmed();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool CListViewManager::isIdField(const QString &field) const
{
    return m_idField.trimmed().compare(field.trimmed(), Qt::CaseInsensitive) == 0;
}

// --- Current item ----------------------------------------------------------------

void CListViewManager::lvwItemClick(QTreeWidgetItem *lvwItem, bool FromItemCheck)
{
    if (!lvwItem || !m_listView)
        return;
    // The signal goes out before m_lastItemClicked changes, so a handler calling LastItemClicked()
    // still gets the old row; on the first click that is null. Clicking the same row again raises
    // no signal, but the bold and selection steps below still run.
    QTreeWidgetItem *previous = m_lastItemClicked;
    if (lvwItem != previous)
        emit ListItemClick(lvwItem, previous);
    // A handler may have removed the old current item.
    previous = m_lastItemClicked;
    SetItemBold(previous, false);
    // In multiple selection selectItem only adds a row, so after a check-mark click the previous
    // row must be deselected here.
    if (FromItemCheck && previous)
        previous->setSelected(false);
    // Must come after the bold is taken off the previous row: when both are the same row, it has
    // to end up bold.
    SetItemBold(lvwItem, true);
    m_lastItemClicked = lvwItem;
    selectItem(lvwItem);
}

// A position past the end means the last row, and 0 or below keeps the present selection: with 5
// rows, 9 selects row 5, while 0 only renews the bold and the signal. ListItemClick is raised even
// when the row stays the same, with null as the previous item.
void CListViewManager::SetSelectedItem(int ItemIndex)
{
    QTreeWidget *list = m_listView;
    if (!list)
        return;
    const int count = LV::rowCount(list);
    if (count == 0) {
        // An empty list leaves no current row, and no signal is raised.
        m_lastItemClicked = nullptr;
        return;
    }
    // Single selection for the duration of the change, so that selectItem replaces the selected
    // rows instead of adding one; the mode is put back at the end.
    if (m_multiSelect)
        setMultiSelection(false);
    SetItemBold(m_lastItemClicked, false);
    if (ItemIndex > count)
        selectItem(itemAt(count));
    else if (ItemIndex >= 1)
        selectItem(itemAt(ItemIndex));
    // Read back from the list rather than taken from ItemIndex, since for 0 or below nothing was
    // selected above. It may be null, so handlers of ListItemClick have to allow for a null item.
    QTreeWidgetItem *selected = selectedItem();
    if (selected)
        list->scrollToItem(selected);
    m_lastItemClicked = selected;
    SetItemBold(selected, true);
    emit ListItemClick(selected, nullptr);
    if (m_multiSelect)
        setMultiSelection(true);
}

// --- Cells -------------------------------------------------------------------------

QVariant CListViewManager::GetColumnValue(const QString &Field, int ItemIndex)
{
    QVariant index(ItemIndex);
    return GetColumnValue(Field, index);
}

QVariant CListViewManager::GetColumnValue(const QString &Field, QVariant &ItemIndex)
{
    QTreeWidget *list = m_listView;
    if (!list || LV::rowCount(list) == 0)
        return {};
    // The correction is written into the caller's variant; FindItem reads it back to continue its
    // count.
    if (ItemIndex.toInt() < 0)
        ItemIndex = 0;
    const int index = ItemIndex.toInt();
    if (index > LV::rowCount(list)) {
        if (EDiv::ISDesign())
            Dialogs::message(MessageIcon::Exclamation, QStringLiteral("O Item Indicado Não Existe na Colecção!"));
        return {};
    }
    QTreeWidgetItem *item = index == 0 ? selectedItem() : itemAt(index);
    if (!item)
        return {};
    // The id is tested before the columns because it lives in the row's tag and needs no column of
    // its own.
    if (isIdField(Field))
        return itemTag(item);
    const int field = resolveField(Field);
    if (field < 0 || field >= m_columns.size()) {
        if (EDiv::ISDesign())
            Dialogs::message(MessageIcon::Exclamation,
                             QStringLiteral("O Campo Especificado (") + Field + QStringLiteral(") não foi encontrado!"),
                             MessageButtons::Ok, QStringLiteral("Atenção"));
        return {};
    }
    const ColumnDefinition &def = m_columns.at(field);
    switch (def.ColumnType) {
    case 1: {
        // Grouping commas are dropped before reading: "1,234.50" is handed on as "1234.50".
        const QString text = item->text(def.ColumnIndex).trimmed().remove(u',');
        return NumberReader::toDouble(text, true);
    }
    case 3:
    case 4:
    case 5:
        // The tag of a date, coded or time column holds the number of its hidden sort-key column.
        // The caller thus gets the key text, not the text shown, and FindItem on such a column
        // must be given a value in key form.
        return item->text(LV::tag(list, def.ColumnIndex).toInt());
    default:
        return item->text(def.ColumnIndex);
    }
}

void CListViewManager::SetColumnValue(const QString &Field, const QVariant &Value, int ItemIndex)
{
    QVariant index(ItemIndex);
    SetColumnValue(Field, Value, index);
}

// Stricter than reading: no list, or no selected row when position 0 is asked for, throws. An
// empty list, a position past the end and an unknown field change nothing.
void CListViewManager::SetColumnValue(const QString &Field, const QVariant &Value, QVariant &ItemIndex)
{
    QTreeWidget *list = m_listView;
    if (!list)
        throw noItem();
    if (LV::rowCount(list) == 0)
        return;
    if (ItemIndex.toInt() < 0)
        ItemIndex = 0;
    const int index = ItemIndex.toInt();
    if (index > LV::rowCount(list)) {
        if (EDiv::ISDesign())
            Dialogs::message(MessageIcon::Exclamation, QStringLiteral("O Item Indicado Não Existe na Colecção!"));
        return;
    }
    QTreeWidgetItem *item = index == 0 ? selectedItem() : itemAt(index);
    if (!item)
        throw noItem();
    if (isIdField(Field)) {
        // The id goes into the row's tag; no cell changes.
        setItemTag(item, Value);
        return;
    }
    const int field = resolveField(Field);
    if (field < 0 || field >= m_columns.size()) {
        if (EDiv::ISDesign())
            Dialogs::message(MessageIcon::Exclamation, QStringLiteral("O Campo Referido não Foi encontrado!"));
        return;
    }
    writeCells(item, field, Value, false);
}

// --- Adding and removing -------------------------------------------------------------

int CListViewManager::AddNewItem(int ItemIndex)
{
    // Two ways: a position above 0 inserts a blank row there and returns 0; otherwise a row is
    // appended, made current, and its position returned.
    QTreeWidget *list = m_listView;
    if (!list)
        throw noItem();
    const int cells = int(m_columns.size());
    if (m_multiSelect)
        setMultiSelection(false);
    // Sorting has to be off before a row is added: a sorted list could move rows while their texts
    // are written, and the positions used below would no longer hold. It is not turned on again
    // here.
    LV::setSorted(list, false);
    int result = 0;
    if (ItemIndex > 0) {
        if (LV::rowCount(list) == 0) {
            // The selection mode was changed above, so it is restored before the throw.
            if (m_multiSelect)
                setMultiSelection(true);
            throw noItem();
        }
        // SetSelectedItem limits the position, so with 5 rows a request for 9 inserts at row 5. It
        // also raises ListItemClick for the row found there.
        SetSelectedItem(ItemIndex);
        QTreeWidgetItem *selected = selectedItem();
        const int p = positionOf(selected);
        // The insertion is done by adding a blank row at the end and moving texts down, so the row
        // objects keep their places and pointers to them stay valid.
        QTreeWidgetItem *added = LV::addRow(list, QString());
        for (int c = 1; c < cells; ++c)
            added->setText(c, QString());
        // The texts move down with their row ids, so every id stays with its
        // row; check marks and colours stay where they are.
        const int columns = qMax(cells, list->columnCount());
        // Runs upwards from the bottom so that each text is read before it is overwritten.
        // Inserting at 2 in a list of 4: row 5 takes row 4, 4 takes 3, 3 takes 2, 2 takes 1, and
        // row 2 is then blanked below. The test pos > 1 prevents reading a row 0.
        for (int pos = LV::rowCount(list); pos >= p && pos > 1; --pos) {
            QTreeWidgetItem *to = itemAt(pos);
            QTreeWidgetItem *from = itemAt(pos - 1);
            for (int c = 0; c < columns; ++c)
                to->setText(c, from->text(c));
            setItemTag(to, itemTag(from));
        }
        // The row object at the insert position becomes the blank row and stays selected; its id
        // is cleared because it now belongs to the row below.
        if (selected) {
            for (int c = 0; c < columns; ++c)
                selected->setText(c, QString());
            setItemTag(selected, QVariant());
        }
        result = 0;
    } else {
        QTreeWidgetItem *added = LV::addRow(list, QString());
        selectItem(added);
        // Set quietly, so the new row's check mark does not pass for a click by the user.
        setCheckQuietly(added, true);
        SetItemBold(m_lastItemClicked, false);
        m_lastItemClicked = added;
        SetItemBold(added, true);
        list->scrollToItem(added);
        for (int c = 1; c < cells; ++c)
            added->setText(c, QString());
        result = positionOf(added);
    }
    if (m_multiSelect)
        setMultiSelection(true);
    return result;
}

void CListViewManager::RemoveItemIndex(int ItemIndex)
{
    QTreeWidget *list = m_listView;
    if (!list)
        throw noItem();
    const int count = LV::rowCount(list);
    if (count == 0)
        return;
    if (ItemIndex > count || ItemIndex < 0) {
        if (EDiv::ISDesign())
            Dialogs::message(MessageIcon::Critical, QStringLiteral("O Ítem Seleccionado não Foi Encontrado!"));
        return;
    }
    QTreeWidgetItem *target = ItemIndex == 0 ? selectedItem() : itemAt(ItemIndex);
    if (!target)
        throw noItem();
    // The position must be read before the item is destroyed. Removing row 3 of 5 makes the former
    // row 4 current; removing row 5 of 5 makes row 4 current.
    const int p = positionOf(target);
    removeItem(target);
    selectAfterRemoval(p);
}

// The mark is looked for in the row's tag, not in a cell, and must match exactly, case included. A
// selected row is required, because its position decides which row is current afterwards.
void CListViewManager::RemoveMarkedItems(const QString &MarkChar)
{
    QTreeWidget *list = m_listView;
    if (!list)
        throw noItem();
    if (LV::rowCount(list) == 0)
        return;
    QTreeWidgetItem *selected = selectedItem();
    if (!selected)
        throw noItem();
    const int p = positionOf(selected);
    // The selected row may survive the removal without being current any more, so its bold and
    // selection are lifted first.
    SetItemBold(selected, false);
    selected->setSelected(false);
    // From the bottom up, so that a removal does not shift the rows still to be visited.
    for (int pos = LV::rowCount(list); pos >= 1; --pos) {
        QTreeWidgetItem *item = itemAt(pos);
        if (itemTag(item).toString() == MarkChar)
            removeItem(item);
    }
    selectAfterRemoval(p);
}

// After rows were removed: the row now at `position` (or the last one)
// becomes the selected, current row; an empty list has none.
void CListViewManager::selectAfterRemoval(int position)
{
    const int left = LV::rowCount(m_listView);
    if (left == 0) {
        m_lastItemClicked = nullptr;
        return;
    }
    // The position dates from before the removal and may now exceed the list. With row 4 of 6
    // selected and rows 1 and 2 removed, 4 rows are left and the former row 6 becomes current.
    // ListItemClick is not raised here.
    QTreeWidgetItem *next = itemAt(qMin(position, left));
    selectItem(next);
    SetItemBold(next, true);
    m_lastItemClicked = next;
}

void CListViewManager::RemoveItemID(int IdNumber)
{
    QTreeWidget *list = m_listView;
    if (!list || LV::rowCount(list) == 0)
        return;
    for (int pos = 1; pos <= LV::rowCount(list); ++pos) {
        QTreeWidgetItem *item = itemAt(pos);
        bool ok = false;
        // The tag is read as text, so an id stored as a number or as a text both match. Without
        // the ok flag, a tag that is no number would read as 0 and match an IdNumber of 0.
        const int id = itemTag(item).toString().trimmed().toInt(&ok);
        if (!ok || id != IdNumber)
            continue;
        // Only the first row with the id is removed.
        removeItem(item);
        selectAfterRemoval(pos);
        return;
    }
}

// --- Counting, finding, colouring ----------------------------------------------------

int CListViewManager::GetCheckedCount() const
{
    if (!m_listView)
        throw noItem();
    // Marks a list does not show count for nothing.
    if (!LV::checkBoxes(m_listView))
        return 0;
    int checked = 0;
    for (int r = 0; r < LV::rowCount(m_listView); ++r)
        checked += LV::isChecked(LV::row(m_listView, r)) ? 1 : 0;
    return checked;
}

int CListViewManager::GetSelectedCount() const
{
    if (!m_listView)
        throw noItem();
    // Counts the rows selected in the list, which has nothing to do with the check marks.
    return LV::rowCount(m_listView) == 0 ? 0 : int(m_listView->selectedItems().size());
}

int CListViewManager::FindItem(const QString &FieldName, const QVariant &Value, int InicialIndex)
{
    if (!m_listView)
        throw noItem();
    const int count = LV::rowCount(m_listView);
    if (count == 0)
        return -1;
    // A start of 0 or below reads the selected item first (as position 0),
    // then goes on from position 1.
    for (int pos = InicialIndex; pos <= count; ++pos) {
        QVariant index(pos);
        const QVariant found = GetColumnValue(FieldName, index);
        // Takes over the corrected position: a start of -3 comes back as 0, so the next turn reads
        // row 1. A match on the selected row in that first turn returns 0, while -1 means nothing
        // was found.
        pos = index.toInt();
        if (sameValue(found, Value))
            return pos;
    }
    return -1;
}

void CListViewManager::ChangeItemColor(const QColor &Color, int ItemIndex)
{
    QVariant index(ItemIndex);
    ChangeItemColor(Color, index);
}

void CListViewManager::ChangeItemColor(const QColor &Color, QVariant &ItemIndex)
{
    QTreeWidget *list = m_listView;
    if (!list || LV::rowCount(list) == 0)
        return;
    const int count = LV::rowCount(list);
    const int index = ItemIndex.toInt();
    QTreeWidgetItem *item = nullptr;
    // Lenient on purpose of the position: below 0 means the first row, 0 or past the end the
    // selected one. With 5 rows, 8 colours the selected row.
    if (index < 0)
        item = itemAt(1);
    else if (index == 0 || index > count)
        item = selectedItem();
    else
        item = itemAt(index);
    // Tells the caller which row was really taken; 0 when there was none.
    ItemIndex = positionOf(item);
    if (!item)
        return;
    // The colour belongs to each cell, so every column has to be set.
    for (int c = 0; c < list->columnCount(); ++c)
        item->setForeground(c, Color);
}

// --- Copies ------------------------------------------------------------------------

void CListViewManager::CloneMe(std::unique_ptr<CListViewManager> &classListViewManager, QTreeWidget *DestinListView,
                               bool CopyItems)
{
    if (!m_listView || !DestinListView)
        throw noItem();
    // Replaces, and so destroys, a manager the pointer already held. The new one has no QObject
    // parent: the unique_ptr alone owns it.
    classListViewManager = std::make_unique<CListViewManager>();
    CListViewManager &clone = *classListViewManager;
    LV::clearRows(DestinListView);
    LV::clearColumns(DestinListView);
    clone.setListView(DestinListView);
    clone.setAllowSorting(m_allowSorting);
    clone.setFirstSQL(m_firstSql, m_firstParams);
    clone.setIdField(m_idField);
    clone.setMultiSelect(m_multiSelect);
    clone.setParentForm(m_parentForm);
    // When events were never set on this manager, the clone gets them turned on.
    clone.setWithListViewEvents(m_withEventsSet ? m_withEvents : true);
    for (int i = 0; i < m_columns.size(); ++i) {
        const ColumnDefinition &def = m_columns.at(i);
        // Sort-key definitions and those not in use are not handed on as columns. The field name
        // comes from m_fields at the same index; value() gives an empty text when that list is
        // shorter.
        if (!def.InUse || def.IsSortKey)
            continue;
        clone.AppendColumns(def.ColumnCaption, def.ColumnWidth, def.ColumnAlign, def.ColumnType, def.DecimalPlaces,
                            def.DefValuesList, m_fields.value(i));
    }
    if (!CopyItems || LV::rowCount(m_listView) == 0)
        return;
    for (int r = 0; r < LV::rowCount(m_listView); ++r) {
        const QTreeWidgetItem *source = LV::row(m_listView, r);
        QTreeWidgetItem *copy = LV::addRow(DestinListView, source->text(0));
        // Copies by column number over the whole width of the source row. Row ids, check marks and
        // colours are not copied.
        for (int c = 1; c < source->columnCount(); ++c)
            copy->setText(c, source->text(c));
    }
    // Without a current row here the clone selects nothing.
    if (m_lastItemClicked)
        clone.SetSelectedItem(positionOf(m_lastItemClicked));
}

void CListViewManager::CopyItem(int ItemIndex, QTreeWidget *DestinListView, int ToPosition)
{
    if (!m_listView || !DestinListView)
        throw noItem();
    if (ItemIndex > LV::rowCount(m_listView)) {
        if (EDiv::ISDesign())
            Dialogs::message(MessageIcon::Exclamation, QStringLiteral("O Ítem indicado não existe na colecção!"));
        return;
    }
    if (ItemIndex <= 0) {
        if (EDiv::ISDesign())
            Dialogs::message(MessageIcon::Critical, QStringLiteral("As Coleções Começam em 1"));
        return;
    }
    if (ToPosition < 0)
        throw ErrorInfo(9, QStringLiteral("Subscript out of range"));
    const QTreeWidgetItem *source = itemAt(ItemIndex);
    const int cells = source->columnCount();
    const int destCount = LV::rowCount(DestinListView);
    // Any other position that gets this far, 0 or beyond the last row, appends: with 3 rows, 3
    // inserts before the last and 4 appends.
    if (ToPosition != 0 && ToPosition <= destCount) {
        QTreeWidgetItem *added = LV::addRow(DestinListView, QString());
        for (int c = 1; c < cells; ++c)
            added->setText(c, QString());
        // Same downward move as in AddNewItem, with icons too: for position 2 among 3 rows, the
        // blank row 4 takes row 3, 3 takes 2, 2 takes 1, and row 2 is then overwritten by the
        // source. The -1 and -2 turn positions into rows counted from 0.
        for (int pos = destCount + 1; pos >= ToPosition && pos > 1; --pos) {
            QTreeWidgetItem *to = LV::row(DestinListView, pos - 1);
            const QTreeWidgetItem *from = LV::row(DestinListView, pos - 2);
            for (int c = 0; c < qMax(cells, from->columnCount()); ++c) {
                to->setText(c, from->text(c));
                to->setIcon(c, from->icon(c));
            }
        }
        QTreeWidgetItem *target = LV::row(DestinListView, ToPosition - 1);
        // Runs to the wider of both rows, so that cells beyond the source's width are emptied
        // instead of keeping old texts.
        for (int c = 0; c < qMax(cells, target->columnCount()); ++c) {
            target->setText(c, source->text(c));
            target->setIcon(c, source->icon(c));
        }
        return;
    }
    QTreeWidgetItem *copy = LV::addRow(DestinListView, source->text(0));
    for (int c = 0; c < cells; ++c) {
        copy->setText(c, source->text(c));
        copy->setIcon(c, source->icon(c));
    }
}

// --- The list's events ---------------------------------------------------------------

void CListViewManager::onColumnClick(int logicalIndex)
{
    // Must come before m_withEvents is tested, so that the default applies when the program never
    // set it. The other event handlers do the same.
    DefaultWithListViewEvents();
    if (m_withEvents && m_allowSorting)
        lvwColumnClick(logicalIndex + 1, true, 0);
}

void CListViewManager::onItemClick(QTreeWidgetItem *item)
{
    DefaultWithListViewEvents();
    if (m_withEvents)
        lvwItemClick(item, false);
}

void CListViewManager::onRowsInserted(int first, int last)
{
    // Storing the state raises a change of the item itself, hence the quiet section. With the
    // starting state noted, the first real change of the mark can be told from a change of text or
    // font.
    ++m_quiet;
    for (int r = first; r <= last; ++r) {
        if (QTreeWidgetItem *item = LV::row(m_listView, r))
            item->setData(0, kSeenCheckRole, int(item->checkState(0)));
    }
    --m_quiet;
}

// A change of an item's check mark by the user, with the mouse or the space
// bar; changes made by the program and other changes of the item raise
// nothing.
void CListViewManager::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (m_quiet > 0 || column != 0 || !item)
        return;
    const int state = int(item->checkState(0));
    const QVariant seen = item->data(0, kSeenCheckRole);
    // Qt reports a new text, font or colour through the same signal; an unchanged state means the
    // check mark was not what changed.
    if (seen.isValid() && seen.toInt() == state)
        return;
    ++m_quiet;
    // Noted even when the program made the change, so that the next click is compared with the
    // mark as it now stands.
    item->setData(0, kSeenCheckRole, state);
    --m_quiet;
    // Above 0 only while eventFilter hands on a mouse or key event, which is how a change by the
    // user is recognised.
    if (m_userInput == 0)
        return;
    DefaultWithListViewEvents();
    if (m_withEvents)
        lvwItemClick(item, true);
}

bool CListViewManager::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_listView || (watched != m_listView && watched != m_listView->viewport()))
        return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    // The event handed on below comes back here first: let it through.
    if (m_userInput > 0)
        return QObject::eventFilter(watched, event);
    if (watched == m_listView->viewport()) {
        if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        // A check mark the user changes with the mouse is changed while the
        // list handles this event: handle it here, marked as the user's.
        ++m_userInput;
        // sendEvent returns after the list has handled the event, so the counter covers just that
        // time. Returning true afterwards stops the original from being delivered a second time.
        QCoreApplication::sendEvent(watched, event);
        --m_userInput;
        return true;
    }
    switch (type) {
    case QEvent::KeyPress: {
        DefaultWithListViewEvents();
        // With events off, the key takes the normal way without the user mark, so the space bar
        // changes the check mark but raises nothing.
        if (!m_withEvents)
            break;
        if (!m_multiSelectSet)
            m_multiSelect = true;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+T may arrive as control character 20, T being the 20th letter, or as the key with
        // its modifier; either is accepted. The key is still passed on to the list afterwards.
        const bool ctrlT = key->text() == QString(QChar(20))
                           || (key->key() == Qt::Key_T && (key->modifiers() & Qt::ControlModifier));
        if (ctrlT && m_multiSelect && LV::rowCount(m_listView) > 0)
            m_listView->selectAll();
        // The space bar changes the current row's check mark.
        ++m_userInput;
        QCoreApplication::sendEvent(watched, event);
        --m_userInput;
        return true;
    }
    case QEvent::KeyRelease: {
        DefaultWithListViewEvents();
        const auto *key = static_cast<QKeyEvent *>(event);
        // Raised on release, and not for the releases a held key repeats, so one press gives one
        // signal. No row is removed here; that is left to the receiver.
        if (m_withEvents && key->key() == Qt::Key_Delete && !key->isAutoRepeat())
            emit KeyDelete();
        break;
    }
    case QEvent::FocusIn:
        if (LV::rowCount(m_listView) > 0) {
            if (QTreeWidgetItem *selected = selectedItem())
                selected->setSelected(true);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace wk
