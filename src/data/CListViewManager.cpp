/*
 * Fills a tree widget, used as a flat table, from database records and manages its columns,
 * sorting and highlighted row. Columns are defined first, by AssignColumns, AssignFormats and
 * AssignFields or by AppendColumns; entry n of m_fields feeds column n. Load passes each record
 * through AdicionaItemRegisto to writeCells, which writes the visible cell and, for typed columns,
 * a hidden cell used for ordering. syncHeaders tags each visible header with the column that
 * orders it, and lvwColumnClick reads that tag. m_lastItemClicked points to the current row and
 * must be cleared before that row is deleted.
 */
#include "data/CListViewManager.h"

#include "common/CurrencyRounding.h"
#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "data/ListView.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "platform/NumberText.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

#include <optional>
#include <stdexcept>

namespace wk {

namespace {

using LV = wk::ListView;

const QString kSortKeyPrefix = QStringLiteral("Tarvo_ORD_");
constexpr int kSortKeyWidth = 20;

// Types 0 and 2 show the stored text itself, so they are ordered by their own cell and need no
// hidden one.
bool hasSortKey(int type)
{
    return type == 1 || type == 3 || type == 4 || type == 5;
}

Qt::Alignment alignmentOf(int code)
{
    if (code == 1)
        return Qt::AlignRight;
    if (code == 2)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// A value as an amount; nothing when it is no number.
std::optional<Money> toMoney(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    try {
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::Bool:
            // The raw amount counts ten-thousandths, so the whole number 12 becomes 120000.
            return Money::fromRaw(value.toLongLong() * 10000);
        case QMetaType::Double:
        case QMetaType::Float:
            return Money::fromDouble(value.toDouble());
        default:
            break;
        }
        // Texts and remaining types are read as an amount first and as a floating-point number
        // second. An exception on the way, like a failed reading, ends in the empty result.
        const QString text = value.toString().trimmed();
        if (auto parsed = Money::parse(text))
            return parsed;
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok)
            return Money::fromDouble(number);
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

// "h:m" as hours and minutes, two digits each, no separator.
QString hourMinute(const QString &text)
{
    // "9:5" gives "0905"; further pieces such as seconds are dropped, and a text without a colon
    // gives an empty one.
    const QStringList pieces = text.split(u':');
    if (pieces.size() < 2)
        return QString();
    return EDiv::Zerar(pieces[0], 2) + EDiv::Zerar(pieces[1], 2);
}

// A failed lookup leaves an empty cell instead of ending the load of the remaining rows.
QString codedText(const QString &key, const QString &list)
{
    try {
        return EDiv::eselChave(key, list);
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace

CListViewManager::CListViewManager(QObject *parent) : QObject(parent)
{
    // Starts with one empty field name, which AppendColumns overwrites instead of adding behind
    // it; otherwise every field would sit one column too far right.
    m_fields.append(QString());
    m_columns.append(ColumnDefinition());
}

CListViewManager::~CListViewManager()
{
    if (m_listView) {
        m_listView->removeEventFilter(this);
        m_listView->viewport()->removeEventFilter(this);
        disconnect(m_listView, nullptr, this, nullptr);
        disconnect(m_listView->header(), nullptr, this, nullptr);
    }
}

// --- Properties ----------------------------------------------------------------

void CListViewManager::setListView(QTreeWidget *list)
{
    // The old list is released first, or its signals and events would go on reaching this object
    // and act on the new list.
    if (m_listView) {
        m_listView->removeEventFilter(this);
        m_listView->viewport()->removeEventFilter(this);
        disconnect(m_listView, nullptr, this, nullptr);
        disconnect(m_listView->header(), nullptr, this, nullptr);
        disconnect(m_listView->model(), nullptr, this, nullptr);
    }
    m_listView = list;
    m_lastItemClicked = nullptr;
    if (!list)
        return;
    LV::prepare(list);
    LV::setGridLines(list, Session::instance().blnGridLine);
    list->header()->setSectionsMovable(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A choice made before the list was bound is applied to it now; without one, multiple
    // selection becomes the recorded setting.
    if (m_multiSelectSet)
        setMultiSelection(m_multiSelect);
    else
        setMultiSelect(true);
    connect(list->header(), &QHeaderView::sectionClicked, this, &CListViewManager::onColumnClick);
    connect(list, &QTreeWidget::itemClicked, this, &CListViewManager::onItemClick);
    connect(list, &QTreeWidget::itemChanged, this, &CListViewManager::onItemChanged);
    connect(list->model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                // A valid parent means child items were inserted; only top-level items are rows of
                // the table.
                if (!parent.isValid())
                    onRowsInserted(first, last);
            });
    // Rows removed by anyone take the current-row reference with them.
    connect(list->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (parent.isValid() || !m_lastItemClicked || !m_listView)
                    return;
                // This runs before the removal, while the row can still be located, so the pointer
                // never outlives its item.
                const int row = m_listView->indexOfTopLevelItem(m_lastItemClicked);
                if (row >= first && row <= last)
                    m_lastItemClicked = nullptr;
            });
    // Clearing a tree widget resets its model without announcing removed rows, so the reset needs
    // its own handler.
    connect(list->model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_lastItemClicked = nullptr; });
    list->installEventFilter(this);
    // Mouse events arrive at the viewport and key events at the list itself, so both carry the
    // filter.
    list->viewport()->installEventFilter(this);
}

// The flag tells an empty name given on purpose, which leaves rows without a tag, from no name at
// all, for which AdicionaItemRegisto falls back to "NumRegisto".
void CListViewManager::setIdField(const QString &value)
{
    m_idField = value;
    m_idFieldSet = true;
}

// Sets the statement Load uses when it is given none and none has run before. If this stays blank,
// the first statement passed to Load takes its place.
void CListViewManager::setFirstSQL(const QString &value, const QVariantList &params)
{
    m_firstSql = value;
    m_firstParams = params;
}

void CListViewManager::setWithListViewEvents(bool value)
{
    m_withEvents = value;
    m_withEventsSet = true;
}

// Turns the events on only if setWithListViewEvents was never called, so an explicit false
// survives.
void CListViewManager::DefaultWithListViewEvents()
{
    if (!m_withEventsSet)
        m_withEvents = true;
}

void CListViewManager::setMultiSelect(bool value)
{
    m_multiSelect = value;
    m_multiSelectSet = true;
    if (m_listView)
        setMultiSelection(value);
}

// Changes the widget's mode but not m_multiSelect, which lets AddItem switch to single selection
// for a moment and then restore the setting. A list must be bound.
void CListViewManager::setMultiSelection(bool on)
{
    m_listView->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// --- Columns -------------------------------------------------------------------

bool CListViewManager::AssignColumns(const QVariantList &aColumns)
{
    // The definitions come in threes: caption, width in twips and alignment code. An incomplete
    // last group rejects the whole call before anything is changed.
    if (aColumns.size() % 3 != 0) {
        Dialogs::message(MessageIcon::None, QStringLiteral("Erro Na Definição das Colunas"));
        return false;
    }
    if (aColumns.size() >= 3 && aColumns.at(2).toInt() != 0) {
        Dialogs::message(MessageIcon::Exclamation,
                         QStringLiteral("A Primeira Coluna do ListView Tem Que Ser Alinhada à Esquerda!"),
                         MessageButtons::Ok, QStringLiteral("Atenção:"));
        return false;
    }
    // Sort-key definitions go too, so formats have to be assigned again after the columns.
    m_columns.clear();
    for (int i = 0; i + 2 < aColumns.size(); i += 3) {
        ColumnDefinition def;
        def.ColumnCaption = aColumns.at(i).toString();
        def.ColumnIndex = def.SourceIndex = int(m_columns.size());
        def.ColumnWidth = aColumns.at(i + 1).toInt();
        def.ColumnAlign = aColumns.at(i + 2).toInt();
        def.InUse = true;
        m_columns.append(def);
    }
    if (m_columns.isEmpty())
        m_columns.append(ColumnDefinition());
    m_lastItemClicked = nullptr;
    LV::clearRows(m_listView);
    LV::clearColumns(m_listView);
    syncHeaders();
    return true;
}

// Takes three values per column: type, decimal places and value list. The count is compared with
// all definitions, and the sort keys appended below add to those, so this belongs directly after
// AssignColumns.
bool CListViewManager::AssignFormats(const QVariantList &aFormats)
{
    if (aFormats.size() / 3 != m_columns.size()) {
        Dialogs::message(MessageIcon::Critical, QStringLiteral("Erro Na Definição das Formatações!"));
        return false;
    }
    const int defined = int(m_columns.size());
    for (int k = 0; k < defined; ++k) {
        ColumnDefinition &def = m_columns[k];
        const int type = aFormats.at(3 * k).toInt();
        // A type outside 0 to 5 leaves the column's type as it was.
        if (type >= 0 && type <= 5)
            def.ColumnType = type;
        def.DecimalPlaces = aFormats.at(3 * k + 1).toInt();
        def.DefValuesList = aFormats.at(3 * k + 2).toString();
    }
    // The bound is the count taken before the loop, because m_columns grows inside it and keys
    // must not get keys of their own. source refers into m_columns and must not be used after the
    // append, which may move the elements.
    for (int k = 0; k < defined; ++k) {
        const ColumnDefinition &source = m_columns.at(k);
        if (!hasSortKey(source.ColumnType))
            continue;
        ColumnDefinition key;
        // The number is the column's position from 1: a second column "Total" gets the key caption
        // "Tarvo_ORD_2_Total".
        key.ColumnCaption = kSortKeyPrefix + QString::number(k + 1) + u'_' + source.ColumnCaption;
        key.ColumnType = source.ColumnType;
        key.DefValuesList = source.DefValuesList;
        key.SourceIndex = k;
        key.IsSortKey = key.InUse = true;
        if (!m_columns.last().InUse)
            m_columns.last() = key;
        else
            m_columns.append(key);
    }
    syncHeaders();
    return true;
}

// Order matters here, not names: the first field fills the first column, and so on. Fields beyond
// the defined columns are ignored when rows are written.
void CListViewManager::AssignFields(const QVariantList &aFields)
{
    m_fields.clear();
    for (const QVariant &field : aFields)
        m_fields.append(field.toString());
}

// Adds one visible column, with a sort key if its type needs one, and rebuilds the list with all
// visible columns ahead of all keys. Appending C to A, B and key B gives A, B, C, key B, key C.
// Visible columns thereby keep the index that their field and SourceIndex use, while keys move and
// are tagged anew by syncHeaders.
void CListViewManager::AppendColumns(const QString &ColumnCaption, int ColumnWidth, int ColumnAlign, int ColumnType,
                                     int DecimalPlaces, const QString &DefValuesList, const QString &FieldName)
{
    SetColumnHeaderCaptions();
    if (!FieldName.isEmpty()) {
        if (!m_fields.isEmpty() && m_fields.last().isEmpty())
            m_fields.last() = FieldName;
        else
            m_fields.append(FieldName);
    }
    QList<ColumnDefinition> visible;
    QList<ColumnDefinition> keys;
    for (const ColumnDefinition &def : std::as_const(m_columns)) {
        if (!def.InUse)
            continue;
        (def.IsSortKey ? keys : visible).append(def);
    }
    ColumnDefinition def;
    def.ColumnCaption = ColumnCaption;
    def.ColumnType = ColumnType;
    def.DefValuesList = DefValuesList;
    def.DecimalPlaces = DecimalPlaces;
    def.ColumnWidth = ColumnWidth;
    def.ColumnAlign = ColumnAlign;
    def.FieldName = FieldName;
    def.ColumnIndex = def.SourceIndex = int(visible.size());
    def.InUse = true;
    if (ColumnType != 0 && ColumnType != 2) {
        // The copy carries over SourceIndex, which is how writeCells finds the key belonging to a
        // column.
        ColumnDefinition key = def;
        key.ColumnCaption = kSortKeyPrefix + QString::number(visible.size() + 1) + u'_' + ColumnCaption;
        key.ColumnWidth = 0;
        key.IsSortKey = true;
        keys.append(key);
    }
    visible.append(def);
    m_columns = visible + keys;
    syncHeaders();
}

// The list's headers follow the definitions: one visible header per column,
// then one hidden header per sort key, so every cell of a row has a header
// and the list can sort on it. Each visible header's tag is the index of the
// definition whose cell orders it.
void CListViewManager::syncHeaders()
{
    QTreeWidget *list = m_listView;
    if (!list)
        return;
    // The loops below take the first count definitions, so entries in use must stand at the front
    // of m_columns.
    int count = 0;
    for (const ColumnDefinition &def : std::as_const(m_columns))
        count += def.InUse ? 1 : 0;
    while (list->columnCount() < count)
        LV::addColumn(list, QString(), 0, Qt::AlignLeft);
    if (list->columnCount() > count)
        list->setColumnCount(count);
    for (int c = 0; c < count; ++c) {
        const ColumnDefinition &def = m_columns.at(c);
        LV::setHeaderText(list, c, def.ColumnCaption);
        list->headerItem()->setTextAlignment(c, alignmentOf(def.ColumnAlign) | Qt::AlignVCenter);
        if (def.IsSortKey) {
            list->setColumnHidden(c, true);
        } else {
            list->setColumnHidden(c, false);
            list->setColumnWidth(c, LV::twipsToPixels(def.ColumnWidth));
        }
        LV::setTag(list, c, QString::number(c));
    }
    // Redirects the header of each typed column to its key: with A, B and a key for B at index 2,
    // header 1 gets the tag "2" while header 0 keeps "0".
    for (int i = 0; i < count; ++i) {
        const ColumnDefinition &def = m_columns.at(i);
        if (def.IsSortKey && def.SourceIndex >= 0 && def.SourceIndex < count)
            LV::setTag(list, def.SourceIndex, QString::number(i));
    }
}

// Puts the plain captions back, which removes the " (Asc.)" or " (Des.)" that lvwColumnClick adds.
void CListViewManager::SetColumnHeaderCaptions()
{
    QTreeWidget *list = m_listView;
    if (!list)
        return;
    for (int c = 0; c < list->columnCount() && c < m_columns.size(); ++c) {
        if (m_columns.at(c).InUse)
            LV::setHeaderText(list, c, m_columns.at(c).ColumnCaption);
    }
}

// Moves the column of a field to position NewPos, counted from 1; -1 returns it to its defined
// place, and other values move nothing. Only the visual order changes, so cell numbers, tags and
// field positions stay valid.
void CListViewManager::SetColumnOrder(QString FieldName, int NewPos)
{
    const QString wanted = FieldName.trimmed().toUpper();
    int match = -1;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).toUpper() == wanted) {
            match = i;
            break;
        }
    }
    if (match < 0) {
        if (EDiv::ISDesign())
            Dialogs::message(MessageIcon::Critical, QStringLiteral("O Campo Especificado Não Foi Encontrado!"));
        return;
    }
    QHeaderView *header = m_listView->header();
    const int from = header->visualIndex(match);
    // A NewPos of 3 means visual index 2; a position past the end becomes the last one.
    if (NewPos > 0)
        header->moveSection(from, qMin(NewPos - 1, header->count() - 1));
    else if (NewPos == -1 && match < m_columns.size())
        header->moveSection(from, qMin(m_columns.at(match).ColumnIndex, header->count() - 1));
    // The bold cell is the one displayed first, which may now be another column.
    SetItemBold(selectedItem(), true);
    m_listView->viewport()->update();
}

void CListViewManager::SetColumnVisible(QString FieldName, bool Value)
{
    int match = -1;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).toUpper() == FieldName.toUpper()) {
            match = i;
            break;
        }
    }
    if (match < 0) {
        if (EDiv::ISDesign())
            Dialogs::message(MessageIcon::Critical, QStringLiteral("O Campo Especificado nã Foi Encontrado!"));
        return;
    }
    // Showing a column restores its defined width, not one the user dragged. A defined width of 0
    // keeps the column hidden even when Value is true.
    const int width = Value && match < m_columns.size() ? m_columns.at(match).ColumnWidth : 0;
    if (width > 0) {
        m_listView->setColumnHidden(match, false);
        m_listView->setColumnWidth(match, LV::twipsToPixels(width));
    } else {
        m_listView->setColumnHidden(match, true);
    }
    m_listView->viewport()->update();
}

// --- Number text -----------------------------------------------------------------

QString CListViewManager::FormatNumberText(Money value, int decimals, QString decimalMark)
{
    // The size is rounded without its sign, so a negative number rounds like its positive
    // counterpart.
    const bool negative = value.isNegative();
    if (negative)
        value = value.abs();
    decimals = qBound(0, decimals, 4);
    // The mark is the caller's, else the session's, else a point. Sort keys pass a point
    // explicitly so that they do not vary with the session.
    if (decimalMark.isEmpty())
        decimalMark = Session::instance().strSeparadorDecimal;
    if (decimalMark.isEmpty())
        decimalMark = QStringLiteral(".");
    const Money rounded = CurrencyRounding::round(value, decimals, 1);
    QString text = NumberText::format(rounded, decimals, false);
    if (decimals > 0)
        text.replace(text.lastIndexOf(u'.'), 1, decimalMark);
    // A negative amount that rounds to zero is shown without a minus sign.
    if (negative && !rounded.isZero())
        text.prepend(u'-');
    return text;
}

// Non-negative numbers keep the program's key, the value with 4 decimals
// padded with "0" to 20 characters. A negative number starts with "-", which
// orders before every digit, followed by 10^15 less its size with 15 integer
// digits and 4 decimals, so a larger negative orders first.
QString CListViewManager::NumberSortKey(Money value)
{
    // 12.5 becomes "000000000000012.5000", with 15 integer digits, so comparing texts gives the
    // order of the numbers.
    if (!value.isNegative())
        return EDiv::Zerar(FormatNumberText(value, 4, QStringLiteral(".")), int(kSortKeyWidth));
    // Larger than any whole part a 64-bit raw amount can have, about 9.2 * 10^14, so the
    // subtraction stays positive.
    constexpr std::int64_t kLimit = 1000000000000000LL;
    const std::int64_t raw = -value.raw();
    std::int64_t units = raw / 10000;
    std::int64_t fraction = raw % 10000;
    if (fraction == 0) {
        units = kLimit - units;
    } else {
        // A fraction borrows one unit. -2.5 gives "-999999999999997.5000" and -3 gives
        // "-999999999999997.0000", so -3 comes first.
        units = kLimit - 1 - units;
        fraction = 10000 - fraction;
    }
    return QStringLiteral("-%1.%2").arg(units, 15, 10, QChar(u'0')).arg(fraction, 4, 10, QChar(u'0'));
}

// --- Loading ---------------------------------------------------------------------

void CListViewManager::Load(Connection &connConnection)
{
    // An empty statement makes the full Load repeat the last one, or use the first one if none has
    // run.
    QString none;
    Load(connConnection, none);
}

void CListViewManager::Load(Connection &connConnection, QString &strSqlStatement, const QVariantList &params,
                            bool blnKeepPosition)
{
    QTreeWidget *list = m_listView;
    if (!list)
        throw std::logic_error("CListViewManager::Load: no list view bound");
    QTreeWidgetItem *selected = selectedItem();
    // Has to be read before the rows are cleared; without rows or a selection the first row is the
    // one to return to.
    const int keep = LV::rowCount(list) == 0 || !selected ? 1 : positionOf(selected);

    m_lastItemClicked = nullptr;
    LV::clearRows(list);
    // With sorting off, rows stay in the order the statement returns them instead of moving while
    // they are filled.
    LV::setSorted(list, false);

    // The caller's own text is trimmed too, since it is passed by reference.
    strSqlStatement = strSqlStatement.trimmed();
    QString sql;
    QVariantList values;
    // A given statement wins and is remembered with its parameters; next comes the last one run,
    // then the first. Statement and parameters must always be stored as a pair.
    if (!strSqlStatement.isEmpty()) {
        sql = strSqlStatement;
        values = params;
        m_lastSql = sql;
        m_lastParams = params;
        if (m_firstSql.trimmed().isEmpty()) {
            m_firstSql = sql;
            m_firstParams = params;
        }
    } else if (!m_lastSql.isEmpty()) {
        sql = m_lastSql;
        values = m_lastParams;
    } else {
        sql = m_firstSql;
        values = m_firstParams;
    }
    if (sql.isEmpty())
        return;
    runLoad(connConnection, sql, values, blnKeepPosition ? keep : 0);
}

// Adds a row for each record, then restores the selection and highlight. keep is the row position
// to select again, counted from 1, or 0 to select none.
void CListViewManager::runLoad(Connection &connection, const QString &sql, const QVariantList &params,
                               int keep)
{
    QTreeWidget *list = m_listView;
    // Kept outside the inner block, so the recordset is already gone when the message box opens
    // and waits for the user.
    ErrorInfo failure;
    {
        // One run: the rows are read once and counted from the result.
        Recordset rs;
        if (!rs.open(connection, sql, params, Recordset::Cursor::Static)) {
            failure = rs.lastError() ? rs.lastError() : connection.lastError();
        } else {
            int count = rs.recordCount();
            emit RecordCount(count);
            int counter = 0;
            while (!rs.isEOF()) {
                AdicionaItemRegisto(rs, false);
                // Checked after the row is added, so a cancelled load keeps the rows read so far
                // and still goes on to the selection below.
                if (m_cancel)
                    break;
                // A failed move without an error is just the end of the records, which the loop
                // condition handles.
                if (!rs.moveNext() && rs.lastError()) {
                    failure = rs.lastError();
                    break;
                }
                ++counter;
                emit ActualRecord(counter);
            }
            rs.close();
        }
    }
    if (failure) {
        Dialogs::message(MessageIcon::Critical,
                         QString::number(failure.number()) + QStringLiteral(" - ") + failure.description());
        // Rows read before the failure stay in the list, but none is selected or highlighted.
        return;
    }
    const int rows = LV::rowCount(list);
    if (keep > 0 && rows > 0) {
        if (QTreeWidgetItem *old = selectedItem())
            old->setSelected(false);
        // If row 7 was selected and only 5 rows came back, row 5 is selected.
        selectItem(itemAt(qMin(keep, rows)));
    }
    if (rows == 0) {
        m_lastItemClicked = nullptr;
    } else {
        QTreeWidgetItem *current = selectedItem();
        SetItemBold(current, true);
        m_lastItemClicked = current;
    }
    SetColumnHeaderCaptions();
    m_cancel = false;
}

// Writes the recordset's current record into a new row or, with update, into the selected one. It
// does not move the recordset, so the caller decides which record is used.
void CListViewManager::AdicionaItemRegisto(const Recordset &rs, bool update)
{
    if (!m_idFieldSet)
        m_idField = QStringLiteral("NumRegisto");
    if (rs.isBOF() && rs.isEOF())
        return;
    QTreeWidgetItem *item = nullptr;
    // Counted rather than switched, so nested writes cannot end the quiet state early. The loop
    // has to be left with break, not return, so that the count goes down again.
    ++m_quiet;
    for (int n = 0; n < m_fields.size(); ++n) {
        if (n == 0) {
            if (update) {
                item = selectedItem();
                if (!item)
                    break;
                // Emptied first, so a field that cannot be read does not leave the old record's
                // value behind.
                for (int c = 1; c < item->columnCount(); ++c)
                    item->setText(c, QString());
            } else {
                item = LV::addRow(m_listView, QString());
                setCheckQuietly(item, true);
                // The new row becomes the current one at once; AddItem relies on this to select
                // it.
                m_lastItemClicked = item;
                if (!m_idField.isEmpty()) {
                    const QVariant id = rs.value(m_idField);
                    if (!rs.lastError())
                        setItemTag(item, id);
                }
            }
        }
        if (n >= m_columns.size())
            continue;
        const QVariant value = rs.value(m_fields.at(n));
        // An unreadable field leaves its cell empty and the other fields are still written.
        if (rs.lastError())
            continue;
        writeCells(item, n, value, true);
    }
    --m_quiet;
}

// Writes column `column`'s cell and, for the typed columns, its sort-key
// cell. The loader converts a number column's value by its currency code
// and writes keys of values that are no number as they are.
void CListViewManager::writeCells(QTreeWidgetItem *item, int column, const QVariant &value, bool fromLoader)
{
    const ColumnDefinition &def = m_columns.at(column);
    int keyColumn = -1;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).IsSortKey && m_columns.at(i).InUse && m_columns.at(i).SourceIndex == column) {
            keyColumn = i;
            break;
        }
    }
    const QString text = ListView::storedText(value);
    QString cell;
    // Unless a number replaces it below, the key is the stored value, so dates, codes and times
    // are ordered by what the database holds and not by the displayed form.
    QString key = text;
    switch (def.ColumnType) {
    case 0:
    case 2:
        cell = text;
        break;
    case 1: {
        // A null counts as zero and is displayed as such, while a text that is no number gives no
        // amount.
        const std::optional<Money> number = value.isNull() ? std::optional<Money>(Money()) : toMoney(value);
        if (!number) {
            if (!fromLoader)
                throw std::invalid_argument("CListViewManager: the value is no number");
            // The cell stays empty here, so only the hidden key still carries the unreadable
            // value.
            key = EDiv::Zerar(text, int(kSortKeyWidth));
        } else {
            cell = FormatNumberText(*number, def.DecimalPlaces, QStringLiteral("."));
            key = value.isNull() && fromLoader ? EDiv::Zerar(QString(), int(kSortKeyWidth)) : NumberSortKey(*number);
        }
        break;
    }
    case 3:
        cell = EDiv::GData(text);
        break;
    case 4:
        cell = text.isEmpty() ? QString() : codedText(text, def.DefValuesList);
        break;
    case 5:
        cell = hourMinute(text);
        break;
    default:
        return;
    }
    item->setText(column, cell);
    if (keyColumn >= 0 && hasSortKey(def.ColumnType))
        item->setText(keyColumn, key);
}

void CListViewManager::AddItem(Connection &connActiva, const QString &strSQL, const QVariantList &params)
{
    // Must come before the record is added, because that points m_lastItemClicked at the new row
    // and the old one would stay bold.
    SetItemBold(m_lastItemClicked, false);
    Recordset rs;
    if (!rs.open(connActiva, strSQL, params, Recordset::Cursor::ForwardOnly))
        throw rs.lastError() ? rs.lastError() : connActiva.lastError();
    // Only the first record is taken. If there is none, m_lastItemClicked still names the earlier
    // row, which is selected and made bold again below.
    AdicionaItemRegisto(rs, false);
    rs.close();
    if (LV::rowCount(m_listView) == 0) {
        m_lastItemClicked = nullptr;
    } else {
        // In single selection, selecting the row drops all others; the multiple mode is put back
        // afterwards.
        if (m_multiSelect)
            setMultiSelection(false);
        selectItem(m_lastItemClicked);
        if (m_lastItemClicked)
            m_listView->scrollToItem(m_lastItemClicked);
        SetItemBold(m_lastItemClicked, true);
        if (m_multiSelect)
            setMultiSelection(true);
    }
    emit ListItemClick(selectedItem(), m_lastItemClicked);
}

void CListViewManager::UpdateSelectedItem(Connection &connActiva, const QString &strSQL, const QVariantList &params)
{
    Recordset rs;
    if (!rs.open(connActiva, strSQL, params, Recordset::Cursor::ForwardOnly))
        throw rs.lastError() ? rs.lastError() : connActiva.lastError();
    // A statement without a record leaves the selected row's cells as they are.
    if (!rs.isEOF())
        AdicionaItemRegisto(rs, true);
    rs.close();
    QTreeWidgetItem *selected = selectedItem();
    SetItemBold(selected, true);
    m_lastItemClicked = m_listView->columnCount() > 0 ? selected : nullptr;
}

// --- Sorting -------------------------------------------------------------------

void CListViewManager::lvwColumnClick(int ColumnHeader, bool SetOrder, int SortOrder)
{
    // Sorts by a column counted from 1. With SetOrder the direction flips from the last sort,
    // whichever column that was; otherwise SortOrder sets it, 0 for ascending. The captions are
    // reset first, so that only one header shows a direction.
    QTreeWidget *list = m_listView;
    SetColumnHeaderCaptions();
    if (!list || LV::rowCount(list) == 0)
        return;
    const int header = ColumnHeader - 1;
    if (header < 0 || header >= list->columnCount())
        return;
    bool ok = false;
    // For a typed column the tag names its hidden key column; a tag that is no number means the
    // column orders itself.
    int keyColumn = LV::tag(list, header).toInt(&ok);
    if (!ok)
        keyColumn = header;
    // Coded columns are ordered by the text shown rather than by the stored code in their key.
    if (header < m_columns.size() && m_columns.at(header).ColumnType == 4)
        keyColumn = header;
    m_sortOrder = SetOrder ? 1 - m_sortOrder : SortOrder;
    const bool descending = m_sortOrder != 0;
    if (keyColumn >= 0 && keyColumn < list->columnCount()) {
        LV::setSortColumn(list, keyColumn, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        LV::setSorted(list, true);
    }
    const QString caption = header < m_columns.size() ? m_columns.at(header).ColumnCaption : LV::headerText(list, header);
    LV::setHeaderText(list, header, caption + (descending ? QStringLiteral(" (Des.)") : QStringLiteral(" (Asc.)")));
    if (QTreeWidgetItem *selected = selectedItem())
        list->scrollToItem(selected);
}

// The field's index is also its column's, so n + 1 is the header number lvwColumnClick expects. An
// unknown field changes nothing.
void CListViewManager::OrderByField(const QString &FieldName, int Order)
{
    const QString wanted = FieldName.trimmed().toLower();
    for (int n = 0; n < m_fields.size(); ++n) {
        if (m_fields.at(n).trimmed().toLower() == wanted) {
            lvwColumnClick(n + 1, false, Order);
            return;
        }
    }
    if (EDiv::ISDesign())
        Dialogs::message(MessageIcon::Exclamation, QStringLiteral("O Campo Indicado Não Existe Na Colecção"));
}

// --- Highlight -----------------------------------------------------------------

void CListViewManager::SetItemBold(QTreeWidgetItem *item, bool bold)
{
    // Callers may pass the selected row without checking it, since null is ignored here.
    if (!item || !m_listView || LV::rowCount(m_listView) == 0)
        return;
    const int headers = m_listView->columnCount();
    // Visual position 0 is turned into a column number, so the bold cell is the leftmost in the
    // current order even after columns were moved.
    const int first = headers > 0 ? m_listView->header()->logicalIndex(0) : 0;
    for (int c = 0; c < headers; ++c) {
        QFont font = item->font(c);
        // Every cell is set, not just the first, so a cell made bold before a column move becomes
        // normal again.
        font.setBold(bold && c == qMax(first, 0));
        item->setFont(c, font);
    }
}

} // namespace wk
