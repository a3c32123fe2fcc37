/*
 * Gives marked QTableView grids an accessibility tree of their own. UseGridAccessibility marks a
 * view, and gridFactory answers a marked view with a GridTable. The GridTable makes GridCell
 * objects for cells, headers and the corner on demand, registers them with QAccessible and caches
 * their ids by position until the model changes shape. Child numbering counts every model column
 * plus a header row and a header column. The table interface counts shown columns only and maps
 * them back through shownColumns. Cells read their text, state and rectangle from the view and the
 * model on every call. ShowCurrentCell separately puts a frame around the current cell.
 */
#include "ui/widgets/GridAccessibility.h"
#include "ui/widgets/AccessibleMark.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// The dynamic property that marks a view; gridFactory makes a GridTable only when it is true.
constexpr char kMarker[] = "orvessaGridAccessibility";

QString headerName(const QAbstractItemModel *model, int section, Qt::Orientation orientation)
{
    const QString spoken = model->headerData(section, orientation, Qt::AccessibleTextRole).toString();
    // Prefers the accessible text and falls back to the displayed header text when it is empty.
    return spoken.isEmpty() ? model->headerData(section, orientation, Qt::DisplayRole).toString() : spoken;
}

// A cell, a column header (row -1), a row header (column -1) or the corner
// (both -1). Cells are addressed by place, as the grid draws them.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The view is held through a QPointer, so a cell that outlives its view reports itself
    // invalid.
    GridCell(QTableView *view, int row, int column)
        : m_view(view), m_row(row), m_column(column)
    {
    }

    // A header has exactly one negative index; the corner has both.
    bool isHeader() const { return (m_row < 0) != (m_column < 0); }
    bool isCorner() const { return m_row < 0 && m_column < 0; }
    QModelIndex index() const
    {
        // Negative places give an invalid index, so headers and the corner never read model data
        // here.
        return m_view && m_view->model() ? m_view->model()->index(m_row, m_column, m_view->rootIndex()) : QModelIndex();
    }

    QObject *object() const override { return nullptr; }
    bool isValid() const override
    {
        if (!m_view || !m_view->model())
            return false;
        const QAbstractItemModel *m = m_view->model();
        // Only upper bounds are checked, so the -1 of headers passes; a cell becomes invalid once
        // rows or columns are removed below it.
        return m_row < m->rowCount(m_view->rootIndex()) && m_column < m->columnCount(m_view->rootIndex());
    }
    QAccessible::Role role() const override
    {
        if (isCorner())
            return QAccessible::Pane;
        if (m_row < 0)
            return QAccessible::ColumnHeader;
        return m_column < 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid() || isCorner()) {
            s.invisible = true;
            return s;
        }
        if (isHeader()) {
            // A column header is the horizontal header's section at m_column; a row header is the
            // vertical header's section at m_row.
            const QHeaderView *h = m_row < 0 ? m_view->horizontalHeader() : m_view->verticalHeader();
            s.invisible = !h->isVisible() || h->isSectionHidden(m_row < 0 ? m_column : m_row);
            return s;
        }
        const QModelIndex i = index();
        const Qt::ItemFlags flags = i.flags();
        // A cell also counts as invisible when it is scrolled out of the viewport.
        s.invisible = m_view->isColumnHidden(m_column) || m_view->isRowHidden(m_row)
            || !m_view->viewport()->rect().intersects(m_view->visualRect(i));
        if (flags & Qt::ItemIsSelectable) {
            s.selectable = true;
            s.focusable = true;
            s.multiSelectable = m_view->selectionMode() == QAbstractItemView::MultiSelection;
            s.extSelectable = m_view->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        s.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(i);
        // Only the grid with the keyboard focus has a focused cell.
        s.focused = m_view->hasFocus() && m_view->currentIndex() == i;
        s.disabled = !(flags & Qt::ItemIsEnabled) || !m_view->isEnabled();
        s.editable = (flags & Qt::ItemIsEditable) != 0;
        if (flags & Qt::ItemIsUserCheckable) {
            s.checkable = true;
            // Only a fully checked cell counts as checked; a partly checked cell does not.
            s.checked = i.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        return s;
    }

    QRect rect() const override
    {
        if (!isValid() || isCorner())
            return {};
        if (isHeader()) {
            const QHeaderView *h = m_row < 0 ? m_view->horizontalHeader() : m_view->verticalHeader();
            const int section = m_row < 0 ? m_column : m_row;
            if (!h->isVisible() || h->isSectionHidden(section))
                return {};
            const int at = h->sectionViewportPosition(section), size = h->sectionSize(section);
            const QRect r = m_row < 0 ? QRect(at, 0, size, h->height()) : QRect(0, at, h->width(), size);
            // Section positions are in the header viewport's coordinates and are moved to the
            // screen through that viewport.
            return r.translated(h->viewport()->mapToGlobal(QPoint(0, 0)));
        }
        const QRect r = m_view->visualRect(index());
        // A cell the view does not draw has an empty visual rectangle and gets an empty screen
        // rectangle.
        return r.isEmpty() ? QRect() : r.translated(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || isCorner())
            return {};
        const QAbstractItemModel *m = m_view->model();
        if (isHeader()) {
            const int section = m_row < 0 ? m_column : m_row;
            const Qt::Orientation o = m_row < 0 ? Qt::Horizontal : Qt::Vertical;
            if (t == QAccessible::Name)
                return headerName(m, section, o);
            if (t == QAccessible::Description)
                return m->headerData(section, o, Qt::AccessibleDescriptionRole).toString();
            return {};
        }
        const QModelIndex i = index();
        switch (t) {
        case QAccessible::Name: {
            const QString spoken = i.data(Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? i.data(Qt::DisplayRole).toString() : spoken;
        }
        case QAccessible::Description: return i.data(Qt::AccessibleDescriptionRole).toString();
        default: return {};
        }
    }
    // Changing text through accessibility does nothing.
    void setText(QAccessible::Text, const QString &) override {}

    // The parent is looked up from the view, which the factory answers with the GridTable for
    // marked views.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // Only real cells offer the table-cell interface; headers and the corner do not.
        if (t == QAccessible::TableCellInterface && m_row >= 0 && m_column >= 0)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    int rowIndex() const override { return m_row; }
    int columnIndex() const override;
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    QAccessibleInterface *table() const override { return parent(); }

    int row() const { return m_row; }
    int column() const { return m_column; }
    const QTableView *view() const { return m_view.data(); }

private:
    QPointer<QTableView> m_view;
    int m_row;
    int m_column;
};

class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridTable(QTableView *view)
        : QAccessibleWidget(view, QAccessible::Table)
    {
    }
    // Deletes the registered cells together with the table.
    ~GridTable() override { forgetCells(); }

    QTableView *view() const { return static_cast<QTableView *>(widget()); }
    QAbstractItemModel *model() const { return view()->model(); }

    // The model's columns that are drawn, in order.
    QList<int> shownColumns() const
    {
        QList<int> out;
        if (!model())
            return out;
        for (int c = 0; c < model()->columnCount(view()->rootIndex()); ++c)
            if (!view()->isColumnHidden(c))
                out << c;
        return out;
    }

    // Row -1 is the header row, column -1 the row headers: the numbering
    // QTableView sends with its focus and selection events.
    QAccessibleInterface *at(int row, int column) const
    {
        // Accepts -1 for the header row and the header column, and refuses anything beyond the
        // model's bounds.
        if (!model() || row < -1 || column < -1 || row >= model()->rowCount(view()->rootIndex())
            || column >= model()->columnCount(view()->rootIndex()))
            return nullptr;
        const QPair<int, int> key(row, column);
        // A cached id is used only while QAccessible still knows it; otherwise a new cell takes
        // its place in the cache.
        if (const auto found = m_cells.constFind(key); found != m_cells.constEnd())
            if (QAccessibleInterface *iface = QAccessible::accessibleInterface(found.value()))
                return iface;
        auto *cell = new GridCell(view(), row, column);
        // Registering hands the cell to QAccessible and gives it an id; the cache keeps the id,
        // not the pointer.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override
    {
        if (!model())
            return 0;
        // The header row and header column are counted and hidden columns are included: 3 rows and
        // 2 columns give 4×3 = 12 children.
        return (model()->rowCount(view()->rootIndex()) + 1) * (model()->columnCount(view()->rootIndex()) + 1);
    }
    QAccessibleInterface *child(int index) const override
    {
        if (!model() || index < 0 || index >= childCount())
            return nullptr;
        const int width = model()->columnCount(view()->rootIndex()) + 1;
        // With 2 columns the width is 3: index 0 is the corner (-1, -1), index 4 is cell (0, 0)
        // and index 5 is cell (0, 1).
        return at(index / width - 1, index % width - 1);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *cell = dynamic_cast<const GridCell *>(child);
        if (!cell || cell->view() != view() || !model())
            return -1;
        // The inverse of child: cell (0, 0) with width 3 gives 1×3 + 0 + 1 = 4.
        return (cell->row() + 1) * (model()->columnCount(view()->rootIndex()) + 1) + cell->column() + 1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint p = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex i = view()->indexAt(p);
        return i.isValid() ? at(i.row(), i.column()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex i = view()->currentIndex();
        // Only the grid that has the keyboard focus reports a focused child.
        return view()->hasFocus() && i.isValid() ? at(i.row(), i.column()) : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        const QList<int> shown = shownColumns();
        // The row is the model row; the column is a position among shown columns, mapped to the
        // model column.
        return row >= 0 && column >= 0 && column < shown.size() ? at(row, shown[column]) : nullptr;
    }
    QString columnDescription(int column) const override
    {
        const QList<int> shown = shownColumns();
        return column >= 0 && column < shown.size() ? headerName(model(), shown[column], Qt::Horizontal) : QString();
    }
    QString rowDescription(int row) const override
    {
        return model() && row >= 0 && row < rowCount() ? headerName(model(), row, Qt::Vertical) : QString();
    }
    // columnCount counts shown columns, while rowCount counts every model row, hidden ones
    // included.
    int columnCount() const override { return int(shownColumns().size()); }
    int rowCount() const override { return model() ? model()->rowCount(view()->rootIndex()) : 0; }

    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> out;
        if (!view()->selectionModel())
            return out;
        for (const QModelIndex &i : view()->selectionModel()->selectedIndexes())
            if (!view()->isColumnHidden(i.column()))
                out << at(i.row(), i.column());
        return out;
    }
    QList<int> selectedRows() const override
    {
        QList<int> out;
        if (view()->selectionModel())
            for (int r = 0; r < rowCount(); ++r)
                if (isRowSelected(r))
                    out << r;
        return out;
    }
    QList<int> selectedColumns() const override
    {
        QList<int> out;
        for (int c = 0; c < columnCount(); ++c)
            if (isColumnSelected(c))
                out << c;
        return out;
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    bool isRowSelected(int row) const override
    {
        // Rows are model rows under the view's root index.
        return view()->selectionModel() && view()->selectionModel()->isRowSelected(row, view()->rootIndex());
    }
    bool isColumnSelected(int column) const override
    {
        const QList<int> shown = shownColumns();
        return column >= 0 && column < shown.size() && view()->selectionModel()
            && view()->selectionModel()->isColumnSelected(shown[column], view()->rootIndex());
    }
    bool selectRow(int row) override { return select(row, -1, true); }
    bool unselectRow(int row) override { return select(row, -1, false); }
    bool selectColumn(int column) override { return select(-1, column, true); }
    bool unselectColumn(int column) override { return select(-1, column, false); }

    void modelChange(QAccessibleTableModelChangeEvent *event) override
    {
        // Cells are places: they stay right while only values change.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            forgetCells();
    }

private:
    bool select(int row, int column, bool on)
    {
        QItemSelectionModel *sm = view()->selectionModel();
        const QAbstractItemView::SelectionMode mode = view()->selectionMode();
        if (!sm || !model() || mode == QAbstractItemView::NoSelection)
            return false;
        // A row of 0 or more means a row operation; otherwise column is a position among shown
        // columns.
        const bool rows = row >= 0;
        // A row request is refused when the view selects whole columns, and a column request when
        // it selects whole rows.
        if ((rows && view()->selectionBehavior() == QAbstractItemView::SelectColumns)
            || (!rows && view()->selectionBehavior() == QAbstractItemView::SelectRows))
            return false;
        const QList<int> shown = shownColumns();
        if (rows ? row >= rowCount() : column < 0 || column >= shown.size())
            return false;
        // The first cell of the row or column; the Rows or Columns flag widens the selection to
        // the whole line.
        const QModelIndex i = model()->index(rows ? row : 0, rows ? 0 : shown[column], view()->rootIndex());
        QItemSelectionModel::SelectionFlags how = rows ? QItemSelectionModel::Rows : QItemSelectionModel::Columns;
        if (!on)
            how |= QItemSelectionModel::Deselect;
        else if (mode == QAbstractItemView::SingleSelection)
            how |= QItemSelectionModel::ClearAndSelect;
        else
            how |= QItemSelectionModel::Select;
        sm->select(i, how);
        return true;
    }

    void forgetCells()
    {
        // The ids are copied and the map emptied before the interfaces are deleted, so the map
        // never holds an id being deleted.
        const QList<QAccessible::Id> ids = m_cells.values();
        m_cells.clear();
        for (const QAccessible::Id id : ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Mutable because the const at() fills the cache.
    mutable QHash<QPair<int, int>, QAccessible::Id> m_cells;
};

int GridCell::columnIndex() const
{
    if (!m_view)
        return -1;
    // Counts the shown columns before this one: column 3 with column 1 hidden gives 2. A hidden
    // column itself gives -1.
    int shown = 0;
    for (int c = 0; c < m_column; ++c)
        if (!m_view->isColumnHidden(c))
            ++shown;
    return m_view->isColumnHidden(m_column) ? -1 : shown;
}

QList<QAccessibleInterface *> GridCell::columnHeaderCells() const
{
    // The header cell comes from the parent table, so it is the same cached object the table hands
    // out.
    auto *table = dynamic_cast<GridTable *>(parent());
    QAccessibleInterface *header = table ? table->at(-1, m_column) : nullptr;
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

QList<QAccessibleInterface *> GridCell::rowHeaderCells() const
{
    auto *table = dynamic_cast<GridTable *>(parent());
    QAccessibleInterface *header = table ? table->at(m_row, -1) : nullptr;
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

// The current cell's frame: in the selection's text colour on a selected
// cell, in the selection's colour on any other, inside the cell.
class CurrentCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The normal item is drawn first and the frame goes on top of it.
        QStyledItemDelegate::paint(painter, option, index);
        if (!(option.state & QStyle::State_HasFocus))
            return;
        // On a selected cell the frame uses the selection's text colour so it stands out from the
        // selection fill.
        const QPalette::ColorRole role = option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Highlight;
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Active, role), 2));
        painter->setBrush(Qt::NoBrush);
        // A 2-pixel pen on a rectangle inset by 1 keeps the stroke inside the cell.
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

QAccessibleInterface *gridFactory(const QString &, QObject *object)
{
    auto *view = qobject_cast<QTableView *>(object);
    // Unmarked views get null, so Qt's own interface is used for them.
    return view && view->property(kMarker).toBool() ? new GridTable(view) : nullptr;
}

} // namespace

void UseGridAccessibility(QTableView *grid)
{
    // Installs the factory on first use, marks the grid, and drops any interface Qt had already
    // made for it, so the next query gets a GridTable.
    MarkForAccessible<GridTable>(grid, kMarker, gridFactory);
}

void ShowCurrentCell(QAbstractItemView *grid)
{
    // The delegate is a child of the grid, so the grid owns it; it replaces the grid's item
    // delegate.
    grid->setItemDelegate(new CurrentCellDelegate(grid));
}
