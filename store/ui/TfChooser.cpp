/*
 * Shows the saved plans in a read-only table in a modal dialog, and lets the user open one or
 * delete one. The constructor builds the table, a context menu and OK/Cancel buttons, and connects
 * their signals. It then calls FormCreate, which sizes the dialog and calls LoadPlanList to fill
 * the rows from WorkingPlan::SavedPlans. Each cell keeps its stored value under Qt::UserRole, so
 * PlanIdOfRow reads the id from the hidden id column and not from the shown text. Choosing a row
 * by OK, the menu or a double click writes its plan id to TAppinfo and accepts the dialog. A click
 * in the delete column, or the Delete key, asks for confirmation, deletes through WorkingPlan and
 * reloads the list.
 */
#include "store/ui/TfChooser.h"

#include "base/DisplayLocale.h"
#include "widgets/MsgDialogs.h"
#include "widgets/SlotGuard.h"
#include "settings/TAppinfo.h"
#include "widgets/TdmImages.h"
#include "editing/GridHelpers.h"
#include "editing/TSGToolTip.h"
#include "store/TdmSQLite.h"
#include "store/WorkingPlan.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The text of the yes/no prompt shown before a delete. It is converted with QString::fromLatin1,
// so it must stay plain Latin-1. The \r\n puts the warning on its own line.
const char *const DeleteQuestion =
    "Are you sure you want to permanently delete this item?\r\n( Warning, this action cannot be undone. )";

// The alignments that cell() applies: numbers to the right, text to the left, and dates and the
// delete glyph centred.
constexpr Qt::Alignment NumberAlign = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment TextAlign = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment CentreAlign = Qt::AlignCenter;

// A stored date in the program's one form; text that is no date is shown as stored.
QString dateText(const QVariant &stored)
{
    // Only ISO 8601 text parses. Anything else, including an empty value, gives an invalid QDate
    // and falls through to the raw text.
    const QDate d = QDate::fromString(stored.toString(), Qt::ISODate);
    return d.isValid() ? DisplayDate(d) : stored.toString();
}

// Builds a table item whose shown text is separate from the stored value kept under Qt::UserRole,
// so a row can be read back exactly however its text was formatted. The flags leave out
// ItemIsEditable, so a cell can be selected but never edited in place.
QTableWidgetItem *cell(const QVariant &stored, const QString &text, Qt::Alignment align)
{
    auto *item = new QTableWidgetItem(text);
    item->setData(Qt::UserRole, stored);
    item->setTextAlignment(align);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

// Only a reference to db is kept, so the TdmSQLite object must outlive the dialog.
TfChooser::TfChooser(TdmSQLite &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("fChooser"));
    setWindowTitle(QStringLiteral("Open Existing Plan"));

    sgChooser = new QTableWidget(this);
    sgChooser->setObjectName(QStringLiteral("sgChooser"));
    sgChooser->setColumnCount(ColumnCount);
    // Gives one label per column, so the list must keep ColumnCount entries. The two leading
    // headers are blank.
    sgChooser->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("Plan Name"),
                                          QStringLiteral("Start Date"), QStringLiteral("Strategy"),
                                          QStringLiteral("Total Debts"), QStringLiteral("Cards"),
                                          QStringLiteral("Loans"), QStringLiteral("One-Offs"),
                                          QStringLiteral("Last Updated")});
    sgChooser->setAccessibleName(QStringLiteral("Saved plans"));
    sgChooser->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table instead of moving between its cells, so keyboard users can reach the
    // buttons.
    sgChooser->setTabKeyNavigation(false);
    // Sends the table's key presses through eventFilter, which turns the Delete key into a delete
    // of the current row.
    sgChooser->installEventFilter(this);
    sgChooser->setSelectionBehavior(QAbstractItemView::SelectRows);
    // selectedRow relies on single-row selection, because it reads only the first selected range.
    sgChooser->setSelectionMode(QAbstractItemView::SingleSelection);
    sgChooser->setShowGrid(true);
    sgChooser->setWordWrap(false);
    sgChooser->setIconSize(QSize(16, 16));
    sgChooser->verticalHeader()->hide();
    QHeaderView *header = sgChooser->horizontalHeader();
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    // A minimum of 16 lets the narrowest columns keep the small widths set below.
    header->setMinimumSectionSize(16);
    // One width per column, in column order. The balance column takes the header's default width.
    // WidenColumnsToText later widens any listed column whose text needs more room.
    const int widths[ColumnCount] = {20, 16, 240, 80, 80, header->defaultSectionSize(), 60, 60, 60, 90};
    for (int c = 0; c < ColumnCount; ++c)
        sgChooser->setColumnWidth(c, widths[c]);
    // The id stays in the model for PlanIdOfRow but is never shown.
    sgChooser->setColumnHidden(colPlanId, true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mnuSelect = PopupMenu1->addAction(QStringLiteral("Select Payment Plan"));
    mnuSelect->setObjectName(QStringLiteral("mnuSelect"));
    mnuCancel = PopupMenu1->addAction(QStringLiteral("Cancel"));
    mnuCancel->setObjectName(QStringLiteral("mnuCancel"));
    sgChooser->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click first selects the row under the pointer, so "Select Payment Plan" acts on that
    // row. Over empty space the menu still opens and acts on whatever is already selected.
    connect(sgChooser, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The menu acts on the row it was opened over.
        const int row = sgChooser->rowAt(pos.y());
        if (row >= 0)
            selectAndShow(row);
        PopupMenu1->popup(sgChooser->viewport()->mapToGlobal(pos));
    });
    connect(mnuSelect, &QAction::triggered, this, GuardedSlot(this, &TfChooser::mnuSelectClick));
    connect(mnuCancel, &QAction::triggered, this, &TfChooser::mnuCancelClick);

    Button2 = new QPushButton(QStringLiteral("OK"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Makes OK the default button, so Enter in the dialog triggers it.
    Button2->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Icons are set only when the shared image list exists. Otherwise the buttons and menu items
    // show text only.
    if (TdmImages::Exists()) {
        const TdmImages &images = TdmImages::Instance();
        Button2->setIcon(images.SVGIconImageList1.icon(TdmImages::SvgOk));
        Button1->setIcon(images.SVGIconImageList1.icon(TdmImages::SvgCancel));
        mnuSelect->setIcon(images.SVGIconImageList1.icon(TdmImages::SvgOpenPlan));
        mnuCancel->setIcon(images.SVGIconImageList1.icon(TdmImages::SvgCancel));
    }
    connect(Button2, &QPushButton::clicked, this, GuardedSlot(this, &TfChooser::Button2Click));
    // Cancel rejects at once and writes no plan id.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Button2);
    bottom->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sgChooser, 1);
    layout->addLayout(bottom);

    connect(sgChooser, &QTableWidget::cellClicked, this, GuardedSlot(this, &TfChooser::sgChooserCellClick));
    connect(sgChooser, &QTableWidget::cellDoubleClicked, this, GuardedSlot(this, &TfChooser::sgChooserCellDblClick));
    // Keeps OK and the menu's select item enabled only while a row is selected.
    connect(sgChooser, &QTableWidget::itemSelectionChanged, this, &TfChooser::updateActions);

    // FormCreate also fills the list, so the dialog already has its rows when construction
    // returns.
    FormCreate();
}

void TfChooser::FormCreate()
{
    sgChooser->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sgChooser->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    InstallGridMouseWheel(sgChooser);
    // The grid tooltip helper, which maps the delete column to the word "Delete".
    FChooserGridToolTip = new TSGToolTip(this, this, sgChooser, {{colDelete, "Delete"}});
    // The shadow is turned off in the dark theme only.
    FChooserGridToolTip->SetShadowEnabled(TAppinfo::GetThemeStyle() != tsDark);
    // The requested width lies below the minimum, so the dialog opens 836 wide.
    setMinimumSize(836, 351);
    resize(808, 454);
    // Loading comes last, so the scroll policies, tooltip and sizes are in place before any rows
    // arrive.
    LoadPlanList();
}

void TfChooser::LoadPlanList()
{
    // A temporary WorkingPlan on the shared connection reads the saved plans. The current plan id
    // from TAppinfo is passed in with the query.
    const std::vector<SavedPlanRow> plans = WorkingPlan(m_db.conSQLite()).SavedPlans(TAppinfo::GetPlanId());

    // One icon is shared by every row. Without the image list the delete cell is blank but still
    // reacts to clicks.
    const QIcon deleteGlyph = TdmImages::Exists() ? TdmImages::Instance().icon32(32) : QIcon();
    const QLocale locale = DisplayLocale();
    // Rows of an earlier list never survive a reload: they may name a plan
    // that is gone.
    sgChooser->clearSelection();
    sgChooser->setRowCount(0);
    // All rows at once: inserting them one by one costs the header a pass
    // over every row before it, which a long history turns into minutes.
    sgChooser->setRowCount(int(plans.size()));
    // Counts filled rows. After the loop it equals plans.size(), and zero means the list is empty.
    int row = 0;
    for (const SavedPlanRow &p : plans) {
        auto *glyph = cell(QVariant(), QString(), CentreAlign);
        glyph->setIcon(deleteGlyph);
        // Gives screen readers a name for the glyph, such as "Delete Holiday" for a plan named
        // Holiday.
        glyph->setData(Qt::AccessibleTextRole, QStringLiteral("Delete ") + p.name.toString());
        sgChooser->setItem(row, colDelete, glyph);

        const QVariant id = p.planId;
        sgChooser->setItem(row, colPlanId, cell(id, id.toString(), NumberAlign));
        const QVariant name = p.name;
        sgChooser->setItem(row, colName, cell(name, name.toString(), TextAlign));
        const QVariant start = p.startDate;
        sgChooser->setItem(row, colStartDate, cell(start, dateText(start), CentreAlign));
        const QVariant strategy = p.strategy;
        sgChooser->setItem(row, colStrategy, cell(strategy, strategy.toString(), TextAlign));
        const QVariant balance = p.balance;
        // Shows the balance with two decimals in the display locale, so 1234.5 shows as "1,234.50"
        // in an English locale. The unformatted value stays under UserRole.
        sgChooser->setItem(row, colBalance, cell(balance, locale.toString(balance.toDouble(), 'f', 2), NumberAlign));
        // The three count columns share one loop. Each entry holds a pointer to the row's own
        // QVariant.
        const std::pair<int, const QVariant *> counts[] = {{colCards, &p.cards}, {colLoans, &p.loans}, {colOneOffs, &p.oneOffs}};
        for (const auto &[column, value] : counts) {
            const QVariant &v = *value;
            // Counts show as whole numbers with locale grouping, so 1200 becomes "1,200".
            sgChooser->setItem(row, column, cell(v, locale.toString(v.toLongLong()), NumberAlign));
        }
        const QVariant updated = p.lastUpdated;
        sgChooser->setItem(row, DateColumn1, cell(updated, dateText(updated), CentreAlign));
        // A long name is elided in its column; the tooltip gives it whole.
        sgChooser->item(row, colName)->setToolTip(name.toString());
        ++row;
    }
    // Widens only the listed columns to their formatted text. The glyph, id and name columns keep
    // the widths set in the constructor.
    WidenColumnsToText(sgChooser, {colStartDate, colStrategy, colBalance, colCards, colLoans, colOneOffs, DateColumn1});
    // Selects the first row and scrolls it into view, so OK works at once. With no plans nothing
    // is selected and updateActions disables OK.
    if (row > 0)
        selectAndShow(0);
    updateActions();
}

int TfChooser::PlanIdOfRow(int row) const
{
    // A row out of range, or one with no id item, gives 0. So does a stored value that is not a
    // number.
    const QTableWidgetItem *item = row >= 0 && row < sgChooser->rowCount() ? sgChooser->item(row, colPlanId) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Returns false and changes nothing when no row is selected. Otherwise it stores the row's id,
// which is 0 when the row has no id cell.
bool TfChooser::SelectPlan()
{
    const int row = selectedRow();
    if (row < 0)
        return false;
    TAppinfo::SetPlanId(PlanIdOfRow(row));
    return true;
}

void TfChooser::DeleteSavedPlan(int planId)
{
    // Any exception reaches sgChooserCellClick, which reports it.
    WorkingPlan(m_db.conSQLite()).DeleteSaved(planId);
}

void TfChooser::Button2Click()
{
    // accept runs only after the plan id is stored, so code that checks the result of exec()
    // already sees the new id.
    if (SelectPlan())
        accept();
}

void TfChooser::mnuSelectClick()
{
    // The menu item takes the same path as the OK button.
    Button2Click();
}

void TfChooser::mnuCancelClick()
{
    reject();
}

void TfChooser::sgChooserCellClick(int row, int column)
{
    // Only clicks in the delete column act here. Clicks in other columns just select the row
    // through the table.
    if (column != colDelete || row < 0 || row >= sgChooser->rowCount())
        return;
    // Any answer but Yes, including closing the prompt, cancels the delete.
    if (KxMsgDialogYN(QString::fromLatin1(DeleteQuestion), 0) != mrYes)
        return;
    try {
        DeleteSavedPlan(PlanIdOfRow(row));
    } catch (const std::exception &e) {
        KxMsgDialog(TdmSQLite::FailedChangeMessage(QStringLiteral("delete the saved plan"), e, m_db.conSQLite().path()), 1);
        // After a failed delete the list is not reloaded, so it still shows every plan it showed
        // before.
        return;
    }
    // Reloading drops the deleted row and selects the first row again.
    LoadPlanList();
}

bool TfChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sgChooser && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Acts only on a plain Delete while a row is current. Delete with a modifier passes
        // through to the table.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && sgChooser->currentRow() >= 0) {
            // Auto-repeats are skipped, so holding Delete down asks only once.
            if (!key->isAutoRepeat())
                Guarded([this] { sgChooserCellClick(sgChooser->currentRow(), colDelete); });
            // Repeats are consumed as well, so the table never handles Delete itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfChooser::sgChooserCellDblClick(int row, int)
{
    if (row < 0 || row >= sgChooser->rowCount())
        return;
    // Selects the double-clicked row before calling OK, so SelectPlan reads that row even if the
    // click left the selection elsewhere.
    selectAndShow(row);
    Button2Click();
}

int TfChooser::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = sgChooser->selectedRanges();
    // With single selection there is at most one range. -1 means nothing is selected.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void TfChooser::selectAndShow(int row)
{
    // setCurrentCell moves the current row, which eventFilter's Delete uses. selectRow marks the
    // whole row, which selectedRow reads.
    sgChooser->setCurrentCell(row, colName);
    sgChooser->selectRow(row);
    sgChooser->scrollToItem(sgChooser->item(row, colName));
}

void TfChooser::updateActions()
{
    const bool any = selectedRow() >= 0;
    Button2->setEnabled(any);
    mnuSelect->setEnabled(any);
}
