#include "ui/editing/TfPlan.h"

#include "ui/widgets/MsgDialogs.h"
#include "ui/widgets/SlotGuard.h"
#include "settings/TAppinfo.h"
#include "ui/widgets/TMainHost.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/UrlOpener.h"
#include "store/TdmSQLite.h"
#include "store/TPlanSession.h"
#include "store/WorkingPlan.h"

#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

QLabel *Caption(const QString &text, const char *name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setContentsMargins(0, 4, 0, 0);
    return l;
}

} // namespace

TfPlan::TfPlan(TPlanSession &session, TMainHost *host, QWidget *parent)
    : TPanel(session, host, "lytPlan", "fPlan", parent)
{
    lytPlan = this;
    auto *l = new QVBoxLayout(lytPlan);
    l->setContentsMargins(4, 0, 4, 4);
    l->setSpacing(1);

    lblPlanName = Caption(QStringLiteral("Plan Name"), "lblPlanName", lytPlan);
    edPlanName = new QLineEdit(QStringLiteral("New"), lytPlan);
    edPlanName->setObjectName(QStringLiteral("edPlanName"));

    lblStartMonth = Caption(QStringLiteral("Start Month"), "lblStartMonth", lytPlan);
    dtStartMonth = new TMonthEdit(lytPlan);
    dtStartMonth->setObjectName(QStringLiteral("dtStartMonth"));
    dtStartMonth->setDisplayFormat(QStringLiteral("MMMM yyyy"));
    dtStartMonth->setCalendarPopup(true);

    lblStrategy = Caption(QStringLiteral("Payoff Strategy"), "lblStrategy", lytPlan);
    cbPayoffStrategy = new QComboBox(lytPlan);
    cbPayoffStrategy->setObjectName(QStringLiteral("cbPayoffStrategy"));
    cbPayoffStrategy->addItems({QStringLiteral("Avalanche"), QStringLiteral("Snowball"), QStringLiteral("Custom")});
    cbPayoffStrategy->setCurrentIndex(0);

    lblPledgeMoney = Caption(QStringLiteral("Pledge Money"), "lblPledgeMoney", lytPlan);
    edPledgeMoney = new QLineEdit(QStringLiteral("0"), lytPlan);
    edPledgeMoney->setObjectName(QStringLiteral("edPledgeMoney"));

    grpPledgeMoney = new QWidget(lytPlan);
    grpPledgeMoney->setObjectName(QStringLiteral("grpPledgeMoney"));
    auto *g = new QHBoxLayout(grpPledgeMoney);
    g->setContentsMargins(0, 4, 0, 0);
    rbImmediate = new QRadioButton(QStringLiteral("Immediate"), grpPledgeMoney);
    rbImmediate->setObjectName(QStringLiteral("rbImmediate"));
    rbImmediate->setChecked(true);
    rbDeferred = new QRadioButton(QStringLiteral("Deferred"), grpPledgeMoney);
    rbDeferred->setObjectName(QStringLiteral("rbDeferred"));
    g->addWidget(rbImmediate);
    g->addWidget(rbDeferred);
    g->addStretch();

    for (QWidget *w : {static_cast<QWidget *>(lblPlanName), static_cast<QWidget *>(edPlanName),
                       static_cast<QWidget *>(lblStartMonth), static_cast<QWidget *>(dtStartMonth),
                       static_cast<QWidget *>(lblStrategy), static_cast<QWidget *>(cbPayoffStrategy),
                       static_cast<QWidget *>(lblPledgeMoney), static_cast<QWidget *>(edPledgeMoney), grpPledgeMoney})
        l->addWidget(w);
    l->addStretch();
    const std::pair<QLabel *, QWidget *> fields[] = {
        {lblPlanName, edPlanName}, {lblStartMonth, dtStartMonth}, {lblStrategy, cbPayoffStrategy},
        {lblPledgeMoney, edPledgeMoney}};
    for (const auto &[label, field] : fields)
        label->setBuddy(field);
    edPlanName->setAccessibleName(QStringLiteral("Plan name"));
    dtStartMonth->setAccessibleName(QStringLiteral("Start month"));
    cbPayoffStrategy->setAccessibleName(QStringLiteral("Payoff strategy"));
    cbPayoffStrategy->setToolTip(QStringLiteral(
        "Which debt gets the extra money first.\n"
        "Avalanche: the highest APR first.\n"
        "Snowball: the debt whose payment is the largest part of its balance (payment \u00F7 balance) first;\n"
        "often, but not always, the smallest balance.\n"
        "Custom: the order you give the debts in the table."));
    edPledgeMoney->setAccessibleName(QStringLiteral("Pledge money"));
    grpPledgeMoney->setAccessibleName(QStringLiteral("When pledge money starts"));

    // Typing alone marks nothing: the plan is modified once a value is
    // stored, and a text not stored yet is found by HasUnstoredEntries.

    // The calendar popup is made when first opened (making it costs more than
    // the rest of the panel); it is a child window of the box, watched from
    // then on to see it close.
    dtStartMonth->installEventFilter(this);
    rbImmediate->installEventFilter(this);
    rbDeferred->installEventFilter(this);

    SQLDataToControls();
    EnableOnChangeEvents();
    // Moving a debt by hand makes the order custom in the session; the box shows it.
    connect(&m_session, &TPlanSession::planChanged, this, [this](TPlanSession::Changes what) {
        if (!(what & TPlanSession::Strategy))
            return;
        const std::optional<PlanRowData> row = m_session.Plan().Plan();
        if (!row || row->strategy == m_strategyStored)
            return;
        const QSignalBlocker quiet(cbPayoffStrategy);
        SetStrategy(row->strategy);
        m_strategyStored = row->strategy;
    });
    for (QObject *c : std::initializer_list<QObject *>{edPlanName, dtStartMonth, cbPayoffStrategy, edPledgeMoney, rbImmediate, rbDeferred})
        HandleHelpKey(c);
    MakeThemeAdjustments();
}

TfPlan::~TfPlan()
{
    DisableOnChangeEvents();
}

QDate TfPlan::StartMonth() const { return dtStartMonth->date(); }
QString TfPlan::StartMonthText() const { return TdmSQLite::SQLDateText(StartMonth()); }
QString TfPlan::Strategy() const { return cbPayoffStrategy->currentText(); }
QString TfPlan::PledgeMoney() const { return edPledgeMoney->text(); }

QString TfPlan::PlanType() const
{
    if (rbImmediate->isChecked())
        return rbImmediate->text();
    if (rbDeferred->isChecked())
        return rbDeferred->text();
    return QString();
}

void TfPlan::SetStartMonth(const QDate &d)
{
    if (d.isValid())
        dtStartMonth->setDate(d);
}

void TfPlan::SetStrategy(const QString &s)
{
    cbPayoffStrategy->setCurrentIndex(cbPayoffStrategy->findText(s, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TfPlan::SetPlanType(const QString &s)
{
    for (QRadioButton *rb : {rbImmediate, rbDeferred})
        if (rb->text() == s)
            rb->setChecked(true);
}

QString TfPlan::GetPlanName() const { return edPlanName->text(); }

void TfPlan::SetPlanName(const QString &Value)
{
    const bool differs = Value != edPlanName->text() || Value != m_nameShown;
    edPlanName->setText(Value);
    if (differs && OnChangeEventsEnabled())
        PlanNameChange();
}

void TfPlan::ChooseStrategy(const QString &strategy)
{
    // The index signal runs PayoffStrategyChange when the selection changes;
    // the caller has asked before leaving a custom order.
    const QScopedValueRollback<bool> asked(m_askLeavingCustom, false);
    SetStrategy(strategy);
}

void TfPlan::SetPledgeMoney(const QString &Value)
{
    const bool differs = Value != edPledgeMoney->text() || Value != m_pledgeStored;
    edPledgeMoney->setText(Value);
    if (differs && OnChangeEventsEnabled())
        PledgeMoneyChange();
}

void TfPlan::SetStrategyToCustom()
{
    // The index signal runs PayoffStrategyChange when the selection changes.
    SetStrategy(QStringLiteral("Custom"));
}

void TfPlan::SQLDataToControls()
{
    const std::optional<PlanRowData> row = m_session.Plan().Plan();
    if (!row)
        return;
    FRowID = row->rowId;
    SetPlanName(row->name);
    SetStartMonth(QDate::fromString(row->startDate, Qt::ISODate));
    SetStrategy(row->strategy);
    edPledgeMoney->setText(row->pledgeMoney);
    SetPlanType(row->planType);
    m_nameShown = GetPlanName();
    m_nameStored = row->name;
    m_pledgeStored = PledgeMoney();
    m_startStored = StartMonth();
    m_strategyStored = row->strategy;
}

void TfPlan::ShowStoredPlan()
{
    DisableOnChangeEvents();
    SQLDataToControls();
    EnableOnChangeEvents();
}

void TfPlan::SQLControlsToDatabase()
{
    // Text typed but never confirmed may be blank or out of range; the row
    // then keeps the amount it holds rather than getting text or infinity.
    PlanValues values;
    values.rowId = FRowID;
    values.name = GetPlanName();
    values.startMonth = StartMonth();
    values.strategy = Strategy();
    if (!PledgeMoney().trimmed().isEmpty())
        values.pledgeMoney = WorkingPlan::CheckAmount(PledgeMoney(), WorkingPlan::PledgeRule, nullptr);
    values.planType = PlanType();
    if (!m_session.WritePlanFields(values))
        edPledgeMoney->setText(m_pledgeStored);
    m_nameShown = GetPlanName();
    if (const std::optional<PlanRowData> stored = m_session.Plan().Plan())
        m_nameStored = stored->name;
    m_pledgeStored = PledgeMoney();
    m_startStored = StartMonth();
    m_strategyStored = Strategy();
}

std::optional<TfPlan::Refusal> TfPlan::RefusedEntry() const
{
    if (GetPlanName() != m_nameShown) {
        if (const QString why = WorkingPlan::PlanNameRefusal(GetPlanName()); !why.isEmpty())
            return Refusal{QStringLiteral("Plan Name"), why, EditResult::Field::PlanName};
    }
    // Blank is stored as 0; anything else must be an amount.
    QString why;
    if (PledgeMoney() != m_pledgeStored && !PledgeMoney().isEmpty()
        && !WorkingPlan::CheckAmount(PledgeMoney(), WorkingPlan::PledgeRule, &why))
        return Refusal{QStringLiteral("Pledge Money"), why, EditResult::Field::PledgeMoney};
    return std::nullopt;
}

bool TfPlan::HasUnstoredEntries() const
{
    return GetPlanName() != m_nameShown || PledgeMoney() != m_pledgeStored || StartMonth() != m_startStored;
}

void TfPlan::FocusEntry(EditResult::Field field)
{
    QLineEdit *box = field == EditResult::Field::PledgeMoney ? edPledgeMoney : edPlanName;
    box->setFocus();
    box->selectAll();
}

void TfPlan::ParkFocus()
{
    edPlanName->setFocus();
    edPlanName->clearFocus();
}

void TfPlan::EnableOnChangeEvents()
{
    if (OnChangeEventsEnabled())
        return;
    // Leaving an edit counts only when its text differs from what was
    // loaded or stored, so tabbing through the panel changes nothing.
    m_handlers << connect(edPlanName, &QLineEdit::editingFinished, this, [this] {
        if (GetPlanName() != m_nameShown)
            Guarded([this] { PlanNameChange(); });
    });
    m_handlers << connect(edPledgeMoney, &QLineEdit::editingFinished, this, [this] {
        if (PledgeMoney() != m_pledgeStored)
            Guarded([this] { PledgeMoneyChange(); });
    });
    // A month typed by keyboard is stored like one picked from the calendar,
    // so the figures never use a month the box no longer shows.
    m_handlers << connect(dtStartMonth, &QDateEdit::editingFinished, this, [this] {
        if (!m_calendarPopup || !m_calendarPopup->isVisible())
            Guarded([this] { StartMonthClosePicker(); });
    });
    m_handlers << connect(cbPayoffStrategy, &QComboBox::currentIndexChanged, this, GuardedSlot(this, &TfPlan::PayoffStrategyChange));
    m_handlers << connect(rbImmediate, &QRadioButton::toggled, this, GuardedSlot(this, &TfPlan::PlanTypeChange));
}

void TfPlan::DisableOnChangeEvents()
{
    for (const auto &c : std::as_const(m_handlers))
        disconnect(c);
    m_handlers.clear();
}

bool TfPlan::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == rbImmediate || watched == rbDeferred) && event->type() == QEvent::KeyPress) {
        // Every arrow moves to the other choice and takes it, as in any radio
        // group; Qt's own only looks for a button in the arrow's direction,
        // and the two lie side by side.
        const auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        if ((k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A held key would flip between the two.
            if (key->isAutoRepeat())
                return true;
            QRadioButton *other = watched == rbImmediate ? rbDeferred : rbImmediate;
            other->setFocus(Qt::OtherFocusReason);
            other->click();
            return true;
        }
    }
    if (watched == dtStartMonth && event->type() == QEvent::ChildAdded && !m_calendarPopup) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType() && static_cast<QWidget *>(child)->isWindow()) {
            m_calendarPopup = static_cast<QWidget *>(child);
            m_calendarPopup->installEventFilter(this);
        }
    }
    if (watched == m_calendarPopup && event->type() == QEvent::Hide && OnChangeEventsEnabled()) {
        // The popup puts back the old date in its own hide handling when it
        // was dismissed; look at the date once that has happened.
        QTimer::singleShot(0, this, [this] {
            if (!OnChangeEventsEnabled())
                return;
            dtStartMonth->clearFocus();
            Guarded([this] { StartMonthClosePicker(); });
        });
    }
    return QObject::eventFilter(watched, event);
}

void TfPlan::SetModifiedToTrue(const QString &senderName)
{
    // The session marks the plan modified when it stores a change.
    AddLogLine(QStringLiteral("Inside SetModifiedToTrue --> %1 updated the database").arg(senderName));
}

void TfPlan::PlanNameChange()
{
    const EditResult r = m_session.RenamePlan(FRowID, GetPlanName());
    if (!r.message.isEmpty())
        KxMsgDialog(r.message, mkError);
    if (!r.accepted) {
        // Nothing stored: the name stays as typed, to be shortened.
        edPlanName->setFocus();
        edPlanName->selectAll();
        return;
    }
    if (r.replacement)
        edPlanName->setText(*r.replacement);
    m_nameShown = GetPlanName();
    m_nameStored = WorkingPlan::OneLineName(GetPlanName());
    if (r.modified)
        SetModifiedToTrue(edPlanName->objectName());
    if (r.field == EditResult::Field::PlanName) {
        edPlanName->setFocus();
        edPlanName->selectAll();
    }
}

void TfPlan::StartMonthClosePicker()
{
    // Typed text the box could not read is said once, not dropped unseen;
    // the month it still shows stays stored.
    if (const QString unread = dtStartMonth->UnreadText(); !unread.isEmpty() && unread != m_unreadTold) {
        m_unreadTold = unread;
        KxMsgDialog(QStringLiteral("The start month typed, \"%1\", is not a month, so the plan still starts in %2.\r\n"
                                   "Type the month as 06/2027 or June 2027, or choose it with the arrow keys.")
                        .arg(unread.trimmed(), MonthText(StartMonth())),
                    mkError);
        dtStartMonth->setFocus();
        return;
    }
    const QDate d = StartMonth();
    if (d == m_startStored)
        return;
    m_session.SetStartMonth(FRowID, d);
    m_startStored = d;
    SetModifiedToTrue(dtStartMonth->objectName());
}

void TfPlan::PayoffStrategyChange()
{
    AddLogLine(QString());
    AddLogLine(QStringLiteral("Begin PayoffStrategyChange( Sender: TObject )"));
    const QString s = Strategy();
    const WorkingPlan &plan = m_session.Plan();
    // A custom order exists nowhere else; a strategy rewrites it.
    if (m_askLeavingCustom && m_strategyStored == QLatin1String("Custom") && s != m_strategyStored) {
        const DebtTotals debts = plan.Totals();
        if (debts.cards + debts.loans > 1 && !AskToReplaceCustomOrder(s)) {
            const QSignalBlocker keep(cbPayoffStrategy);
            SetStrategy(m_strategyStored);
            AddLogLine(QStringLiteral("End PayoffStrategyChange( Sender: TObject ): the custom order stays"));
            return;
        }
    }
    SetModifiedToTrue(cbPayoffStrategy->objectName());
    m_strategyStored = s;
    // The session puts the debts in the new order; the debts list follows it.
    m_session.SetStrategy(FRowID, s);
    if (s == QLatin1String("Custom") && m_host)
        m_host->SetDebtsTabActive();
    AddLogLine(QStringLiteral("SQL ORDER BY = ") + m_session.SortClause());
    AddLogLine(QStringLiteral("End PayoffStrategyChange( Sender: TObject )"));
    AddLogLine(QString());
}

void TfPlan::PledgeMoneyChange()
{
    // Blank is stored as 0 and said; any other text must be an amount, else
    // it stays as typed, to be corrected.
    const QString typed = PledgeMoney();
    QString why;
    const std::optional<double> amount =
        typed.isEmpty() ? std::optional<double>(0) : WorkingPlan::CheckAmount(typed, WorkingPlan::PledgeRule, &why);
    const EditResult r = amount ? m_session.SetPledgeMoney(FRowID, *amount) : EditResult{};
    if (!amount || !r.accepted) {
        KxMsgDialog(amount ? r.message : why, mkError);
        edPledgeMoney->setFocus();
        edPledgeMoney->selectAll();
        return;
    }
    if (typed.isEmpty())
        KxMsgDialog(WorkingPlan::BlankValueMessage, mkError);
    // The box shows what is stored: "1,500" and "1500.00" become 1500.
    if (const QString shown = QString::number(static_cast<long long>(*amount)); shown != typed)
        edPledgeMoney->setText(shown);
    m_pledgeStored = PledgeMoney();
    if (r.modified)
        SetModifiedToTrue(edPledgeMoney->objectName());
}

void TfPlan::PlanTypeChange()
{
    m_session.SetPlanType(FRowID, PlanType());
    SetModifiedToTrue(rbImmediate->objectName());
}

void TfPlan::MakeThemeAdjustments()
{
    // Per-widget sheets: the application's style sheet would override a palette.
    const QColor c = QColor::fromRgba(Theme::LabelColor());
    const QString sheet = QStringLiteral("QLabel { color: rgba(%1, %2, %3, %4); }")
                              .arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    for (QLabel *l : {lblPlanName, lblStartMonth, lblStrategy, lblPledgeMoney})
        l->setStyleSheet(sheet);
}
