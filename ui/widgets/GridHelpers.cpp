/*
 * Turns wheel turns over a table's cell area into one-row moves of the selection, widens columns
 * to their measured header and cell text, and holds listed columns between a minimum and a maximum
 * width. One filter object serves every grid that installs the wheel and hands its turns to
 * GridMouseWheel; when that declines, the event goes on to the view's usual scrolling.
 * TColumnWidthRules first raises each rule's bounds to what the current font needs, then reapplies
 * a column's rule each time the horizontal header reports that section resized, so widths from
 * SetColumnWidths are clamped as well. TDebtGridHeaderPopup opens a two-item menu on the
 * horizontal header and can be re-attached one event turn later.
 */
#include "ui/widgets/GridHelpers.h"

#include "ui/widgets/GridAccessibility.h"
#include "ui/widgets/TdmImages.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Shared by every grid; it tells grids apart through the watched object's parent, not by holding
// any grid.
class TGridWheelFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel) {
            // The filter is installed on the viewport, whose parent is the grid; comparing against
            // the grid's viewport makes sure the wheel came from its cell area.
            auto *grid = qobject_cast<QTableView *>(watched->parent());
            const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
            // Returning true consumes the turn so the view does not also scroll; when no row move
            // is possible the event falls through and scrolls as usual.
            if (grid && grid->viewport() == watched && GridMouseWheel(grid, delta))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

TGridWheelFilter *wheelFilter()
{
    // Created on first use and parented to the application object, so it outlives the grids it is
    // installed on.
    static TGridWheelFilter *filter = new TGridWheelFilter(QCoreApplication::instance());
    return filter;
}

} // namespace

bool GridMouseWheel(QTableView *AGrid, int AWheelDelta)
{
    if (!AGrid || !AGrid->model())
        return false;
    // With no current index the row is -1, so neither branch below picks a target and false is
    // returned.
    const int row = AGrid->currentIndex().isValid() ? AGrid->currentIndex().row() : -1;
    const int n = AGrid->model()->rowCount();
    int target = -1;
    // Negative delta moves down. With 5 rows: row 3 and delta -120 gives target 4; row 4 gives
    // nothing, since 4 > n - 2 = 3; row 0 with a positive delta gives nothing either.
    if (AWheelDelta < 0 && row >= 0 && row <= n - 2)
        target = row + 1;
    else if (AWheelDelta > 0 && row > 0 && row <= n - 1)
        target = row - 1;
    if (target < 0)
        return false;
    AGrid->selectRow(target);
    // An invalid current column (-1) becomes 0 so scrollTo gets a valid index.
    const int column = qMax(0, AGrid->currentIndex().column());
    AGrid->scrollTo(AGrid->model()->index(target, column));
    return true;
}

void InstallGridMouseWheel(QTableView *AGrid)
{
    if (AGrid)
        AGrid->viewport()->installEventFilter(wheelFilter());
}

int HeaderTextWidth(const QTableView *AGrid, int AColumn)
{
    const QString text = AGrid->model() ? AGrid->model()->headerData(AColumn, Qt::Horizontal).toString() : QString();
    // Empty header text yields 0, so it never wins the qMax in the callers.
    if (text.isEmpty())
        return 0;
    const QHeaderView *header = AGrid->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The header's margins and its frame line.
    return QFontMetrics(header->font()).horizontalAdvance(text) + 2 * margin + 2;
}

int CellTextWidth(const QTableView *AGrid, const QString &AText)
{
    if (AText.isEmpty())
        return 0;
    // One focus-frame margin plus a pixel on each side, then 4 more: a metric of 2 and text of 50
    // pixels gives 50 + 6 + 4 = 60.
    const int margin = AGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, AGrid) + 1;
    return QFontMetrics(AGrid->font()).horizontalAdvance(AText) + 2 * margin + 4;
}

void WidenColumnsToText(QTableView *AGrid, const QList<int> &AColumns)
{
    if (AGrid && AGrid->model())
        WidenColumnsToText(AGrid, AColumns, 0, AGrid->model()->rowCount() - 1);
}

void WidenColumnsToText(QTableView *AGrid, const QList<int> &AColumns, int AFirstRow, int ALastRow)
{
    if (!AGrid || !AGrid->model())
        return;
    const QAbstractItemModel *model = AGrid->model();
    // A long list holds few shapes of text: every digit is measured as the
    // font's widest one, so one measurement per shape bounds every text of
    // that shape from above, in any font.
    const QFontMetrics fm(AGrid->font());
    // Keeps the widest digit of this font; on a tie the lower digit stays.
    QChar widest = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(widest))
            widest = QChar(d);
    for (const int c : AColumns) {
        QSet<QString> shapes;
        // The range is clamped to the model: a negative AFirstRow starts at 0, an ALastRow past
        // the end stops at the last row, and an empty range measures only the header.
        for (int r = qMax(AFirstRow, 0), n = qMin(ALastRow + 1, model->rowCount()); r < n; ++r) {
            QString shape = model->index(r, c).data().toString();
            for (QChar &ch : shape)
                if (ch.isDigit())
                    ch = widest;
            shapes.insert(shape);
        }
        int need = HeaderTextWidth(AGrid, c);
        for (const QString &shape : std::as_const(shapes))
            need = qMax(need, CellTextWidth(AGrid, shape));
        // Columns only grow here; a column already wider than its text keeps its width.
        if (AGrid->columnWidth(c) < need)
            AGrid->setColumnWidth(c, need);
    }
}

int TColumnWidthRule::Apply(int AWidth) const
{
    // The minimum is checked first. For Bounded(3, 94, 120): 80 gives 94, 150 gives 120, 100 stays
    // 100.
    if (AWidth < MinWidth)
        return MinWidth;
    if (AWidth > MaxWidth)
        return MaxWidth;
    return AWidth;
}

TColumnWidthRules::TColumnWidthRules(QTableView *AGrid, const QList<TColumnWidthRule> &ARules)
    : QObject(AGrid), m_grid(AGrid), m_rules(ARules)
{
    QHeaderView *header = AGrid->horizontalHeader();
    int smallest = header->minimumSectionSize();
    // The rules' widths suit the design's font; a wider font widens them to
    // the header text and the widest text the column shows.
    for (TColumnWidthRule &r : m_rules) {
        // Rules for columns outside the model's column count get no widening. If column 6 (Bounded
        // 90 to 120) needs 130 pixels, MinWidth and MaxWidth both become 130 and the rule turns
        // fixed.
        const int need = AGrid->model() && r.Column >= 0 && r.Column < AGrid->model()->columnCount()
                             ? qMax(HeaderTextWidth(AGrid, r.Column), CellTextWidth(AGrid, r.Sample))
                             : 0;
        r.MinWidth = qMax(r.MinWidth, need);
        r.MaxWidth = qMax(r.MaxWidth, r.MinWidth);
    }
    // A second pass, so IsFixed and the smallest minimum see the widened bounds.
    for (const TColumnWidthRule &r : m_rules) {
        smallest = qMin(smallest, r.MinWidth);
        if (r.IsFixed() && r.Column >= 0 && r.Column < header->count())
            header->setSectionResizeMode(r.Column, QHeaderView::Fixed);
    }
    // The style's smallest section (26 here) would widen the 20-pixel glyph columns.
    header->setMinimumSectionSize(smallest);
    // Each section resize, from the user or from setColumnWidth in code, comes here; a clamping
    // setColumnWidth fires sectionResized again, which then finds the width allowed and stops.
    connect(header, &QHeaderView::sectionResized, this, [this](int logicalIndex, int, int) { ColumnResize(logicalIndex); });
}

void TColumnWidthRules::ColumnResize(int AColumn)
{
    if (!m_grid)
        return;
    // Only the first rule naming the column is applied; columns without a rule are left as they
    // are.
    for (const TColumnWidthRule &r : m_rules) {
        if (r.Column != AColumn)
            continue;
        // Hidden columns report width 0; they keep their width for later.
        if (m_grid->isColumnHidden(AColumn))
            return;
        const int width = m_grid->columnWidth(AColumn);
        const int allowed = r.Apply(width);
        if (allowed != width)
            m_grid->setColumnWidth(AColumn, allowed);
        return;
    }
}

TColumnWidthRules *InstallColumnWidthRules(QTableView *AGrid, const QList<TColumnWidthRule> &ARules)
{
    if (!AGrid)
        return nullptr;
    auto *rules = new TColumnWidthRules(AGrid, ARules);
    // sectionResized only reports later changes, so the widths the grid has now are clamped once
    // here.
    for (const TColumnWidthRule &r : ARules)
        rules->ColumnResize(r.Column);
    return rules;
}

void SetColumnWidths(QTableView *AGrid, const QList<TColumnWidth> &AWidths)
{
    if (!AGrid)
        return;
    // When rules are installed, each setColumnWidth passes through their sectionResized handler
    // and is clamped.
    for (const TColumnWidth &w : AWidths)
        AGrid->setColumnWidth(w.Column, w.Width);
}

QList<TColumnWidthRule> DebtsColumnRules()
{
    using R = TColumnWidthRule;
    return {R::Fixed(0, 20),          // colDelete
            R::Fixed(2, 56),          // colPriority
            R::Bounded(3, 94, 120),   // colDebtType
            R::Bounded(4, 150, 200),  // colCreditorName
            R::Fixed(5, 52),          // colAPR
            R::Bounded(6, 90, 120),   // colBalance
            R::Bounded(7, 90, 120),   // colPayment
            R::Fixed(8, 20),          // colMoveUp
            R::Fixed(9, 20),          // colMoveDown
            R::Fixed(10, 20),         // colEdit
            R::Bounded(11, 190, 280).Fitting(QStringLiteral("00.00 % to 00/0000, deferred"))}; // colPromotion
}

QList<TColumnWidthRule> OneoffsColumnRules()
{
    using R = TColumnWidthRule;
    return {R::Fixed(0, 20),   // colDelete
            R::Fixed(2, 90).Fitting(QStringLiteral("00/00/0000")), // colStartDate, mm/dd/yyyy
            R::Fixed(3, 74),   // colAmount
            R::Fixed(4, 20)};  // colEdit
}

QList<TColumnWidth> DebtsExpandedWidths()
{
    // These are the rules' maxima, and the shrunk widths below their minima, before font widening;
    // with a larger font the installed rules raise them.
    return {{0, 20}, {8, 20}, {9, 20}, {10, 20}, {2, 56}, {3, 120}, {4, 200}, {5, 52}, {6, 120}, {7, 120}, {11, 280}};
}

QList<TColumnWidth> DebtsShrunkWidths()
{
    return {{0, 20}, {8, 20}, {9, 20}, {10, 20}, {2, 56}, {3, 94}, {4, 150}, {5, 52}, {6, 90}, {7, 90}, {11, 190}};
}

TDebtGridHeaderPopup::TDebtGridHeaderPopup(QTableView *AGrid, QObject *AOwner)
    : QObject(AOwner), m_grid(AGrid)
{
    setObjectName(QStringLiteral("FGridHeaderPopup"));
    // The menu has no parent; the destructor deletes it.
    FGridHeaderPopupMenu = new QMenu;
    FGridHeaderPopupMenu->setObjectName(QStringLiteral("FGridHeaderPopupMenu"));
    const bool icons = TdmImages::Exists();
    QAction *expand = FGridHeaderPopupMenu->addAction(QStringLiteral("Expand All Columns"));
    expand->setObjectName(QStringLiteral("mnuExpandAllColumns"));
    QAction *shrink = FGridHeaderPopupMenu->addAction(QStringLiteral("Shrink All Columns"));
    shrink->setObjectName(QStringLiteral("mnuShrinkAllColumns"));
    if (icons) {
        // Icons are set only when the image set exists; otherwise the items show text alone.
        expand->setIcon(TdmImages::Instance().icon32(28));
        shrink->setIcon(TdmImages::Instance().icon32(27));
    }
    connect(expand, &QAction::triggered, this, &TDebtGridHeaderPopup::ExpandAllColumnsClick);
    connect(shrink, &QAction::triggered, this, &TDebtGridHeaderPopup::ShrinkAllColumnsClick);
}

TDebtGridHeaderPopup::~TDebtGridHeaderPopup()
{
    delete FGridHeaderPopupMenu;
}

// Qt keeps one header widget for the column captions across reloads and
// restyles; hooking it alone puts the menu on the whole header row and on
// nothing else.
void TDebtGridHeaderPopup::InitializeDebtGridHeaderPopup()
{
    // Reset first, so a call that returns early for a missing grid reports nothing hooked.
    FHeaderControlsHooked = 0;
    if (!m_grid)
        return;
    // Drops the previous connection so repeated calls do not open the menu twice for one click.
    QObject::disconnect(m_hook);
    QHeaderView *header = m_grid->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    m_hook = connect(header, &QWidget::customContextMenuRequested, this, &TDebtGridHeaderPopup::HeaderContextMenu);
    FHeaderControlsHooked = 1;
}

void TDebtGridHeaderPopup::RehookDebtGridHeaderPopup()
{
    // Runs on the next event turn; with this as the context the call is dropped if the popup
    // object is gone, and the check covers a grid that was destroyed.
    QTimer::singleShot(0, this, [this] {
        if (m_grid)
            InitializeDebtGridHeaderPopup();
    });
}

void TDebtGridHeaderPopup::HeaderContextMenu(const QPoint &pos)
{
    if (!m_grid || !FGridHeaderPopupMenu)
        return;
    // A scroll area reports the position in its viewport's coordinates.
    const QPoint global = m_grid->horizontalHeader()->viewport()->mapToGlobal(pos);
    m_lastPopupPos = global;
    FGridHeaderPopupMenu->popup(global);
}

void TDebtGridHeaderPopup::ExpandAllColumnsClick()
{
    SetColumnWidths(m_grid, DebtsExpandedWidths());
}

void TDebtGridHeaderPopup::ShrinkAllColumnsClick()
{
    SetColumnWidths(m_grid, DebtsShrunkWidths());
}

QTableWidget *MakeReadOnlyTable(QWidget *parent, const char *name, const QString &spoken, const QStringList &headers)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(QLatin1String(name));
    // Set before the table is first shown, since the accessible interface is made when first asked
    // for.
    UseGridAccessibility(t);
    ShowCurrentCell(t);
    t->setAccessibleName(spoken);
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab moves focus out of the table instead of from cell to cell.
    t->setTabKeyNavigation(false);
    t->setWordWrap(false);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setHighlightSections(false);
    // Columns keep the width of their texts; a narrow screen scrolls them.
    t->horizontalHeader()->setStretchLastSection(false);
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    return t;
}
