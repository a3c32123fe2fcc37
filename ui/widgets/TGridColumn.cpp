/*
 * Reads a grid's column table for the model's header and cell roles, and for the view's widths,
 * resize modes and hidden columns. The model calls the two role functions, and the grid calls
 * ApplyGridColumns once its model is set.
 */
#include "ui/widgets/TGridColumn.h"

#include "ui/widgets/TdmImages.h"

#include <QHeaderView>
#include <QIcon>
#include <QTableView>

QVariant GridColumnHeader(std::span<const TGridColumn> AColumns, int ASection, Qt::Orientation AOrientation, int ARole)
{
    // Vertical headers and sections outside the table get an invalid value, so the view falls back
    // to its defaults.
    if (AOrientation != Qt::Horizontal || ASection < 0 || ASection >= int(AColumns.size()))
        return {};
    const TGridColumn &c = AColumns[size_t(ASection)];
    switch (ARole) {
    case Qt::DisplayRole: return QString::fromLatin1(c.Header);
    case Qt::AccessibleTextRole: return c.Spoken ? QVariant(QString::fromLatin1(c.Spoken)) : QVariant();
    default: return {};
    }
}

QVariant GridColumnCellRole(const TGridColumn &AColumn, int ARole, const QString &ARowName)
{
    switch (ARole) {
    case Qt::TextAlignmentRole:
        return AColumn.Align ? QVariant::fromValue(AColumn.Align) : QVariant();
    case Qt::DecorationRole:
        if (!AColumn.IsGlyph())
            return {};
        // Without an image set the cell gets an empty icon rather than failing.
        return TdmImages::Exists() ? TdmImages::Instance().icon32(AColumn.Glyph) : QIcon();
    case Qt::AccessibleTextRole:
        // A glyph's spoken text names its row, so Spoken "Delete" and row "Car loan" give "Delete
        // Car loan".
        return AColumn.IsGlyph() && AColumn.Spoken ? QVariant(QString::fromLatin1(AColumn.Spoken) + u' ' + ARowName)
                                                   : QVariant();
    default: return {};
    }
}

void ApplyGridColumns(QTableView *AGrid, std::span<const TGridColumn> AColumns)
{
    QHeaderView *header = AGrid->horizontalHeader();
    for (int c = 0; c < int(AColumns.size()); ++c) {
        const TGridColumn &col = AColumns[size_t(c)];
        if (col.Width > 0)
            AGrid->setColumnWidth(c, col.Width);
        if (col.Fixed)
            header->setSectionResizeMode(c, QHeaderView::Fixed);
        // Set for every column, so a column marked false is shown again.
        AGrid->setColumnHidden(c, col.Hidden);
    }
}
