/*
 * Paints cells by asking ListView for the column's alignment and the grid switch each time,
 * keeping no copy, so a change shows at the next repaint.
 */
#include "data/ListViewDelegate.h"

#include "data/ListView.h"

#include <QPainter>
#include <QTreeWidget>

namespace wk {

ListViewDelegate::ListViewDelegate(QTreeWidget *list)
    : QStyledItemDelegate(list)
    , m_list(list)
{
}

void ListViewDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Must follow the base call, which fills in displayAlignment itself.
    if (!index.data(Qt::TextAlignmentRole).isValid())
        option->displayAlignment = ListView::alignment(m_list, index.column()) | Qt::AlignVCenter;
}

void ListViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!ListView::gridLines(m_list))
        return;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    // Only the right and bottom edges are drawn, so neighbouring cells share one line.
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

} // namespace wk
