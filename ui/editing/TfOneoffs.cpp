/*
 * The one-off payments panel: a row with a date box, an amount box and add/update and cancel
 * buttons, above a grid of the plan's one-off payments taken from the session. FRowID sets the
 * entry's mode: 0 while a new payment is typed, otherwise the id of the grid row being edited,
 * loaded by the grid's edit cell or by Enter/F2. Each change is stored through TPlanSession, and
 * after a successful save or delete the entry returns to add mode and the grid reloads from the
 * plan. Keys on the boxes and the grid come through eventFilter, which turns Enter, Escape,
 * Delete, F2 and Space into the button and cell actions.
 */
#include "ui/editing/TfOneoffs.h"

#include "ui/widgets/TNumberBox.h"

#include "base/Clock.h"
#include "base/DisplayLocale.h"
#include "ui/widgets/MsgDialogs.h"
#include "ui/widgets/SlotGuard.h"
#include "settings/TAppinfo.h"
#include "ui/widgets/TMainHost.h"
#include "ui/widgets/TdmImages.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/UrlOpener.h"
#include "ui/widgets/GridAccessibility.h"
#include "ui/widgets/GridHelpers.h"
#include "store/TdmSQLite.h"
#include "store/TPlanSession.h"
#include "store/WorkingPlan.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// With no image list, an empty icon is returned, so the buttons simply show no glyph.
QIcon Glyph(int index)
{
    return TdmImages::Exists() ? TdmImages::Instance().icon32(index) : QIcon();
}

QString ShortDate(const QDate &d)
{
    return DisplayDate(d);
}

} // namespace

TfOneoffs::TfOneoffs(TPlanSession &session, TMainHost *host, QWidget *parent)
    : TPanel(session, host, "lytOneoffs", "fOneOffs", parent)
{
    // The panel is its own content widget; the children below are parented to it.
    lytOneoffs = this;
    auto *l = new QVBoxLayout(lytOneoffs);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(4);

    lblTitle = new QLabel(QStringLiteral("One-Off Payments"), lytOneoffs);
    lblTitle->setObjectName(QStringLiteral("lblOneOffsTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);

    auto *entry = new QHBoxLayout;
    entry->setContentsMargins(0, 0, 0, 0);
    entry->setSpacing(3);
    dtOneOffDate = new TDateBox(lytOneoffs);
    dtOneOffDate->setObjectName(QStringLiteral("dtOneOffDate"));
    dtOneOffDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtOneOffDate->setCalendarPopup(true);
    nbOneOffAmount = new TNumberBox(0, false, lytOneoffs);
    nbOneOffAmount->setObjectName(QStringLiteral("nbOneOffAmount"));
    btnAddUpdate = new QToolButton(lytOneoffs);
    btnAddUpdate->setObjectName(QStringLiteral("btnAddUpdate"));
    btnCancel = new QToolButton(lytOneoffs);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setToolTip(QStringLiteral("Cancel"));
    btnCancel->setAccessibleName(QStringLiteral("Cancel editing"));
    btnCancel->setIcon(Glyph(11));
    dtOneOffDate->setAccessibleName(QStringLiteral("One-off date"));
    nbOneOffAmount->setAccessibleName(QStringLiteral("One-off amount"));
    for (QToolButton *b : {btnAddUpdate, btnCancel}) {
        b->setAutoRaise(true);
        b->setIconSize(QSize(18, 18));
        b->setFixedSize(24, 24);
    }
    // The date needs its full width in the narrow column; the amount takes
    // what is left (seven digits still fit).
    // Qt's hint leaves no pixel to spare for some fonts.
    dtOneOffDate->setMinimumWidth(dtOneOffDate->sizeHint().width() + 4);
    nbOneOffAmount->setMinimumWidth(56);
    entry->addWidget(dtOneOffDate);
    entry->addWidget(nbOneOffAmount, 1);
    entry->addWidget(btnAddUpdate);
    entry->addWidget(btnCancel);

    // The grid's sibling, not its child: a child would go while the view is
    // half destroyed and still listening to it.
    m_model = new TOneOffsModel(lytOneoffs);
    sgPayments = new QTableView(lytOneoffs);
    sgPayments->setObjectName(QStringLiteral("sgPayments"));
    UseGridAccessibility(sgPayments);
    ShowCurrentCell(sgPayments);
    sgPayments->setModel(m_model);
    sgPayments->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgPayments->setSelectionMode(QAbstractItemView::SingleSelection);
    sgPayments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgPayments->setTabKeyNavigation(false);
    sgPayments->setShowGrid(true);
    sgPayments->setIconSize(QSize(16, 16));
    sgPayments->verticalHeader()->hide();
    sgPayments->setAccessibleName(QStringLiteral("One-off payments"));
    sgPayments->verticalHeader()->setDefaultSectionSize(22);
    sgPayments->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sgPayments->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Cells are addressed by position, so the columns stay where they are.
    QHeaderView *h = sgPayments->horizontalHeader();
    h->setSectionsMovable(false);
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setHighlightSections(false);
    h->setMinimumSectionSize(16);
    ApplyGridColumns(sgPayments, TOneOffsModel::Columns());
    InstallGridMouseWheel(sgPayments);
    InstallColumnWidthRules(sgPayments, OneoffsColumnRules());

    l->addWidget(lblTitle);
    l->addLayout(entry);
    l->addWidget(sgPayments, 1);

    connect(btnAddUpdate, &QToolButton::clicked, this, GuardedSlot(this, &TfOneoffs::btnAddUpdateClick));
    connect(btnCancel, &QToolButton::clicked, this, GuardedSlot(this, &TfOneoffs::btnCancelClick));
    connect(sgPayments, &QTableView::clicked, this,
            [this](const QModelIndex &index) { Guarded([&] { sgPaymentsCellClick(index.row(), index.column()); }); });
    dtOneOffDate->installEventFilter(this);
    nbOneOffAmount->installEventFilter(this);
    sgPayments->installEventFilter(this);

    // Starts in add mode: no row id, today's date, amount 0.
    ResetEntryFields(1);
    SQLDataToGrid();
    // Which payments are past depends on the start month.
    connect(&m_session, &TPlanSession::planChanged, this, [this](TPlanSession::Changes what) {
        // Only plan-field changes reach the model here; one-off edits made on this panel reload
        // the grid through SQLDataToGrid instead.
        if (what & TPlanSession::PlanFields)
            m_model->SetStartMonth(m_session.Plan().StartMonth());
    });
    for (QObject *c : std::initializer_list<QObject *>{dtOneOffDate, nbOneOffAmount, sgPayments})
        HandleHelpKey(c);
}

TfOneoffs::~TfOneoffs() = default;

QDate TfOneoffs::OneOffDate() const { return dtOneOffDate->date(); }
QString TfOneoffs::OneOffDateText() const { return TdmSQLite::SQLDateText(OneOffDate()); }
// The conversion truncates toward zero: a box value of 12.9 gives 12.
int TfOneoffs::OneOffAmount() const { return int(nbOneOffAmount->value()); }

int TfOneoffs::GridRowID(int row) const
{
    // The grid's Qt::UserRole data holds the raw row id, date and amount, apart from the text the
    // cells display.
    return m_model->index(row, colRowID).data(Qt::UserRole).toInt();
}

QDate TfOneoffs::GridOneOffDate(int row) const
{
    return m_model->index(row, colStartDate).data(Qt::UserRole).toDate();
}

int TfOneoffs::GridOneOffAmount(int row) const
{
    // std::lround rounds halves away from zero: 12.5 gives 13.
    return int(std::lround(m_model->index(row, colAmount).data(Qt::UserRole).toDouble()));
}

void TfOneoffs::SetRowID(int value)
{
    FRowID = value;
    AddLogLine(QStringLiteral("FRowID set to %1").arg(value));
}

void TfOneoffs::SetOneOffDate(const QDate &value)
{
    dtOneOffDate->setDate(value);
    AddLogLine(QStringLiteral("DateEdit1.Date set to ") + ShortDate(value));
}

void TfOneoffs::SetOneOffAmount(int value)
{
    nbOneOffAmount->setValue(value);
    AddLogLine(QStringLiteral("NumberBox1.Value set to %1").arg(value));
}

void TfOneoffs::ResetEntryFields(int AMode)
{
    // FRowID is cleared first, so a save after a reset adds a new payment rather than changing the
    // one last edited.
    SetRowID(0);
    SetOneOffDate(Clock::Today());
    SetOneOffAmount(0);
    ShowEntryMode(AMode);
    btnAddUpdate->clearFocus();
}

void TfOneoffs::ShowEntryMode(int AMode)
{
    // Only 2 means update mode; 1 and any other value show add mode.
    if (AMode == 2) {
        btnAddUpdate->setIcon(Glyph(Theme::IsDark() ? 31 : 10));
        btnAddUpdate->setToolTip(QStringLiteral("Update"));
        btnAddUpdate->setAccessibleName(QStringLiteral("Update one-off payment"));
        // Said outright, not left to the tooltip: a tooltip's change is never
        // announced, so a screen reader would keep the other mode's words.
        btnAddUpdate->setAccessibleDescription(QStringLiteral("Saves the changes to the one-off payment being edited"));
    } else {
        btnAddUpdate->setIcon(Glyph(9));
        btnAddUpdate->setToolTip(QStringLiteral("Add"));
        btnAddUpdate->setAccessibleName(QStringLiteral("Add one-off payment"));
        btnAddUpdate->setAccessibleDescription(QStringLiteral("Adds the one-off payment typed above"));
    }
}

void TfOneoffs::MakeThemeAdjustments()
{
    // Add mode's glyph 9 is the same in both themes, so only the cancel glyph and, while editing,
    // the update glyph are set again.
    btnCancel->setIcon(Glyph(Theme::IsDark() ? 29 : 11));
    // The update check mark has a light and a dark form.
    if (FRowID != 0)
        ShowEntryMode(2);
}

void TfOneoffs::LoadEntryFromGrid(int row)
{
    SetRowID(GridRowID(row));
    SetOneOffDate(GridOneOffDate(row));
    SetOneOffAmount(GridOneOffAmount(row));
}

void TfOneoffs::SQLDataToGrid()
{
    m_model->SetStartMonth(m_session.Plan().StartMonth());
    m_model->SetRows(m_session.Plan().OneOffs());
    // The selection is cleared only when the reloaded grid has rows.
    if (m_model->rowCount() > 0)
        sgPayments->clearSelection();
}

void TfOneoffs::btnAddUpdateClick()
{
    // Text typed but not yet confirmed in the boxes counts.
    dtOneOffDate->interpretText();
    QString why;
    // An amount box never edited skips the text check, and its current value goes to the session
    // as it stands.
    if (!nbOneOffAmount->untouched() && !WorkingPlan::CheckAmount(nbOneOffAmount->text(), WorkingPlan::OneOffRule, &why)) {
        KxMsgDialog(why, mkError);
        nbOneOffAmount->setFocus();
        nbOneOffAmount->selectAll();
        return;
    }
    // FRowID is 0 for a new payment, or the id of the row loaded for editing.
    const EditResult r = m_session.SaveOneOff(FRowID, OneOffDate(), OneOffAmount());
    // On refusal the entry keeps its text and mode, so the person can correct it and try again.
    if (!r.accepted) {
        KxMsgDialog(r.message, mkError);
        nbOneOffAmount->setFocus();
        return;
    }
    ResetEntryFields(1);
    SQLDataToGrid();
    SetModifiedToTrue(btnAddUpdate->objectName());
}

void TfOneoffs::btnCancelClick()
{
    ResetEntryFields(1);
    btnCancel->clearFocus();
}

void TfOneoffs::sgPaymentsCellClick(int row, int column)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (column == colDelete) {
        // The id is read before the entry is reset; the reset also leaves update mode, so the
        // entry cannot keep pointing at a payment about to be deleted.
        const int rowid = GridRowID(row);
        ResetEntryFields(1);
        // The confirmation uses the grid's displayed text for the amount and the date, as the
        // person sees them.
        const QString what = QStringLiteral("%1 on %2").arg(m_model->data(m_model->index(row, colAmount)).toString(),
                                                            m_model->data(m_model->index(row, colStartDate)).toString());
        if (KxMsgDialogYNSafe(QStringLiteral("Are you sure you want to permanently delete the one-off payment of %1?\r\n"
                                             "( Warning, this action cannot be undone. )")
                                  .arg(what),
                              mkWarning)
            != mrYes)
            return;
        // Reached only on Yes; any other answer returns above and keeps the payment.
        m_session.DeleteOneOff(rowid);
        SQLDataToGrid();
        SetModifiedToTrue(QStringLiteral("colDelete"));
    } else if (column == colEdit) {
        // Order matters: the reset sets FRowID to 0, and LoadEntryFromGrid then sets it to the
        // row's id; the other order would lose the id and save as a new payment.
        ResetEntryFields(2);
        LoadEntryFromGrid(row);
    }
}

bool TfOneoffs::GridKeyPress(const QKeyEvent *key)
{
    // With no current cell the row is -1, and the key is left for the grid's own handling.
    const int row = sgPayments->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount())
        return false;
    // The keypad flag is dropped, so keypad Enter and Delete count as plain keys, while any other
    // modifier passes the key on.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    int k = key->key();
    // Space on a glyph cell does what the cell is named.
    if (k == Qt::Key_Space) {
        const int current = sgPayments->currentIndex().column();
        if (current != colDelete && current != colEdit)
            return false;
        // Space on the delete cell acts as Delete, and on the edit cell as F2; Space elsewhere is
        // not handled.
        k = current == colDelete ? Qt::Key_Delete : Qt::Key_F2;
    }
    switch (k) {
    case Qt::Key_Delete:
        // A held key is still consumed but acts once, so one press never opens a second
        // confirmation.
        if (!key->isAutoRepeat())
            Guarded([&] { sgPaymentsCellClick(row, colDelete); });
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (!key->isAutoRepeat()) {
            Guarded([&] { sgPaymentsCellClick(row, colEdit); });
            // Focus moves to the date box so the loaded payment can be changed at once.
            dtOneOffDate->setFocus(Qt::TabFocusReason);
        }
        return true;
    case Qt::Key_Escape:
        // With nothing being edited, Escape is not consumed and reaches the panel's other
        // handlers.
        if (FRowID == 0)
            return false;
        btnCancel->click();
        return true;
    default:
        return false;
    }
}

bool TfOneoffs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sgPayments && event->type() == QEvent::KeyPress)
        return GridKeyPress(static_cast<QKeyEvent *>(event)) || QObject::eventFilter(watched, event);
    if ((watched == dtOneOffDate || watched == nbOneOffAmount) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in either entry box acts as the add/update button, and Escape as cancel in either
        // mode.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnAddUpdate->click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            btnCancel->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TfOneoffs::SetModifiedToTrue(const QString &senderName)
{
    // The session marks the plan modified when it stores a change.
    AddLogLine(QStringLiteral("Inside SetModifiedToTrue --> %1 updated the database").arg(senderName));
}
