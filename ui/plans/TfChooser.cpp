/*
 * Lets the person pick a saved plan to open, or delete one, from a paged list. TChooserModel reads
 * the count and the first page at each load, then reads further pages of 100 rows only as views
 * ask for them while painting, reporting each page it reads so the dialog can widen its columns
 * after that paint. TfChooser builds the grid, menu and buttons, reloads the model after a delete,
 * and keeps the selected plan's id when OK, the menu's Select or a double click accepts. Clicking
 * the glyph column or pressing Delete asks first and reloads afterwards.
 */
#include "ui/plans/TfChooser.h"

#include "base/DisplayLocale.h"
#include "ui/widgets/MsgDialogs.h"
#include "ui/widgets/SlotGuard.h"
#include "settings/TAppinfo.h"
#include "ui/widgets/TdmImages.h"
#include "ui/widgets/GridAccessibility.h"
#include "ui/widgets/GridHelpers.h"
#include "ui/widgets/TSGToolTip.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"
#include "store/SavedPlanList.h"
#include "store/WorkingPlan.h"
#include "ui/widgets/Theme.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QAbstractTableModel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <optional>

namespace {

// The %1 takes the plan's name as stored, filled in by sgChooserCellClick.
const char *const DeleteQuestion =
    "Are you sure you want to permanently delete the plan \"%1\"?\r\n( Warning, this action cannot be undone. )";

constexpr Qt::Alignment NumberAlign = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment TextAlign = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment CentreAlign = Qt::AlignCenter;

// A stored date in the program's one form; text that is no date is shown as stored.
QString dateText(const QVariant &stored)
{
    // Only ISO text (year-month-day) turns into a date; anything else, empty text included, is
    // shown as it was stored.
    const QDate d = QDate::fromString(stored.toString(), Qt::ISODate);
    return d.isValid() ? DisplayDate(d) : stored.toString();
}

} // namespace

// The saved plans as rows, read a page at a time when a row is first shown:
// the list opens at once on any history. Texts are made when a cell is
// shown. The count is read at each (re)load, so the scroll bar, the keys
// and a screen reader see every row from the start.
class TChooserModel : public QAbstractTableModel {
public:
    // Rows per page: row 250 lies on page 2, at index 50 of that page.
    static constexpr int PageSize = 100;

    using QAbstractTableModel::QAbstractTableModel;

    // Reads the count and the first page; a failure throws and keeps the
    // rows shown before.
    void setPlans(const SavedPlanList &plans)
    {
        // Both reads come before the reset begins, so a read that throws leaves the model and its
        // views untouched.
        const int count = plans.Count();
        std::vector<SavedPlanRow> first = plans.Rows(0, PageSize);
        beginResetModel();
        // The list is kept so later pages can be read from it on demand.
        m_list.emplace(plans);
        m_count = count;
        // Pages of the earlier list are dropped; after a load only page 0 is held.
        m_pages.clear();
        m_pages.emplace(0, std::move(first));
        endResetModel();
    }
    void setDeleteGlyph(const QIcon &icon) { m_deleteGlyph = icon; }
    // Told the rows of each page read after the first.
    std::function<void(int first, int last)> pageRead;

    // The count comes from m_count, not from the pages read, so rows not yet read are counted too.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : TfChooser::ColumnCount;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Rows can be selected but never edited.
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // One title per column, in column order; the two empty titles leave those columns
        // unlabelled on screen.
        static const char *const titles[TfChooser::ColumnCount] = {
            "", "", "Plan Name", "Start Date", "Strategy", "Total Debts", "Cards", "Loans", "One-Offs", "Last Updated"};
        // The bounds check keeps a section outside the array from indexing past it.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < TfChooser::ColumnCount)
            return QString::fromLatin1(titles[section]);
        if (orientation == Qt::Horizontal && role == Qt::AccessibleTextRole) {
            // The glyph column and the hidden id show no title but have a name.
            if (section == TfChooser::colDelete)
                return QStringLiteral("Delete");
            if (section == TfChooser::colPlanId)
                return QStringLiteral("Plan ID");
        }
        // Each row is read with the name of its plan.
        if (orientation == Qt::Vertical && role == Qt::AccessibleTextRole && section >= 0 && section < rowCount())
            return plan(section).name.toString();
        // Reading a row's name for the vertical header can itself read a page through plan().
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // The raw value of a cell as held in the row; the delete column and any unknown column give an
    // empty variant.
    QVariant stored(int row, int column) const
    {
        const SavedPlanRow &p = plan(row);
        switch (column) {
        case TfChooser::colPlanId: return p.planId;
        case TfChooser::colName: return p.name;
        case TfChooser::colStartDate: return p.startDate;
        case TfChooser::colStrategy: return p.strategy;
        case TfChooser::colBalance: return p.balance;
        case TfChooser::colCards: return p.cards;
        case TfChooser::colLoans: return p.loans;
        case TfChooser::colOneOffs: return p.oneOffs;
        case TfChooser::DateColumn1: return p.lastUpdated;
        default: return {};
        }
    }

    QString text(int row, int column) const
    {
        const QVariant v = stored(row, column);
        switch (column) {
        case TfChooser::colDelete: return {};
        case TfChooser::colStartDate: return dateText(v);
        // Two decimals in the display locale: 1234.5 becomes 1,234.50 in an English locale.
        case TfChooser::colBalance: return m_locale.toString(v.toDouble(), 'f', 2);
        case TfChooser::colCards:
        case TfChooser::colLoans:
        // Counts are whole numbers with the locale's digit grouping.
        case TfChooser::colOneOffs: return m_locale.toString(v.toLongLong());
        case TfChooser::DateColumn1: return dateText(v);
        default: return v.toString();
        }
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rows past the count give nothing; any row below it may still read a page through text()
        // or stored().
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const int row = index.row(), column = index.column();
        switch (role) {
        case Qt::DisplayRole: return text(row, column);
        case Qt::UserRole: return stored(row, column);
        case Qt::TextAlignmentRole: return QVariant::fromValue(alignment(column));
        case Qt::DecorationRole: return column == TfChooser::colDelete ? QVariant(m_deleteGlyph) : QVariant();
        case Qt::AccessibleTextRole:
            // The glyph cell has no text, so its accessible name says which plan it deletes.
            return column == TfChooser::colDelete ? QVariant(QStringLiteral("Delete ") + plan(row).name.toString())
                                                  : QVariant();
        case Qt::ToolTipRole:
            // A long name is elided in its column; the tooltip gives it whole.
            return column == TfChooser::colName ? QVariant(text(row, column)) : QVariant();
        default: return {};
        }
    }

private:
    // Numbers and the id sit right, names and strategies left, and the rest, dates and the glyph,
    // centred.
    static Qt::Alignment alignment(int column)
    {
        switch (column) {
        case TfChooser::colPlanId:
        case TfChooser::colBalance:
        case TfChooser::colCards:
        case TfChooser::colLoans:
        case TfChooser::colOneOffs: return NumberAlign;
        case TfChooser::colName:
        case TfChooser::colStrategy: return TextAlign;
        default: return CentreAlign;
        }
    }

    // Views ask while they paint, where nothing may throw: a page that
    // cannot be read shows blank and is read again when next asked for.
    const SavedPlanRow &plan(int row) const
    {
        // Returned for any row that cannot be read; being static, the reference stays valid after
        // the return.
        static const SavedPlanRow blank;
        // Row 250 asks for page 2, read from row 200 with up to 100 rows.
        const int page = row / PageSize;
        auto at = m_pages.find(page);
        // Only a page not yet held is read, and only once a list is set; before setPlans every row
        // is blank.
        if (at == m_pages.end() && m_list) {
            try {
                // A failed read adds no entry to the map, so the same page is tried again the next
                // time it is asked for.
                at = m_pages.emplace(page, m_list->Rows(page * PageSize, PageSize)).first;
            } catch (const DbError &) {
                return blank;
            }
            // An empty page is not reported; a page of 37 rows read from row 200 reports rows 200
            // to 236.
            if (pageRead && !at->second.empty())
                pageRead(page * PageSize, page * PageSize + int(at->second.size()) - 1);
        }
        const size_t i = size_t(row % PageSize);
        // A row past the end of a short page gets the blank row.
        return at != m_pages.end() && i < at->second.size() ? at->second[i] : blank;
    }

    std::optional<SavedPlanList> m_list;
    int m_count = 0;
    // Mutable so the const data() calls can cache pages as they read them.
    mutable std::map<int, std::vector<SavedPlanRow>> m_pages;
    QIcon m_deleteGlyph;
    const QLocale m_locale = DisplayLocale();
};

TfChooser::TfChooser(TPlanSession &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("fChooser"));
    setWindowTitle(QStringLiteral("Open Existing Plan"));

    sgChooser = new QTableView(this);
    sgChooser->setObjectName(QStringLiteral("sgChooser"));
    UseGridAccessibility(sgChooser);
    ShowCurrentCell(sgChooser);
    m_model = new TChooserModel(this);
    // A page is read while the grid paints; its texts widen the columns
    // after that paint.
    m_model->pageRead = [this](int first, int last) {
        // Queued, so the widening runs after the paint that caused the read rather than inside it.
        QMetaObject::invokeMethod(this, [this, first, last] { widenColumns(first, last); }, Qt::QueuedConnection);
    };
    sgChooser->setModel(m_model);
    sgChooser->setAccessibleName(QStringLiteral("Saved plans"));
    sgChooser->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid instead of moving from cell to cell.
    sgChooser->setTabKeyNavigation(false);
    // The filter turns the Delete key into the glyph column's click.
    sgChooser->installEventFilter(this);
    sgChooser->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgChooser->setSelectionMode(QAbstractItemView::SingleSelection);
    sgChooser->setShowGrid(true);
    sgChooser->setWordWrap(false);
    sgChooser->setIconSize(QSize(16, 16));
    sgChooser->verticalHeader()->hide();
    // Every row one line high, so a long list is laid out without measuring it.
    sgChooser->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *header = sgChooser->horizontalHeader();
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(16);
    // Initial widths in column order, one of them the header's default; widenColumns later grows
    // the text columns to fit.
    const int widths[ColumnCount] = {20, 16, 240, 80, 80, header->defaultSectionSize(), 60, 60, 60, 90};
    for (int c = 0; c < ColumnCount; ++c)
        sgChooser->setColumnWidth(c, widths[c]);
    // The id stays as a hidden column, read through PlanIdOfRow and never shown.
    sgChooser->setColumnHidden(colPlanId, true);

    mnuGrid = new QMenu(this);
    mnuGrid->setObjectName(QStringLiteral("mnuGrid"));
    mnuSelect = mnuGrid->addAction(QStringLiteral("Select Payment Plan"));
    mnuSelect->setObjectName(QStringLiteral("mnuSelect"));
    mnuCancel = mnuGrid->addAction(QStringLiteral("Cancel"));
    mnuCancel->setObjectName(QStringLiteral("mnuCancel"));
    sgChooser->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sgChooser, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The menu acts on the row it was opened over.
        const int row = sgChooser->rowAt(pos.y());
        // A right-click below the last row keeps the current selection.
        if (row >= 0)
            selectAndShow(row);
        // popup() does not wait; Select then acts on whatever row is selected when it is chosen.
        mnuGrid->popup(sgChooser->viewport()->mapToGlobal(pos));
    });
    connect(mnuSelect, &QAction::triggered, this, GuardedSlot(this, &TfChooser::mnuSelectClick));
    connect(mnuCancel, &QAction::triggered, this, &TfChooser::mnuCancelClick);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Without the image module the buttons and menu items have no icons.
    if (TdmImages::Exists()) {
        const TdmImages &images = TdmImages::Instance();
        btnOk->setIcon(images.SVGIconImageList1.icon(TdmImages::SvgOk));
        btnCancel->setIcon(images.SVGIconImageList1.icon(TdmImages::SvgCancel));
        mnuSelect->setIcon(images.SVGIconImageList1.icon(TdmImages::SvgOpenPlan));
        mnuCancel->setIcon(images.SVGIconImageList1.icon(TdmImages::SvgCancel));
    }
    connect(btnOk, &QPushButton::clicked, this, GuardedSlot(this, &TfChooser::Button2Click));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sgChooser, 1);
    layout->addLayout(bottom);

    connect(sgChooser, &QTableView::clicked, this, [this](const QModelIndex &index) {
        Guarded([&] { sgChooserCellClick(index.row(), index.column()); });
    });
    connect(sgChooser, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        Guarded([&] { sgChooserCellDblClick(index.row(), index.column()); });
    });
    // OK and Select follow the selection and are disabled while no row is selected.
    connect(sgChooser->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfChooser::updateActions);

    FormCreate();
}

void TfChooser::FormCreate()
{
    sgChooser->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sgChooser->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    InstallGridMouseWheel(sgChooser);
    FChooserGridToolTip = new TSGToolTip(this, this, sgChooser, {{colDelete, "Delete"}});
    // The tooltip's shadow is drawn only in a light theme.
    FChooserGridToolTip->SetShadowEnabled(!Theme::IsDark());
    // The requested width lies below the minimum, so the dialog opens 836 wide.
    setMinimumSize(836, 351);
    resize(808, 454);
    LoadPlanList();
}

void TfChooser::LoadPlanList()
{
    const SavedPlanList plans = m_session.OtherSavedPlanList();
    // The glyph is set before the reset, so the repaint shows it.
    m_model->setDeleteGlyph(TdmImages::Exists() ? TdmImages::Instance().icon32(32) : QIcon());
    // Rows of an earlier list never survive a reload: they may name a plan
    // that is gone.
    sgChooser->clearSelection();
    // If reading the count or the first page throws, the exception leaves here with the earlier
    // rows still shown but the selection already cleared.
    m_model->setPlans(plans);
    // setPlans stores page 0 itself, never through plan(), so pageRead never reports it; its
    // columns are widened here directly.
    widenColumns(0, TChooserModel::PageSize - 1);
    // The first row starts selected, so OK is enabled at once on a list with any rows.
    if (m_model->rowCount() > 0)
        selectAndShow(0);
    updateActions();
}

void TfChooser::widenColumns(int first, int last)
{
    WidenColumnsToText(sgChooser, {colStartDate, colStrategy, colBalance, colCards, colLoans, colOneOffs, DateColumn1},
                       first, last);
}

int TfChooser::RowCount() const
{
    return m_model->rowCount();
}

QString TfChooser::CellText(int row, int column) const
{
    // Rows outside the list give empty text.
    return row >= 0 && row < m_model->rowCount() ? m_model->text(row, column) : QString();
}

int TfChooser::PlanIdOfRow(int row) const
{
    // A row outside the list gives 0.
    return row >= 0 && row < m_model->rowCount() ? m_model->stored(row, colPlanId).toInt() : 0;
}

bool TfChooser::SelectPlan()
{
    // The selection, not the current cell, decides which plan is chosen.
    const int row = selectedRow();
    if (row < 0)
        return false;
    // Kept in m_chosenPlanId for reading after the dialog closes.
    m_chosenPlanId = PlanIdOfRow(row);
    return true;
}

void TfChooser::DeleteSavedPlan(int planId)
{
    m_session.DeleteSaved(planId);
}

void TfChooser::Button2Click()
{
    // With no row selected the dialog stays open.
    if (SelectPlan())
        accept();
}

void TfChooser::mnuSelectClick()
{
    Button2Click();
}

void TfChooser::mnuCancelClick()
{
    reject();
}

void TfChooser::sgChooserCellClick(int row, int column)
{
    // Only the glyph column deletes; clicks in other columns just select.
    if (column != colDelete || row < 0 || row >= RowCount())
        return;
    // Any answer but Yes leaves the plan in place.
    if (KxMsgDialogYNSafe(QString::fromLatin1(DeleteQuestion).arg(m_model->stored(row, colName).toString()), 0) != mrYes)
        return;
    try {
        DeleteSavedPlan(PlanIdOfRow(row));
    } catch (const std::exception &e) {
        // The failure is shown and the list is not reloaded.
        KxMsgDialog(TdmSQLite::FailedChangeMessage(QStringLiteral("delete the saved plan"), e, m_session.Store().conSQLite().path()), 1);
        return;
    }
    // Reloading drops the cached pages and reads the count again, so the deleted plan is gone and
    // the count is one less.
    LoadPlanList();
    // The plan after the deleted one takes its place, as the current row.
    if (RowCount() > 0)
        selectAndShow(qMin(row, RowCount() - 1));
}

bool TfChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sgChooser && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = sgChooser->currentIndex();
        // Only a bare Delete with a current cell; Delete with any modifier goes on to the grid.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && current.isValid()) {
            // A held key asks only once: its repeats are swallowed with no second question.
            if (!key->isAutoRepeat())
                Guarded([this, row = current.row()] { sgChooserCellClick(row, colDelete); });
            // Consumed even when repeating, so the grid never sees the key.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfChooser::sgChooserCellDblClick(int row, int)
{
    // Any column of the row opens that plan, once the row is selected.
    if (row < 0 || row >= RowCount())
        return;
    selectAndShow(row);
    Button2Click();
}

int TfChooser::selectedRow() const
{
    const QModelIndexList rows = sgChooser->selectionModel()->selectedRows();
    // With single selection there is at most one row here.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TfChooser::selectAndShow(int row)
{
    // Current index, selection and scroll are all set, so the keys, the menu and OK act on the
    // same row.
    const QModelIndex cell = m_model->index(row, colName);
    sgChooser->setCurrentIndex(cell);
    sgChooser->selectRow(row);
    sgChooser->scrollTo(cell);
}

void TfChooser::updateActions()
{
    // The buttons are enabled only while a row is selected.
    const bool any = selectedRow() >= 0;
    btnOk->setEnabled(any);
    mnuSelect->setEnabled(any);
}
