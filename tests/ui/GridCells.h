#pragma once
// A grid's cells read and addressed through its model, by row and column.

#include <QAbstractItemModel>
#include <QIcon>
#include <QTableView>

namespace grid {

inline QModelIndex at(const QTableView *t, int row, int column)
{
    return t->model()->index(row, column);
}
inline int rowCount(const QTableView *t)
{
    return t->model()->rowCount();
}
inline QString text(const QTableView *t, int row, int column)
{
    return at(t, row, column).data().toString();
}
inline int alignment(const QTableView *t, int row, int column)
{
    return at(t, row, column).data(Qt::TextAlignmentRole).toInt();
}
inline QIcon icon(const QTableView *t, int row, int column)
{
    return at(t, row, column).data(Qt::DecorationRole).value<QIcon>();
}
inline bool isSelected(const QTableView *t, int row, int column)
{
    return t->selectionModel()->isSelected(at(t, row, column));
}
inline int currentRow(const QTableView *t)
{
    return t->currentIndex().row();
}
inline int currentColumn(const QTableView *t)
{
    return t->currentIndex().column();
}
// (-1, -1) leaves no cell current.
inline void setCurrentCell(QTableView *t, int row, int column)
{
    t->setCurrentIndex(at(t, row, column));
}
// A click as the view reports it, without the mouse.
inline void click(QTableView *t, int row, int column)
{
    emit t->clicked(at(t, row, column));
}

} // namespace grid
