#pragma once
// A block of figures drawn as labels that a screen reader reads as a table:
// rows, columns, header names, one Tab stop, arrow keys from cell to cell and
// a frame around the current cell while it has the focus.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;

class TFigureTable : public QWidget {
    Q_OBJECT
public:
    // The first column holds the rows' titles; `columnHeaders` names every
    // column, the first included.
    TFigureTable(int rows, const QStringList &columnHeaders, QWidget *parent = nullptr);

    int RowCount() const { return m_rows; }
    int ColumnCount() const { return int(m_headers.size()); }
    QString ColumnHeader(int column) const { return m_headers.value(column); }
    // The label shown in a cell; `blank` is what the cell says while the
    // label shows nothing.
    QLabel *Cell(int row, int column) const;
    void SetCell(int row, int column, QLabel *label, const QString &blank = QStringLiteral("blank"));
    // What a cell says: its text, or why it has none.
    QString CellText(int row, int column) const;

    int CurrentRow() const { return m_currentRow; }
    int CurrentColumn() const { return m_currentColumn; }
    void SetCurrentCell(int row, int column);
    // Where a cell lies in this widget.
    QRect CellRect(int row, int column) const;
    // The frame drawn around the current cell; shown only with the focus.
    QWidget *FocusFrame() const { return m_frame; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void PlaceFrame();
    void AnnounceCurrent();

    int m_rows;
    QStringList m_headers;
    std::vector<QLabel *> m_cells;
    QStringList m_blanks;
    int m_currentRow = 0, m_currentColumn = 0;
    QWidget *m_frame = nullptr;
};
