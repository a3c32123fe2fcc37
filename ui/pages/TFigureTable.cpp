/*
 * Turns a grid of labels into one focusable widget. It keeps the label pointers row by row, each
 * with a fallback text, moves a current cell by keys and clicks, and lays a frame over that cell's
 * label while it has the focus. A factory, installed once by the first table built, gives each
 * table an accessible interface whose children are the header row, then the cells. Cell interfaces
 * are made on first request and cached by child index. Each move raises a Focus event naming that
 * index, so a screen reader follows the cell.
 */
#include "ui/pages/TFigureTable.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

// The frame around the current cell: a line in the text colour with a white
// one inside, so it shows on every fill and on the page.
class TFocusFrame : public QWidget {
public:
    explicit TFocusFrame(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("FocusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The outer 2-pixel line uses the parent's text colour and is inset 1 pixel to stay inside
        // the widget; the dotted white one lies just within it.
        p.setPen(QPen(parentWidget()->palette().color(QPalette::WindowText), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
    }
};

class TFigureTableAccessible;

// One cell, or with row -1 one column header, of a figure table.
class TFigureCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TFigureCellAccessible(TFigureTable *table, int row, int column) : m_table(table), m_row(row), m_column(column) {}

    // QPointer clears when the widget dies, so a stale cell reports itself invalid and the queries
    // below return empty.
    bool isValid() const override { return m_table; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_table ? m_table->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_table); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!m_table || t != QAccessible::Name)
            return {};
        return m_row < 0 ? m_table->ColumnHeader(m_column) : m_table->CellText(m_row, m_column);
    }
    QRect rect() const override
    {
        if (!m_table)
            return {};
        // A header has no label, so its rectangle is empty, placed at the table's top-left on
        // screen.
        const QRect r = m_row < 0 ? QRect() : m_table->CellRect(m_row, m_column);
        return QRect(m_table->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override
    {
        if (m_row < 0)
            return QAccessible::ColumnHeader;
        // Column 0 holds the row titles, so its cells are row headers.
        return m_column == 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_table || !m_table->isVisible()) {
            s.invisible = true;
            return s;
        }
        // A cell counts as focused only while the table has the focus and this is its current
        // cell; headers are never focusable.
        if (m_row >= 0) {
            s.focusable = true;
            s.focused = m_table->hasFocus() && m_table->CurrentRow() == m_row && m_table->CurrentColumn() == m_column;
        }
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // Headers give no cell interface, which indexOfChild uses to tell them apart.
        if (t == QAccessible::TableCellInterface && m_row >= 0)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<TFigureTable> m_table;
    int m_row, m_column;
};

// Children: the column headers first, then the cells row by row.
class TFigureTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TFigureTableAccessible(TFigureTable *t) : QAccessibleWidget(t, QAccessible::Table) {}
    ~TFigureTableAccessible() override
    {
        // Each cell interface registered by item is released along with the table's interface.
        for (const QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
    }

    TFigureTable *figures() const { return static_cast<TFigureTable *>(widget()); }

    // Row -1 is the header row.
    QAccessibleInterface *item(int row, int column) const
    {
        if (row < -1 || row >= figures()->RowCount() || column < 0 || column >= figures()->ColumnCount())
            return nullptr;
        // The key is the child index: with 4 columns, header column 2 is key 2 and row 1, column 3
        // is (1+1)*4+3 = 11, so each cell is registered once.
        const int key = (row + 1) * figures()->ColumnCount() + column;
        if (const auto it = m_ids.constFind(key); it != m_ids.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto *cell = new TFigureCellAccessible(figures(), row, column);
        m_ids.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    int childCount() const override { return (figures()->RowCount() + 1) * figures()->ColumnCount(); }
    QAccessibleInterface *child(int index) const override
    {
        const int columns = figures()->ColumnCount();
        // Reverses the key: with 4 columns, index 11 gives row 11/4-1 = 1 and column 11%4 = 3;
        // indexes 0 to 3 are the headers.
        return index < 0 || columns == 0 ? nullptr : item(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QAccessibleTableCellInterface *cell = child ? const_cast<QAccessibleInterface *>(child)->tableCellInterface() : nullptr;
        if (cell)
            return (cell->rowIndex() + 1) * figures()->ColumnCount() + cell->columnIndex();
        // A header is found by pointer, which works because item returns the cached interface each
        // time.
        for (int c = 0; c < figures()->ColumnCount(); ++c)
            if (item(-1, c) == child)
                return c;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint p = figures()->mapFromGlobal(QPoint(x, y));
        // Only data rows are searched, since headers have no rectangle.
        for (int r = 0; r < figures()->RowCount(); ++r)
            for (int c = 0; c < figures()->ColumnCount(); ++c)
                if (figures()->CellRect(r, c).contains(p))
                    return item(r, c);
        return nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    // cellAt leaves headers out, so only data cells are reachable by row and column.
    QAccessibleInterface *cellAt(int row, int column) const override { return row < 0 ? nullptr : item(row, column); }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return figures()->ColumnHeader(column); }
    QString rowDescription(int row) const override { return figures()->CellText(row, 0); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return figures()->ColumnCount(); }
    int rowCount() const override { return figures()->RowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    // Mutable so that the const item can cache what it creates.
    mutable QHash<int, QAccessible::Id> m_ids;
};

QList<QAccessibleInterface *> TFigureCellAccessible::columnHeaderCells() const
{
    auto *t = static_cast<TFigureTableAccessible *>(parent());
    // parent() yields the interface figureTableFactory built for the table, so item can give the
    // header above this column.
    return t ? QList<QAccessibleInterface *>{t->item(-1, m_column)} : QList<QAccessibleInterface *>{};
}

QList<QAccessibleInterface *> TFigureCellAccessible::rowHeaderCells() const
{
    auto *t = static_cast<TFigureTableAccessible *>(parent());
    // Cells in column 0 are row headers themselves and get none.
    return t && m_column > 0 ? QList<QAccessibleInterface *>{t->item(m_row, 0)} : QList<QAccessibleInterface *>{};
}

QAccessibleInterface *figureTableFactory(const QString &className, QObject *object)
{
    // Only objects of exactly class TFigureTable get the table interface; any other object gets
    // null.
    if (className == QLatin1String("TFigureTable") && object && object->isWidgetType())
        return new TFigureTableAccessible(static_cast<TFigureTable *>(object));
    return nullptr;
}

} // namespace

TFigureTable::TFigureTable(int rows, const QStringList &columnHeaders, QWidget *parent)
    : QWidget(parent), m_rows(rows), m_headers(columnHeaders),
      m_cells(std::size_t(rows) * std::size_t(columnHeaders.size()), nullptr)
{
    // m_blanks is made as long as m_cells, rows times columns, and every entry reads blank until
    // SetCell says otherwise.
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        m_blanks << QStringLiteral("blank");
    // The static initialiser runs once per process, so only the first table installs the factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(figureTableFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    m_frame = new TFocusFrame(this);
    m_frame->hide();
}

QLabel *TFigureTable::Cell(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= ColumnCount())
        return nullptr;
    return m_cells[std::size_t(row * ColumnCount() + column)];
}

void TFigureTable::SetCell(int row, int column, QLabel *label, const QString &blank)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= ColumnCount())
        return;
    m_cells[std::size_t(row * ColumnCount() + column)] = label;
    m_blanks[row * ColumnCount() + column] = blank;
    // A label placed after the frame would paint over it, so the frame is raised again.
    m_frame->raise();
}

QString TFigureTable::CellText(int row, int column) const
{
    const QLabel *l = Cell(row, column);
    if (l && !l->text().isEmpty())
        return l->text();
    // A missing or empty label reads as its fallback text; outside the grid the text is empty.
    return row >= 0 && row < m_rows && column >= 0 && column < ColumnCount() ? m_blanks[row * ColumnCount() + column]
                                                                              : QString();
}

QRect TFigureTable::CellRect(int row, int column) const
{
    const QLabel *l = Cell(row, column);
    return l ? l->geometry() : QRect();
}

void TFigureTable::SetCurrentCell(int row, int column)
{
    // Clamped into the grid: with 3 rows, Down from row 2 asks for row 3 and stays at 2, which the
    // check below then ignores without a new announcement.
    row = qBound(0, row, m_rows - 1);
    column = qBound(0, column, ColumnCount() - 1);
    if (row == m_currentRow && column == m_currentColumn)
        return;
    m_currentRow = row;
    m_currentColumn = column;
    PlaceFrame();
    AnnounceCurrent();
}

void TFigureTable::PlaceFrame()
{
    const QRect r = CellRect(m_currentRow, m_currentColumn);
    // A cell with no label gives an invalid rectangle, and the frame is collapsed and hidden.
    m_frame->setGeometry(r.isValid() ? r : QRect());
    m_frame->raise();
    m_frame->setVisible(hasFocus() && r.isValid());
}

void TFigureTable::AnnounceCurrent()
{
    // Without the focus nothing is announced; focusInEvent announces the cell once the focus
    // arrives.
    if (!hasFocus())
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    // Uses the same numbering as TFigureTableAccessible::child: with 4 columns, row 0, column 1 is
    // (0+1)*4+1 = 5.
    event.setChild((m_currentRow + 1) * ColumnCount() + m_currentColumn);
    QAccessible::updateAccessibility(&event);
}

void TFigureTable::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Left:
        SetCurrentCell(m_currentRow, m_currentColumn - 1);
        break;
    case Qt::Key_Right:
        SetCurrentCell(m_currentRow, m_currentColumn + 1);
        break;
    case Qt::Key_Up:
        SetCurrentCell(m_currentRow - 1, m_currentColumn);
        break;
    case Qt::Key_Down:
        SetCurrentCell(m_currentRow + 1, m_currentColumn);
        break;
    case Qt::Key_Home:
        // Home goes to the row's first column, or with Ctrl to the first row as well; End does the
        // same at the last row and column.
        SetCurrentCell(e->modifiers() & Qt::ControlModifier ? 0 : m_currentRow, 0);
        break;
    case Qt::Key_End:
        SetCurrentCell(e->modifiers() & Qt::ControlModifier ? m_rows - 1 : m_currentRow, ColumnCount() - 1);
        break;
    default:
        // Any other key goes to QWidget, which leaves it unaccepted for the parent.
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void TFigureTable::mousePressEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // Each cell whose label holds the click becomes current in turn; a click outside every label
    // leaves the current cell alone.
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < ColumnCount(); ++c)
            if (CellRect(r, c).contains(p))
                SetCurrentCell(r, c);
    QWidget::mousePressEvent(e);
}

void TFigureTable::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    PlaceFrame();
    // After Qt has said the table has the focus, the cell in it.
    QMetaObject::invokeMethod(this, &TFigureTable::AnnounceCurrent, Qt::QueuedConnection);
}

void TFigureTable::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    // The focus is gone by now, so PlaceFrame hides the frame.
    PlaceFrame();
}

void TFigureTable::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A resize can move the labels, so the frame is refitted to the current cell.
    PlaceFrame();
}
