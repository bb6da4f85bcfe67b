#pragma once

#include <QStyledItemDelegate>

class QTreeWidget;

namespace wk {

// Draws the cells of a list view (ListView) as the list-view control did:
// a cell without an alignment of its own takes its column's, and grid lines
// are drawn between the cells while the list has them switched on.
class ListViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ListViewDelegate(QTreeWidget *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QTreeWidget *m_list;
};

} // namespace wk
