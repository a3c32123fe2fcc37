#pragma once
// One row of a grid's column table: the header, the starting width and
// whether the user may change it, whether it is hidden, where its text sits,
// and the glyph that stands in the cells of a command column. A grid's
// columns are one such table, read by its model and by its view.

#include <QVariant>

#include <span>

class QTableView;

struct TGridColumn {
    const char *Name;      // "colDelete": how the log names the column
    const char *Header;    // "" for a glyph column
    const char *Spoken;    // a glyph column's name for a screen reader; null elsewhere
    int Width;             // 0 keeps the view's default
    bool Fixed;            // no resize handle
    bool Hidden;
    Qt::Alignment Align;   // none: the view's default
    int Glyph;             // TdmImages 32-pixel index; -1 for a text column

    bool IsGlyph() const { return Glyph >= 0; }
};

// The header's display text, and for a glyph column its spoken name.
QVariant GridColumnHeader(std::span<const TGridColumn> AColumns, int ASection, Qt::Orientation AOrientation, int ARole);

// What a cell of column AColumn says beyond its text: its alignment, its
// glyph and the glyph's spoken text, which names the row by ARowName.
// Invalid for the roles the column leaves to the view.
QVariant GridColumnCellRole(const TGridColumn &AColumn, int ARole, const QString &ARowName);

// Widths, resize modes and hidden columns from the table; the grid's model
// must be set.
void ApplyGridColumns(QTableView *AGrid, std::span<const TGridColumn> AColumns);
