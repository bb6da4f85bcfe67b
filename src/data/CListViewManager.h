#pragma once

#include "platform/Money.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

#include <memory>

class QWidget;

namespace wk {

class Connection;
class Recordset;

// Takes charge of one list view (a QTreeWidget prepared by ListView) in
// report mode: defines its columns (caption, width in twips, alignment,
// display type, decimals, coded-value list, record field), fills rows from
// statements run on the caller's connection, shows each value by its column's
// type and keeps for number, date, coded and time columns a hidden sort-key
// column, so that a header click orders those columns by value. The current
// row is shown bold.
//
// Display types: 0 and 2 text, 1 number, 3 date, 4 coded value, 5 time.
// The hidden sort-key columns follow all visible columns; column n of the
// list belongs to definition n of columnDefinitions(). Widths are twips
// (15 twips a pixel). Rows and headers are counted from 1 as the program
// counts them; 0 addresses the selected row where an operation says so.
class CListViewManager : public QObject
{
    Q_OBJECT

public:
    struct ColumnDefinition
    {
        QString ColumnCaption;
        int ColumnIndex = 0;
        int ColumnType = 0;
        int DecimalPlaces = 0;
        int SourceIndex = 0;
        QString DefValuesList;
        bool IsSortKey = false;
        bool InUse = false;
        int ColumnWidth = 0;
        QString FieldName;
        int ColumnAlign = 0;
    };

    explicit CListViewManager(QObject *parent = nullptr);
    ~CListViewManager() override;

    // --- Columns ---------------------------------------------------------------
    // Consecutive triples caption, width (twips), alignment (0 left, 1 right,
    // 2 centre). Empties the list. False after a message when refused.
    bool AssignColumns(const QVariantList &aColumns);
    // Consecutive triples type, decimals, coded list / currency code, one per
    // column of AssignColumns; makes the sort-key columns.
    bool AssignFormats(const QVariantList &aFormats);
    void AssignFields(const QVariantList &aFields);
    void AppendColumns(const QString &ColumnCaption, int ColumnWidth, int ColumnAlign = 0, int ColumnType = 0,
                       int DecimalPlaces = 0, const QString &DefValuesList = QString(),
                       const QString &FieldName = QString());
    // Moves the column of a field to a display position (1-based; -1 puts it
    // back where it was defined).
    void SetColumnOrder(QString FieldName, int NewPos);
    void SetColumnVisible(QString FieldName, bool Value);
    void SetColumnHeaderCaptions();
    const QList<ColumnDefinition> &columnDefinitions() const { return m_columns; }
    const QStringList &fields() const { return m_fields; }

    // --- Loading ---------------------------------------------------------------
    // Fills the list from a statement built by the program from constants;
    // every outside value is one of `params`. The statement runs once: its
    // rows are counted from the result itself. The trimmed statement is
    // written back. An empty statement reloads LastSQL (or FirstSQL) with the
    // parameters it was loaded with.
    void Load(Connection &connConnection, QString &strSqlStatement, const QVariantList &params = {},
              bool blnKeepPosition = true);
    void Load(Connection &connConnection);
    // Adds one row from the first record of the statement and makes it current.
    void AddItem(Connection &connActiva, const QString &strSQL, const QVariantList &params = {});
    // Refills the selected row from the first record of the statement.
    void UpdateSelectedItem(Connection &connActiva, const QString &strSQL, const QVariantList &params = {});

    // --- Sorting ---------------------------------------------------------------
    // Header as the 1-based header number.
    void lvwColumnClick(int ColumnHeader, bool SetOrder = true, int SortOrder = 0);
    void OrderByField(const QString &FieldName, int Order = 0);

    // --- Items -----------------------------------------------------------------
    void lvwItemClick(QTreeWidgetItem *lvwItem, bool FromItemCheck = false);
    QVariant GetColumnValue(const QString &Field, QVariant &ItemIndex);
    QVariant GetColumnValue(const QString &Field, int ItemIndex = 0);
    void SetColumnValue(const QString &Field, const QVariant &Value, QVariant &ItemIndex);
    void SetColumnValue(const QString &Field, const QVariant &Value, int ItemIndex = 0);
    int AddNewItem(int ItemIndex = 0);
    void RemoveItemIndex(int ItemIndex = 0);
    void RemoveMarkedItems(const QString &MarkChar = QStringLiteral("X"));
    void RemoveItemID(int IdNumber);
    void SetSelectedItem(int ItemIndex);
    // Rows whose check mark is set; 0 when the list shows no check boxes.
    int GetCheckedCount() const;
    int GetSelectedCount() const;
    int FindItem(const QString &FieldName, const QVariant &Value, int InicialIndex = 1);
    // Binds a new manager (put into classListViewManager) to DestinListView,
    // emptied first, with this manager's columns and properties; with
    // CopyItems the rows' texts too, and the same current row.
    void CloneMe(std::unique_ptr<CListViewManager> &classListViewManager, QTreeWidget *DestinListView,
                 bool CopyItems = false);
    // Copies the texts of row ItemIndex into DestinListView, appended, or
    // inserted at ToPosition when that is a row of the destination.
    void CopyItem(int ItemIndex, QTreeWidget *DestinListView, int ToPosition = 0);
    void ChangeItemColor(const QColor &Color, QVariant &ItemIndex);
    void ChangeItemColor(const QColor &Color, int ItemIndex = 0);

    // A row's tag (the id the loader puts there).
    static QVariant itemTag(const QTreeWidgetItem *item);
    static void setItemTag(QTreeWidgetItem *item, const QVariant &tag);
    // The list's selected item (its current one while selected, else the
    // first selected), or none.
    QTreeWidgetItem *selectedItem() const;

    // --- Properties ------------------------------------------------------------
    QTreeWidget *ListView() const { return m_listView; }
    void setListView(QTreeWidget *list);
    QTreeWidgetItem *LastItemClicked() const { return m_lastItemClicked; }
    QWidget *ParentForm() const { return m_parentForm; }
    void setParentForm(QWidget *form) { m_parentForm = form; }
    bool Cancel() const { return m_cancel; }
    void setCancel(bool value) { m_cancel = value; }
    QString IdField() const { return m_idField; }
    void setIdField(const QString &value);
    QString FirstSQL() const { return m_firstSql; }
    void setFirstSQL(const QString &value, const QVariantList &params = {});
    QString LastSQL() const { return m_lastSql; }
    bool WithListViewEvents() const { return m_withEvents; }
    void setWithListViewEvents(bool value);
    bool AllowSorting() const { return m_allowSorting; }
    void setAllowSorting(bool value) { m_allowSorting = value; }
    bool MultiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool value);

    // The number text of the number columns: exactly `decimals` decimals
    // (0 to 4), no grouping.
    static QString FormatNumberText(Money value, int decimals, QString decimalMark);
    // The hidden sort key of a number, ordering as the numbers do in plain
    // character order: 20 characters for 0 and above ("000000000001234.5000"),
    // "-" and 20 characters below 0 (10^15 less the size), so negatives come
    // first, the most negative first.
    static QString NumberSortKey(Money value);

signals:
    void RecordCount(int &lngNumRegs);
    void ActualRecord(int &lngRecordNumber);
    void KeyDelete();
    void ListItemClick(QTreeWidgetItem *Item, QTreeWidgetItem *PreviousItem);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onColumnClick(int logicalIndex);
    void onItemClick(QTreeWidgetItem *item);
    void onItemChanged(QTreeWidgetItem *item, int column);
    void DefaultWithListViewEvents();
    void SetItemBold(QTreeWidgetItem *item, bool bold);
    void AdicionaItemRegisto(const Recordset &rs, bool update);
    void syncHeaders();
    void runLoad(Connection &connection, const QString &sql, const QVariantList &params, int keep);
    int resolveField(const QString &field) const;
    bool isIdField(const QString &field) const;
    QTreeWidgetItem *itemAt(int position) const;
    int positionOf(const QTreeWidgetItem *item) const;
    void selectItem(QTreeWidgetItem *item);
    void setMultiSelection(bool on);
    void writeCells(QTreeWidgetItem *item, int column, const QVariant &value, bool fromLoader);
    void setCheckQuietly(QTreeWidgetItem *item, bool checked);
    void removeItem(QTreeWidgetItem *item);
    void selectAfterRemoval(int position);

    static constexpr int kRowTagRole = Qt::UserRole + 20;
    static constexpr int kSeenCheckRole = Qt::UserRole + 21;

    void onRowsInserted(int first, int last);

    QStringList m_fields;
    QList<ColumnDefinition> m_columns;
    QString m_firstSql;
    QVariantList m_firstParams;
    QString m_lastSql;
    QVariantList m_lastParams;
    QString m_idField;
    bool m_idFieldSet = false;
    bool m_cancel = false;
    QPointer<QWidget> m_parentForm;
    QTreeWidgetItem *m_lastItemClicked = nullptr;
    bool m_withEvents = false;
    bool m_withEventsSet = false;
    bool m_allowSorting = true;
    bool m_multiSelect = false;
    bool m_multiSelectSet = false;
    QPointer<QTreeWidget> m_listView;
    int m_sortOrder = 0;
    int m_quiet = 0;
    int m_userInput = 0;
};

} // namespace wk
