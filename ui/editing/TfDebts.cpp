/*
 * Builds and runs the debts panel: an entry bar for typing or editing one debt with an optional
 * promotion, a grid over TDebtsModel, and a line of totals. Every change goes through TPlanSession
 * through SaveDebt, DeleteDebt, MarkPaidOff and MoveDebt, and the grid is reloaded from the
 * session when its planChanged signal reports debts, order or strategy. FRowID holds the row being
 * edited and is 0 while adding; ResetEntryFields clears it. One event filter routes keys from the
 * entry fields and the grid, and resizes of the grid's viewport, to their handlers. Grid keys,
 * glyph clicks and the menu actions all end in GridCellClick, so they share its rules.
 */
#include "ui/editing/TfDebts.h"

#include "base/DisplayLocale.h"
#include "ui/widgets/TNumberBox.h"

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

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <tuple>
#include <utility>

namespace {

// The combo offers these two names as its first two items, and ResetEntryFields trims it back to
// exactly these two.
const QString &kCreditCard = WorkingPlan::CreditCard;
const QString &kLoan = WorkingPlan::Loan;

// The month box's least date stands for "no promotion" and shows "None".
const QDate kNoPromoMonth(1999, 12, 1);

QString wholeText(double v)
{
    // No decimals, so 1234.56 is shown rounded to 1235, with the display locale's separators.
    return DisplayLocale().toString(v, 'f', 0);
}

QIcon glyph(int index)
{
    // Without the image list a button gets an empty icon instead of failing.
    return TdmImages::Exists() ? TdmImages::Instance().icon32(index) : QIcon();
}

QLabel *caption(const QString &text, const char *name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

TNumberBox *numberBox(const char *name, QWidget *parent)
{
    auto *box = new TNumberBox(2, true, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

TfDebts::TfDebts(TPlanSession &session, TMainHost *host, QWidget *parent)
    : TPanel(session, host, "lytDebts", "fDebts", parent)
{
    lytDebts = this;
    auto *v = new QVBoxLayout(lytDebts);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    // Entry bar: captions above their fields; the promotion on a line below.
    auto *entry = new QWidget(lytDebts);
    entry->setObjectName(QStringLiteral("pnlEntry"));
    // A fixed height leaves all the extra height to the grid, which is added with stretch 1.
    entry->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *g = new QGridLayout(entry);
    g->setContentsMargins(6, 2, 6, 2);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(1);
    Label1 = caption(QStringLiteral("Type:"), "Label1", entry);
    Label2 = caption(QStringLiteral("Creditor Name:"), "Label2", entry);
    Label3 = caption(QStringLiteral("APR:"), "Label3", entry);
    Label4 = caption(QStringLiteral("Balance:"), "Label4", entry);
    Label5 = caption(QStringLiteral("Payment:"), "Label5", entry);
    edDebtType = new QComboBox(entry);
    edDebtType->setObjectName(QStringLiteral("edDebtType"));
    edDebtType->addItems({kCreditCard, kLoan});
    edDebtType->setMinimumWidth(110);
    edCreditorName = new QLineEdit(entry);
    edCreditorName->setObjectName(QStringLiteral("edCreditorName"));
    edCreditorName->setPlaceholderText(QStringLiteral("Creditor Name goes here"));
    edAPR = numberBox("edAPR", entry);
    edAPR->setFixedWidth(70);
    edBalance = numberBox("edBalance", entry);
    edBalance->setFixedWidth(120);
    edPayment = numberBox("edPayment", entry);
    edPayment->setFixedWidth(120);
    // Created before the buttons: Tab runs down the first line, through the
    // promotion, then to the buttons.
    lblPromoEnd = caption(QStringLiteral("Promotion through:"), "lblPromoEnd", entry);
    lblPromoAPR = caption(QStringLiteral("Promo APR:"), "lblPromoAPR", entry);
    dtPromoEnd = new TMonthEdit(entry);
    dtPromoEnd->setObjectName(QStringLiteral("dtPromoEnd"));
    dtPromoEnd->setDisplayFormat(QStringLiteral("MMMM yyyy"));
    // The box is as wide as its range's texts: ending the range in September
    // (the longest month name) leaves room for every month.
    dtPromoEnd->setDateRange(kNoPromoMonth, QDate(2199, 9, 30));
    dtPromoEnd->setSpecialValueText(QStringLiteral("None"));
    dtPromoEnd->setAccessibleName(QStringLiteral("Promotion's last month"));
    dtPromoEnd->setToolTip(QStringLiteral(
        "The last month of a promotional rate (an intro rate, a balance transfer, \"no interest if paid in full\").\n"
        "The promotion runs through this month; the APR applies after it.\n"
        "None: no promotion. The Delete key sets None; the arrow keys choose a month.\n"
        "Enter a balance transfer as a debt of its own, with its fee added to the balance."));
    edPromoAPR = numberBox("edPromoAPR", entry);
    // The APR box's width, or what "60.00" needs in a larger font.
    edPromoAPR->setFixedWidth(qMax(70, edPromoAPR->fontMetrics().horizontalAdvance(QStringLiteral("00.00")) + 24));
    edPromoAPR->setAccessibleName(QStringLiteral("Promotional APR"));
    edPromoAPR->setToolTip(QStringLiteral("The rate during the promotion, from 0 to 60.00, such as 0 or 2.99."));
    ckPromoDeferred = new QCheckBox(QStringLiteral("Deferred interest"), entry);
    ckPromoDeferred->setObjectName(QStringLiteral("ckPromoDeferred"));
    ckPromoDeferred->setAccessibleName(QStringLiteral("Deferred interest"));
    ckPromoDeferred->setToolTip(QStringLiteral(
        "The interest waived during the promotion is charged in the month after it ends\n"
        "unless the debt is paid off by then (\"no interest if paid in full\")."));
    lblDeferredHeld = caption(QStringLiteral("Deferred interest so far:"), "lblDeferredHeld", entry);
    edDeferredHeld = numberBox("edDeferredHeld", entry);
    edDeferredHeld->setFixedWidth(qMax(80, edDeferredHeld->fontMetrics().horizontalAdvance(QStringLiteral("0,000.00")) + 24));
    edDeferredHeld->setAccessibleName(QStringLiteral("Deferred interest so far"));
    edDeferredHeld->setToolTip(QStringLiteral(
        "For a card entered part-way through its promotion: the deferred interest already held back\n"
        "before the plan's start month, as the statement shows it. It is charged with the rest\n"
        "unless the debt is paid off by the promotion's last month."));
    lblDeferredHeld->setBuddy(edDeferredHeld);
    btnAddUpdate = new QToolButton(entry);
    btnAddUpdate->setObjectName(QStringLiteral("btnAddUpdate"));
    btnAddUpdate->setIconSize(QSize(24, 24));
    btnAddUpdate->setAutoRaise(true);
    btnCancel = new QToolButton(entry);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setIconSize(QSize(24, 24));
    btnCancel->setAutoRaise(true);
    btnCancel->setToolTip(QStringLiteral("Cancel"));
    btnCancel->setIcon(glyph(11));
    // Each caption goes in row 0 and its field in row 1 of the same column, so c ends at 5. The
    // buttons then take columns 5 and 6, and the promotion lines span c + 1, that is 7, columns.
    const std::pair<QLabel *, QWidget *> fields[] = {
        {Label1, edDebtType}, {Label2, edCreditorName}, {Label3, edAPR},
        {Label4, edBalance}, {Label5, edPayment}};
    int c = 0;
    const char *const spoken[] = {"Debt type", "Creditor name", "APR", "Balance", "Payment"};
    for (const auto &[label, field] : fields) {
        field->setAccessibleName(QLatin1String(spoken[c]));
        g->addWidget(label, 0, c);
        g->addWidget(field, 1, c);
        label->setBuddy(field);
        // Filtered so that Return adds or updates and Escape cancels from any of these fields.
        field->installEventFilter(this);
        ++c;
    }
    btnCancel->setAccessibleName(QStringLiteral("Cancel editing"));
    g->addWidget(btnAddUpdate, 1, c++);
    g->addWidget(btnCancel, 1, c);
    // Only the creditor name's column takes extra width.
    g->setColumnStretch(1, 1);

    lblPromoEnd->setBuddy(dtPromoEnd);
    lblPromoAPR->setBuddy(edPromoAPR);
    auto *promo = new QHBoxLayout;
    promo->setSpacing(6);
    promo->addWidget(lblPromoEnd);
    promo->addWidget(dtPromoEnd);
    promo->addSpacing(6);
    promo->addWidget(lblPromoAPR);
    promo->addWidget(edPromoAPR);
    promo->addSpacing(6);
    promo->addWidget(ckPromoDeferred);
    promo->addStretch(1);
    g->addLayout(promo, 2, 0, 1, c + 1);
    // A line of its own, shown only for a deferred promotion: beside the
    // promotion's boxes it would make the bar wider than the window.
    auto *held = new QHBoxLayout;
    held->setSpacing(6);
    held->addWidget(lblDeferredHeld);
    held->addWidget(edDeferredHeld);
    held->addStretch(1);
    g->addLayout(held, 3, 0, 1, c + 1);
    for (QWidget *w : {static_cast<QWidget *>(dtPromoEnd), static_cast<QWidget *>(edPromoAPR),
                       static_cast<QWidget *>(ckPromoDeferred), static_cast<QWidget *>(edDeferredHeld)})
        w->installEventFilter(this);
    // Either change can enable or hide the promotion's other fields, so both re-run the same rule.
    connect(dtPromoEnd, &QDateEdit::dateChanged, this, [this] { UpdatePromoFields(); });
    connect(ckPromoDeferred, &QCheckBox::toggled, this, [this] { UpdatePromoFields(); });
    v->addWidget(entry);

    // The grid's sibling, not its child: a child would go while the view is
    // half destroyed and still listening to it.
    m_model = new TDebtsModel(lytDebts);
    sgDebts = new QTableView(lytDebts);
    sgDebts->setObjectName(QStringLiteral("sgDebts"));
    UseGridAccessibility(sgDebts);
    ShowCurrentCell(sgDebts);
    sgDebts->setModel(m_model);
    sgDebts->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgDebts->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; an edit goes through the entry bar after the Edit command
    // loads the row.
    sgDebts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid; the arrows move within it.
    sgDebts->setTabKeyNavigation(false);
    sgDebts->setShowGrid(true);
    // One line per debt: a text too long for its cell is elided, and its
    // tooltip has it whole.
    sgDebts->setWordWrap(false);
    sgDebts->setSortingEnabled(false);
    sgDebts->setIconSize(QSize(16, 16));
    sgDebts->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sgDebts->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sgDebts->verticalHeader()->hide();
    sgDebts->setAccessibleName(QStringLiteral("Debts"));
    QHeaderView *header = sgDebts->horizontalHeader();
    // Every reader addresses cells by position, so columns stay where they are.
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(20);
    ApplyGridColumns(sgDebts, TDebtsModel::Columns());
    InstallGridMouseWheel(sgDebts);
    // FitColumnsToView reads the minimum widths from these rules; without rules it does nothing.
    m_columnRules = InstallColumnWidthRules(sgDebts, DebtsColumnRules());
    sgDebts->installEventFilter(this);
    // Widths the person drags are theirs: the view no longer fits itself.
    connect(header, &QHeaderView::sectionResized, this, [this] {
        // Only a resize made while a mouse button is held counts. The view's own resizes at load
        // and during fitting leave the flag clear.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            m_columnsByHand = true;
    });
    // The viewport's resizes drive FitColumnsToView, through eventFilter.
    sgDebts->viewport()->installEventFilter(this);
    // A column given way for an empty grid takes its texts' width back.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_columnsByHand)
            return;
        // Widths are first put back to what the texts need, then narrowed again if the total
        // overflows the view.
        WidenColumnsToText(sgDebts, {colDebtType, colBalance, colPayment, colPromotion});
        FitColumnsToView();
    });
    FGridHeaderPopupMenu = new TDebtGridHeaderPopup(sgDebts, this);
    const struct {
        const char *name;
        const char *text;
        Column column;
        QList<QKeySequence> keys;
    } gridActions[] = {
        {"actEditDebt", "&Edit Debt", colEdit, {QKeySequence(Qt::Key_F2)}},
        {"actDeleteDebt", "&Delete Debt", colDelete, {QKeySequence(QKeySequence::Delete)}},
        {"actMoveDebtUp", "Move Debt &Up", colMoveUp, {QKeySequence(Qt::CTRL | Qt::Key_Up)}},
        {"actMoveDebtDown", "Move Debt Do&wn", colMoveDown, {QKeySequence(Qt::CTRL | Qt::Key_Down)}},
    };
    for (const auto &g : gridActions) {
        auto *a = new QAction(QLatin1String(g.text), lytDebts);
        a->setObjectName(QLatin1String(g.name));
        // The column number lets UpdateGridActions and the triggered handler tell which command an
        // action is.
        a->setData(int(g.column));
        a->setShortcuts(g.keys);
        // Shown in the menu only: the grid's own key handling acts on them.
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setAutoRepeat(false);
        const int column = g.column;
        connect(a, &QAction::triggered, this, [this, column] { RunOnCurrentRow(column); });
        m_gridActions << a;
    }
    // The actions' enabled state follows the current row, since moves depend on its position.
    connect(sgDebts->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateGridActions(); });
    // A reload forgets the current row without saying so.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { UpdateGridActions(); });
    v->addWidget(sgDebts, 1);

    auto *summary = new QWidget(lytDebts);
    summary->setObjectName(QStringLiteral("pnlSummary"));
    summary->setFixedHeight(24);
    auto *h = new QHBoxLayout(summary);
    h->setContentsMargins(6, 0, 6, 0);
    h->setSpacing(0);
    const std::tuple<const char *, const char *, QLabel **> parts[] = {
        {"Balance: ", "lblBalance", &lblBalanceValue}, {"Payment: ", "lblPayment", &lblPaymentValue},
        {"Cards: ", "lblCards", &lblCardsValue}, {"Loans: ", "lblLoans", &lblLoansValue}};
    // Every caption but the first gets a left margin of 8, which separates the pairs.
    bool first = true;
    for (const auto &[text, name, value] : parts) {
        QLabel *cap = caption(QString::fromLatin1(text), name, summary);
        if (!first)
            cap->setContentsMargins(8, 0, 0, 0);
        first = false;
        *value = new QLabel(QStringLiteral("0"), summary);
        (*value)->setObjectName(QLatin1String(name) + QLatin1String("Value"));
        h->addWidget(cap);
        h->addWidget(*value);
    }
    h->addStretch(1);
    v->addWidget(summary);

    connect(btnAddUpdate, &QToolButton::clicked, this, GuardedSlot(this, &TfDebts::btnAddUpdateClick));
    connect(btnCancel, &QToolButton::clicked, this, GuardedSlot(this, &TfDebts::btnCancelClick));
    connect(sgDebts, &QTableView::clicked, this,
            [this](const QModelIndex &index) { Guarded([&] { GridCellClick(index.column(), index.row()); }); });
    connect(header, &QHeaderView::sectionClicked, this, GuardedSlot(this, &TfDebts::GridHeaderClick));

    // Caption colours and the cancel glyph come first; ResetEntryFields then sets the add glyph
    // and an empty entry bar.
    MakeThemeAdjustments();
    ResetEntryFields(1);
    RefreshDebtGridWithData();
    // The list shows the session's debts in its order, whoever changed them.
    connect(&m_session, &TPlanSession::planChanged, this, [this](TPlanSession::Changes what) {
        // A reload also resets the entry bar, so an edit in progress is dropped. A change to the
        // plan's fields only updates the start month, which refreshes promotion texts without
        // losing the edit.
        if (what & (TPlanSession::Debts | TPlanSession::Order | TPlanSession::Strategy))
            RefreshDebtGridWithData();
        // Whether a promotion has ended depends on the start month.
        else if (what & TPlanSession::PlanFields)
            m_model->SetStartMonth(m_session.Plan().StartMonth());
    });
    for (QObject *c : std::initializer_list<QObject *>{edDebtType, edCreditorName, edAPR, edBalance, edPayment,
                                                        dtPromoEnd, edPromoAPR, ckPromoDeferred, edDeferredHeld})
        HandleHelpKey(c);
}

TfDebts::~TfDebts() = default;

// ---- accessors ----

QString TfDebts::DebtType() const
{
    // The index is -1 when nothing is selected, for example after SetDebtType with an empty value,
    // and then the type reads as empty.
    return edDebtType->currentIndex() >= 0 ? edDebtType->currentText() : QString();
}

void TfDebts::SetDebtType(const QString &value)
{
    // The match is exact and case-sensitive, so "loan" differs from the standard item and is added
    // as an extra one.
    int i = edDebtType->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A type this program never writes still belongs to the debt: offer it as
    // an extra item so that saving an edit keeps it instead of blanking it.
    if (i < 0 && !value.isEmpty()) {
        edDebtType->addItem(value);
        i = edDebtType->count() - 1;
    }
    // An empty value leaves i at -1, which clears the selection.
    edDebtType->setCurrentIndex(i);
}

QString TfDebts::CreditorName() const
{
    // Trimmed both here and on setting, so spaces around a name never reach the session.
    return edCreditorName->text().trimmed();
}

void TfDebts::SetCreditorName(const QString &value)
{
    edCreditorName->setText(value.trimmed());
}

double TfDebts::APR() const { return edAPR->value(); }
double TfDebts::Balance() const { return edBalance->value(); }
double TfDebts::Payment() const { return edPayment->value(); }
double TfDebts::PromoAPR() const { return edPromoAPR->value(); }
bool TfDebts::PromoDeferred() const { return ckPromoDeferred->isChecked(); }

QDate TfDebts::PromoEnd() const
{
    const QDate d = dtPromoEnd->date();
    // The day is dropped, so 17 June 2027 reads as 1 June 2027. The None month reads as an invalid
    // date, which means no promotion.
    return d == kNoPromoMonth ? QDate() : QDate(d.year(), d.month(), 1);
}

void TfDebts::SetPromoEnd(const QDate &month)
{
    // An invalid month, or one not after December 1999, shows None; 20 March 2028 shows as 1 March
    // 2028. UpdatePromoFields is called directly because setDate emits nothing when the date is
    // unchanged.
    dtPromoEnd->setDate(month.isValid() && month > kNoPromoMonth ? QDate(month.year(), month.month(), 1) : kNoPromoMonth);
    UpdatePromoFields();
}

void TfDebts::UpdatePromoFields()
{
    // The promotional rate and deferred box need a month, and the held amount needs a deferred
    // promotion as well. btnAddUpdateClick skips disabled boxes, so these rules also decide what
    // is checked and stored.
    const bool on = PromoEnd().isValid();
    edPromoAPR->setEnabled(on);
    ckPromoDeferred->setEnabled(on);
    const bool held = on && ckPromoDeferred->isChecked();
    edDeferredHeld->setEnabled(held);
    lblDeferredHeld->setEnabled(held);
    edDeferredHeld->setVisible(held);
    lblDeferredHeld->setVisible(held);
}

bool TfDebts::PromoEndKeyPress(const QKeyEvent *key)
{
    // The keypad flag is ignored, so the keypad's Delete and arrows count like the main keys.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
        SetPromoEnd(QDate());
        return true;
    }
    // Once a month is set, or with Ctrl, Alt or Meta held, the box handles the key itself. Shift
    // is allowed so that capital letters count as typed.
    if (PromoEnd().isValid() || (mods & ~Qt::ShiftModifier) != Qt::NoModifier)
        return false;
    const bool step = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp
                      || key->key() == Qt::Key_PageDown;
    const bool typed = !key->text().isEmpty() && key->text().at(0).isLetterOrNumber();
    if (!step && !typed)
        return false;
    // From "None" a month is chosen near the plan, not from December 1999.
    QDate start = m_model->StartMonth();
    // Without a start month, the current month is used.
    if (!start.isValid())
        start = QDate::currentDate();
    SetPromoEnd(start);
    // A step shows that month; a typed letter or digit goes on to it.
    return step;
}

// Each GridXxx reader gives 0 or empty text for a row that does not exist; a row id of 0 is the
// same value as adding.
int TfDebts::GridRowID(int Row) const
{
    const DebtRow *d = m_model->Row(Row);
    return d ? d->rowId : 0;
}

double TfDebts::GridPriority(int Row) const
{
    const DebtRow *d = m_model->Row(Row);
    return d ? d->priority : 0;
}

QString TfDebts::GridDebtType(int Row) const
{
    const DebtRow *d = m_model->Row(Row);
    return d ? d->entry.type : QString();
}

QString TfDebts::GridCreditorName(int Row) const
{
    const DebtRow *d = m_model->Row(Row);
    return d ? d->entry.creditor : QString();
}

double TfDebts::GridAPR(int Row) const
{
    const DebtRow *d = m_model->Row(Row);
    return d ? d->entry.apr : 0;
}

double TfDebts::GridBalance(int Row) const
{
    const DebtRow *d = m_model->Row(Row);
    return d ? d->entry.balance : 0;
}

double TfDebts::GridPayment(int Row) const
{
    const DebtRow *d = m_model->Row(Row);
    return d ? d->entry.payment : 0;
}

QString TfDebts::ColumnName(int Column)
{
    // Out of range gives empty text, which SetModifiedToTrue then logs as an empty name.
    return Column >= 0 && Column < ColumnCount ? QString::fromLatin1(TDebtsModel::Columns()[Column].Name) : QString();
}

QString TfDebts::GlyphSpokenName(int Column)
{
    if (Column < 0 || Column >= ColumnCount)
        return QString();
    const TGridColumn &c = TDebtsModel::Columns()[Column];
    // Only glyph columns that have spoken text name themselves; the rest give empty text.
    return c.IsGlyph() && c.Spoken ? QString::fromLatin1(c.Spoken) : QString();
}

int TfDebts::ColumnGetImageIndex(int Column)
{
    // -1 means the column shows no glyph.
    return Column >= 0 && Column < ColumnCount ? TDebtsModel::Columns()[Column].Glyph : -1;
}

// ---- entry bar ----

void TfDebts::ShowAddUpdateMode(int AMode)
{
    // Mode 2 is for updating the debt being edited; any other mode is for adding. The glyph also
    // depends on the theme.
    if (AMode == 2) {
        btnAddUpdate->setIcon(glyph(Theme::IsDark() ? 31 : 10));
        btnAddUpdate->setToolTip(QStringLiteral("Update"));
        btnAddUpdate->setAccessibleName(QStringLiteral("Update debt"));
        // Said outright, not left to the tooltip: a tooltip's change is never
        // announced, so a screen reader would keep the other mode's words.
        btnAddUpdate->setAccessibleDescription(QStringLiteral("Saves the changes to the debt being edited"));
    } else {
        btnAddUpdate->setIcon(glyph(9));
        btnAddUpdate->setToolTip(QStringLiteral("Add"));
        btnAddUpdate->setAccessibleName(QStringLiteral("Add debt"));
        btnAddUpdate->setAccessibleDescription(QStringLiteral("Adds the debt typed above"));
    }
}

void TfDebts::ResetEntryFields(int AMode)
{
    // Clearing FRowID returns the bar to adding, so the next save cannot overwrite the last edited
    // row.
    FRowID = 0;
    FDeferredHeld = 0;
    if (edDeferredHeld)
        edDeferredHeld->setValue(0);
    // Removes any extra type that SetDebtType added for an edited debt, leaving the two standard
    // items.
    while (edDebtType->count() > 2)
        edDebtType->removeItem(edDebtType->count() - 1);
    SetDebtType(kCreditCard);
    SetCreditorName(QString());
    edAPR->setValue(0);
    edBalance->setValue(0);
    edPayment->setValue(0);
    SetPromoEnd(QDate());
    edPromoAPR->setValue(0);
    ckPromoDeferred->setChecked(false);
    ShowAddUpdateMode(AMode);
    btnAddUpdate->clearFocus();
}

void TfDebts::LoadEntryFromGrid(int Row)
{
    // FRowID is set first, so a later save goes to this row rather than to a new one.
    FRowID = GridRowID(Row);
    SetDebtType(GridDebtType(Row));
    SetCreditorName(GridCreditorName(Row));
    edAPR->setValue(GridAPR(Row));
    edBalance->setValue(GridBalance(Row));
    edPayment->setValue(GridPayment(Row));
    const DebtRow *d = m_model->Row(Row);
    // The promotion's fields are filled only when the entry has a promotion; otherwise they show
    // None, 0 and unchecked.
    const bool promo = d && d->entry.HasPromotion();
    SetPromoEnd(promo ? d->entry.promoEnd : QDate());
    edPromoAPR->setValue(promo ? d->entry.promoApr : 0);
    ckPromoDeferred->setChecked(promo && d->entry.promoDeferred);
    // The held amount is loaded even while its line is hidden; it is stored only if a deferred
    // promotion enables its box.
    FDeferredHeld = d ? d->entry.deferredHeld : 0;
    edDeferredHeld->setValue(FDeferredHeld);
}

// The checks run in order, and the first failure shows its message, focuses the box and stores
// nothing. The steps are: each enabled box against its rule, then the month text, then the
// session's own checks in SaveDebt.
void TfDebts::btnAddUpdateClick()
{
    // A typed amount outside its box's range or form is refused as typed, so
    // it can be corrected; nothing is rounded or cut.
    const std::pair<TNumberBox *, const AmountRule *> boxes[] = {
        {edAPR, &WorkingPlan::AprRule}, {edBalance, &WorkingPlan::BalanceRule}, {edPayment, &WorkingPlan::PaymentRule},
        {edPromoAPR, &WorkingPlan::PromoAprRule}, {edDeferredHeld, &WorkingPlan::BalanceRule}};
    // The array's order sets which error shows first: APR, balance, payment, promotional rate,
    // held interest.
    for (const auto &[box, rule] : boxes) {
        // Without a month the promotion's rate is not stored, so not read.
        if (!box->isEnabled())
            continue;
        QString why;
        // A promotion's rate left blank is no rate at all, not 0 %.
        if (box == edPromoAPR && box->text().trimmed().isEmpty()) {
            KxMsgDialog(QStringLiteral("Sorry, %1 must be %2.\r\nPlease correct it and try again.")
                            .arg(QString::fromLatin1(rule->what), WorkingPlan::RangeText(*rule)),
                        mkError);
            box->setFocus();
            return;
        }
        // The payment may not go below the session's least allowed payment; every other amount has
        // a floor of 0.
        const double floor = rule == &WorkingPlan::PaymentRule ? m_session.MinPmtAllowed() : 0;
        // A box reporting untouched() skips the text check.
        if (!box->untouched() && !WorkingPlan::CheckAmount(box->text(), *rule, &why, floor)) {
            KxMsgDialog(why, mkError);
            box->setFocus();
            box->selectAll();
            return;
        }
    }
    // A month typed that the box could not read would store the one it shows.
    if (const QString unread = dtPromoEnd->UnreadText(); !unread.isEmpty()) {
        KxMsgDialog(QStringLiteral("Nothing was stored: the promotion month typed, \"%1\", is not a month.\r\n"
                                   "Type it as 06/2027 or June 2027, choose it with the arrow keys, or press Delete "
                                   "for no promotion.")
                        .arg(unread.trimmed()),
                    mkError);
        dtPromoEnd->setFocus();
        return;
    }
    DebtEntry entry{DebtType(), CreditorName(), APR(), Balance(), Payment()};
    entry.promoEnd = PromoEnd();
    entry.promoApr = PromoAPR();
    entry.promoDeferred = PromoDeferred();
    // The held amount is stored only for a deferred promotion, that is while its box is enabled;
    // otherwise 0 is stored.
    entry.deferredHeld = edDeferredHeld->isEnabled() ? edDeferredHeld->value() : 0;
    // FRowID picks the row: it is 0 after ResetEntryFields and the row's id after
    // LoadEntryFromGrid.
    const EditResult r = m_session.SaveDebt(FRowID, entry);
    if (!r.accepted) {
        KxMsgDialog(r.message, mkError);
        // Focus goes to the field the session names. A deferred-held error also lands on the
        // promotional rate box, since the held box may be hidden.
        switch (r.field) {
        case EditResult::Field::Creditor:
            edCreditorName->setFocus();
            break;
        case EditResult::Field::Apr:
            edAPR->setFocus();
            break;
        case EditResult::Field::Balance:
            edBalance->setFocus();
            break;
        case EditResult::Field::PromoApr:
        case EditResult::Field::DeferredHeld:
            edPromoAPR->setFocus();
            edPromoAPR->selectAll();
            break;
        default:
            // A least payment above 0 is filled in for the person before focus returns to the
            // payment box.
            if (r.leastPayment > 0)
                edPayment->setValue(r.leastPayment);
            edPayment->setFocus();
            break;
        }
        return;
    }
    if (!r.warning.isEmpty())
        KxMsgDialog(r.warning, mkWarning);
    // After a save the bar is back in adding mode with focus on the type, ready for the next debt.
    ResetEntryFields(1);
    edDebtType->setFocus();
    // Storing a debt as it was changes nothing to save.
    if (r.modified)
        SetModifiedToTrue(btnAddUpdate->objectName());
}

void TfDebts::btnCancelClick()
{
    ResetEntryFields(1);
    btnCancel->clearFocus();
}

bool TfDebts::GridKeyPress(const QKeyEvent *key)
{
    const int Row = sgDebts->currentIndex().row();
    if (Row < 0 || Row >= m_model->rowCount())
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // Escape in the grid cancels only while a debt is being edited; otherwise the view gets it.
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && FRowID != 0) {
        btnCancel->click();
        return true;
    }
    // The same handlers as the glyph columns, so the rules and messages match.
    int column = -1;
    const int current = sgDebts->currentIndex().column();
    const bool onGlyph = current == colDelete || current == colMoveUp || current == colMoveDown || current == colEdit;
    // Space on a glyph cell does what the cell is named.
    if (key->key() == Qt::Key_Space && mods == Qt::NoModifier && onGlyph)
        column = current;
    else if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier)
        column = colDelete;
    else if (key->key() == Qt::Key_Up && mods == Qt::ControlModifier)
        column = colMoveUp;
    else if (key->key() == Qt::Key_Down && mods == Qt::ControlModifier)
        column = colMoveDown;
    else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F2)
             && mods == Qt::NoModifier)
        column = colEdit;
    if (column < 0)
        return false;
    // A held Delete or Enter is swallowed so that one press gives one dialog or load. Held
    // Ctrl+arrows keep moving the debt.
    if (key->isAutoRepeat() && (column == colDelete || column == colEdit))
        return true;
    RunOnCurrentRow(column);
    return true;
}

void TfDebts::RunOnCurrentRow(int Column)
{
    const int Row = sgDebts->currentIndex().row();
    if (Row < 0 || Row >= m_model->rowCount())
        return;
    Guarded([&] { GridCellClick(Column, Row); });
    // After Edit, focus moves to the entry bar so typing begins in the loaded fields.
    if (Column == colEdit)
        edDebtType->setFocus(Qt::TabFocusReason);
}

void TfDebts::UpdateGridActions()
{
    const int Row = sgDebts->currentIndex().row();
    const bool has = Row >= 0 && Row < m_model->rowCount();
    for (QAction *a : m_gridActions) {
        const int column = a->data().toInt();
        // With 3 rows and row 2 current, Move Down is disabled and the rest are enabled; every
        // action is disabled without a current row.
        a->setEnabled(has && (column != colMoveUp || Row > 0)
                      && (column != colMoveDown || Row < m_model->rowCount() - 1));
    }
}

bool TfDebts::eventFilter(QObject *watched, QEvent *event)
{
    // A viewport resize re-fits the columns but is still passed on, so the view lays itself out as
    // usual.
    if (watched == sgDebts->viewport()) {
        if (event->type() == QEvent::Resize)
            FitColumnsToView();
        return QObject::eventFilter(watched, event);
    }
    if (watched == sgDebts) {
        // Keys GridKeyPress handles are consumed; the rest reach the view's own navigation.
        if (event->type() == QEvent::KeyPress && GridKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }
    // What remains are the entry fields and the month box, which were filtered in the constructor.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The month box sees its own keys first; Return and Escape still work there if it lets
        // them pass.
        if (watched == dtPromoEnd && PromoEndKeyPress(key))
            return true;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Holding the key down must not add the same debt again and again.
            if (!key->isAutoRepeat()) {
                // Commits any text still being typed in a spin box, including the month box,
                // before the click reads the values.
                if (auto *box = qobject_cast<QAbstractSpinBox *>(watched))
                    box->interpretText();
                btnAddUpdate->click();
            }
            // An auto-repeated Return is still consumed, so the field never acts on it.
            return true;
        }
        // Escape needs no modifiers at all, unlike Return, which also accepts the keypad's.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            btnCancel->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- grid ----

// The widths "config.ini" keeps suit a wide window; in a narrower one the
// columns that can give way do, down to their least width, so the last
// column's header is not cut off.
void TfDebts::FitColumnsToView()
{
    // Nothing is changed once the person has sized columns by hand, or when there are no width
    // rules.
    if (m_columnsByHand || !m_columnRules)
        return;
    const QHeaderView *header = sgDebts->horizontalHeader();
    // For example, with columns totalling 900 in a 760-wide viewport, 140 must be given up.
    int over = header->length() - sgDebts->viewport()->width();
    // The columns give way in this order, creditor name first, until nothing is over.
    for (const int column : {colCreditorName, colDebtType, colBalance, colPayment, colPromotion}) {
        if (over <= 0)
            return;
        for (const TColumnWidthRule &r : m_columnRules->Rules()) {
            if (r.Column != column)
                continue;
            // Never below a text the column shows.
            int least = r.MinWidth;
            for (int row = 0, n = m_model->rowCount(); row < n; ++row)
                least = qMax(least, CellTextWidth(sgDebts, m_model->index(row, column).data().toString()));
            const int width = sgDebts->columnWidth(column);
            // The cut is the lesser of the room above the least width and what is still over. With
            // creditor name at 200, a least width of 120 and 140 over, it cuts 80 and leaves 60
            // for the debt type.
            const int cut = qMin(width - least, over);
            if (cut > 0) {
                sgDebts->setColumnWidth(column, width - cut);
                over -= cut;
            }
        }
    }
}

void TfDebts::GridCellClick(int Column, int Row)
{
    const int rowCount = m_model->rowCount();
    if (Row < 0 || Row >= rowCount)
        return;
    const int rowid = GridRowID(Row);
    const double priority = GridPriority(Row);
    // Clicks on text columns do nothing; only the command columns act.
    switch (Column) {
    case colDelete:
        AskDeleteDebt(rowid, Column);
        break;
    case colEdit:
        // Mode 2 is set first, and the reset also drops any extra type from an earlier edit,
        // before the row is loaded.
        ResetEntryFields(2);
        LoadEntryFromGrid(Row);
        break;
    case colMoveUp:
        if (Row > 0)
            MoveDebtUp(rowid, Row, priority);
        break;
    case colMoveDown:
        if (Row < rowCount - 1)
            MoveDebtDown(rowid, Row, priority);
        break;
    default:
        break;
    }
}

void TfDebts::GridHeaderClick(int Column)
{
    const int rowCount = m_model->rowCount();
    if (rowCount == 0)
        return;
    // A header click moves the selected row, not the current cell, and only from the Move Up or
    // Move Down header.
    const QModelIndexList selected = sgDebts->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int Row = selected.first().row();
    if (Column == colMoveUp && Row > 0)
        MoveDebtUp(GridRowID(Row), Row, GridPriority(Row));
    else if (Column == colMoveDown && Row < rowCount - 1)
        MoveDebtDown(GridRowID(Row), Row, GridPriority(Row));
}

void TfDebts::AskDeleteDebt(int rowid, int Column)
{
    // The entry bar is reset first, so an edit in progress is dropped even if the delete is then
    // cancelled.
    ResetEntryFields(1);
    QString name;
    // The name is found by its row id among the plan's debts; it stays empty if no debt matches.
    for (const DebtRow &d : m_session.Plan().Debts(QStringLiteral("Priority")))
        if (d.rowId == rowid)
            name = d.entry.creditor;
    if (m_session.IsStartedDebt(rowid)) {
        // Gone from the list either way; the followed plan must know why.
        const int answer = KxMsgDialogYNC(QStringLiteral("\"%1\" is in the plan you are following. Was it paid off?\r\n\r\n"
                                                         "Yes: it stays in the plan at 0 and counts as paid off.\r\n"
                                                         "No: it is removed from the plan; the plan you started with "
                                                         "stops counting it.\r\nCancel: nothing changes.")
                                              .arg(name),
                                          mkConfirmation);
        // Yes keeps the debt as paid off, No deletes it, and Cancel returns without changing or
        // logging anything.
        if (answer == mrYes)
            m_session.MarkPaidOff(rowid);
        else if (answer == mrNo)
            m_session.DeleteDebt(rowid);
        else
            return;
        SetModifiedToTrue(ColumnName(Column));
        return;
    }
    // Any answer but Yes leaves the debt in place.
    if (KxMsgDialogYNSafe(QStringLiteral("Are you sure you want to permanently delete the debt \"%1\"?\r\n"
                                         "( Warning, this action cannot be undone. )")
                              .arg(name),
                          mkWarning)
        != mrYes)
        return;
    m_session.DeleteDebt(rowid);
    SetModifiedToTrue(ColumnName(Column));
}

void TfDebts::InitializeDebtGridHeaderPopup()
{
    FGridHeaderPopupMenu->InitializeDebtGridHeaderPopup();
}

void TfDebts::RehookDebtGridHeaderPopup()
{
    FGridHeaderPopupMenu->RehookDebtGridHeaderPopup();
}

void TfDebts::RefreshDebtGridWithData()
{
    // The order matters: the bar is cleared, then the rows are loaded, and then the header menu is
    // rehooked onto the new grid.
    ResetEntryFields(1);
    LoadDebtGrid();
    RehookDebtGridHeaderPopup();
}

void TfDebts::LoadDebtGrid()
{
    // The start month is set before the rows, so the new rows' promotion texts are judged by it
    // from the first paint.
    m_model->SetStartMonth(m_session.Plan().StartMonth());
    m_model->SetRows(m_session.Plan().Debts(m_session.SortClause()));
    // An empty list shows zero totals without asking the session for them.
    if (m_model->rowCount() == 0) {
        UpdateSummaryInformation(false);
        return;
    }
    sgDebts->clearSelection();
    UpdateSummaryInformation(true);
}

void TfDebts::UpdateSummaryInformation(bool GetData)
{
    // These stay 0 when GetData is false, which is how the empty list shows zeros.
    double balance = 0, payment = 0;
    int cards = 0, loans = 0;
    if (GetData) {
        const DebtTotals t = m_session.Plan().Totals();
        balance = t.balance;
        payment = t.payment;
        cards = t.cards;
        loans = t.loans;
    }
    lblBalanceValue->setText(wholeText(balance));
    lblPaymentValue->setText(wholeText(payment));
    lblCardsValue->setText(QString::number(cards));
    lblLoansValue->setText(QString::number(loans));
}

// ---- ordering ----

void TfDebts::SetDebtPriority(int rowid, double Priority)
{
    m_session.SetDebtPriority(rowid, Priority);
}

void TfDebts::MoveDebtUp(int rowid, int Row, double Priority)
{
    if (Row <= 0)
        return;
    // Direction -1 moves toward the top, and the row above becomes the current one afterward.
    MoveDebt(rowid, Priority, -1, Row - 1, colMoveUp);
}

void TfDebts::MoveDebtDown(int rowid, int Row, double Priority)
{
    if (Row >= m_model->rowCount() - 1)
        return;
    MoveDebt(rowid, Priority, +1, Row + 1, colMoveDown);
}

void TfDebts::MoveDebt(int rowid, double Priority, int direction, int targetRow, int Column)
{
    // The refreshes below empty the grid, which forgets the current column.
    int keepColumn = sgDebts->currentIndex().column();
    // With no current column, or a hidden one, the command's own column is used, such as the Move
    // Up column.
    if (keepColumn < 0 || sgDebts->isColumnHidden(keepColumn))
        keepColumn = Column;
    ResetEntryFields(1);
    // The session stores the custom order and renumbers once; the list and
    // the strategy box follow its signal.
    m_session.MoveDebt(rowid, Priority, direction);
    // The target row is checked against the reloaded row count before it is made current.
    if (targetRow >= 0 && targetRow < m_model->rowCount())
        sgDebts->setCurrentIndex(m_model->index(targetRow, keepColumn));
    SetModifiedToTrue(ColumnName(Column));
}

// ---- misc ----

void TfDebts::SetModifiedToTrue(const QString &senderName)
{
    // The session marks the plan modified when it stores a change.
    AddLogLine(QStringLiteral("Inside SetModifiedToTrue --> ") + senderName + QStringLiteral(" updated the database"));
}

void TfDebts::MakeThemeAdjustments()
{
    // The cancel glyph is chosen to suit the current theme.
    btnCancel->setIcon(glyph(Theme::IsDark() ? 29 : 11));
    // The application's style sheet wins over palettes, so the colour goes in
    // a style sheet of each caption.
    const QString sheet = QStringLiteral("color: %1;")
                              .arg(QColor::fromRgba(Theme::LabelColor()).name(QColor::HexRgb));
    for (QLabel *l : {Label1, Label2, Label3, Label4, Label5, lblPromoEnd, lblPromoAPR})
        l->setStyleSheet(sheet);
    // While a debt is being edited, the update glyph is re-chosen for the new theme.
    if (FRowID != 0)
        ShowAddUpdateMode(2);
    RehookDebtGridHeaderPopup();
}
