/*
 * Asks, for one month, what each debt owes now, checks every typed amount and hands them to a
 * TCheckIns to store. SetMonth, or a change made in the month box, calls FillRows, which asks the
 * plan for that month's expected debts, builds one grid row per debt (with a second box for
 * deferred interest on deferred debts) and pre-fills the boxes the person has not typed in.
 * OpeningMonth is a static helper that picks the month to open on before the dialog is shown. On
 * OK, btnOkClick checks the month, then every balance, then every deferred-interest box, and calls
 * Record only after all of them pass; any refusal leaves the dialog open.
 */
#include "ui/plans/TfRecordBalances.h"

#include "base/DisplayLocale.h"
#include "base/NumberText.h"
#include "engine/Progress.h"
#include "ui/widgets/MsgDialogs.h"
#include "ui/widgets/TdmImages.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Used for both the expected label and the pre-filled box, so a box nobody touched shows exactly
// the amount beside it.
QString amountText(double value)
{
    return FormatTypedNumber(value, 2, true);
}

// The debts list's balance rule, except that 0 is taken: a paid-off debt.
AmountRule checkInRule()
{
    AmountRule rule = WorkingPlan::BalanceRule;
    rule.what = "the balance";
    rule.zeroRefused = false;
    return rule;
}

// The scroll area as tall as its rows up to a dozen of them; more scroll.
class TRowsScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Grows with the content up to 20 font line heights; past that it stops growing and adds room
    // for the vertical scroll bar. With 16-pixel lines the cap is 320: content 200 tall gives 200
    // plus the frames and no bar, while content 500 tall gives 320 plus the frames and adds the
    // bar's width.
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const QSize content = widget()->sizeHint();
        const int most = fontMetrics().height() * 20;
        const int bar = verticalScrollBar()->sizeHint().width();
        return QSize(content.width() + 2 * frameWidth() + (content.height() > most ? bar : 0),
                     qMin(content.height(), most) + 2 * frameWidth());
    }
    // At least the content's height, up to 6 line heights, and always with room for the scroll
    // bar, since at that height the rows may have to scroll.
    QSize minimumSizeHint() const override
    {
        if (!widget())
            return QScrollArea::minimumSizeHint();
        const QSize content = widget()->minimumSizeHint();
        const int least = fontMetrics().height() * 6;
        return QSize(content.width() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(),
                     qMin(content.height(), least) + 2 * frameWidth());
    }
};

} // namespace

TfRecordBalances::TfRecordBalances(TCheckIns &plan, QWidget *parent)
    : QDialog(parent), m_plan(plan)
{
    setObjectName(QStringLiteral("fRecordBalances"));
    setWindowTitle(QStringLiteral("Record Balances"));

    lblMonth = new QLabel(QStringLiteral("Balances before the payments of &month:"), this);
    lblMonth->setObjectName(QStringLiteral("lblMonth"));
    dtMonth = new TMonthEdit(this);
    dtMonth->setObjectName(QStringLiteral("dtMonth"));
    dtMonth->setLocale(DisplayLocale());
    dtMonth->setDisplayFormat(QStringLiteral("MMMM yyyy"));
    dtMonth->setAccessibleName(QStringLiteral("Month whose payments come next"));
    lblMonth->setBuddy(dtMonth);
    lblNote = new QLabel(QStringLiteral("Type what each debt owes now, before that month's payment. "
                                        "0 means paid off."),
                         this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);

    // Made without a parent; setWidget below gives it to the scroll area, which then owns it and
    // every row widget created on it.
    m_debts = new QWidget;
    m_debts->setObjectName(QStringLiteral("lytDebts"));
    m_grid = new QGridLayout(m_debts);
    m_grid->setContentsMargins(6, 6, 6, 6);
    // Row 0 holds the headers, and column 0 holds the debt names, which take any spare width.
    m_grid->setColumnStretch(0, 1);
    const char *headers[3] = {"Debt", "Plan expects", "Balance now"};
    for (int c = 0; c < 3; ++c) {
        auto *h = new QLabel(QString::fromLatin1(headers[c]), m_debts);
        h->setObjectName(QStringLiteral("lblHeader%1").arg(c));
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        h->setAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        m_grid->addWidget(h, 0, c);
    }
    scrDebts = new TRowsScroll(this);
    scrDebts->setObjectName(QStringLiteral("scrDebts"));
    scrDebts->setWidgetResizable(true);
    // Keeps the scroll area out of the Tab chain, so Tab goes from the month straight to the first
    // balance box.
    scrDebts->setFocusPolicy(Qt::NoFocus);
    scrDebts->setWidget(m_debts);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    if (TdmImages::Exists()) {
        btnOk->setIcon(TdmImages::Instance().SVGIconImageList1.icon(TdmImages::SvgOk));
        btnCancel->setIcon(TdmImages::Instance().SVGIconImageList1.icon(TdmImages::SvgCancel));
    }
    connect(btnOk, &QPushButton::clicked, this, &TfRecordBalances::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // SetMonth sets m_loading around its own setDate, so the rows are not filled twice; only a
    // change made in the box fills them here.
    connect(dtMonth, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading)
            FillRows();
    });

    auto *month = new QHBoxLayout;
    month->addWidget(lblMonth);
    month->addWidget(dtMonth);
    month->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(month);
    layout->addWidget(lblNote);
    layout->addWidget(scrDebts, 1);
    layout->addLayout(buttons);
}

TfRecordBalances::Opening TfRecordBalances::OpeningMonth(
    const std::function<QString(const QDate &, const QDate &)> &refusal, const QDate &today, const QDate &nextMonth,
    const QDate &latestRecorded, const QDate &planStart)
{
    // The next month wins when it can be recorded today; otherwise the search goes backwards from
    // it.
    const QDate next = FirstOfMonth(nextMonth);
    const QString nextRefused = refusal(next, today);
    if (nextRefused.isEmpty())
        return {next, {}};
    // The earliest month allowed is the plan's start month, moved to the month after the latest
    // recorded one when that falls on or after the start. With an invalid start and no recorded
    // month there is no lower bound and no backward search.
    QDate earliest = planStart.isValid() ? FirstOfMonth(planStart) : QDate();
    if (latestRecorded.isValid() && (!earliest.isValid() || FirstOfMonth(latestRecorded) >= earliest))
        earliest = FirstOfMonth(latestRecorded).addMonths(1);
    // Walks back one month at a time, from the month before next down to earliest, and takes the
    // latest month that can be recorded today; when earliest is after that month the loop does not
    // run.
    if (earliest.isValid())
        for (QDate m = next.addMonths(-1); m >= earliest; m = m.addMonths(-1))
            if (refusal(m, today).isEmpty())
                return {m, {}};
    // None yet: the first month that can be, and the day it can be, when the
    // month before it has come.
    if (earliest.isValid() && earliest > next) {
        // Example: next month M is refused and M is already recorded, so earliest is M+1 and the
        // loop ran for no month. Here from is the first day of M, and if M+1 can be recorded on
        // that day, the message names M as recorded, M+1 as next and that day.
        const QDate from = earliest.addMonths(-1);
        if (refusal(earliest, from).isEmpty()) {
            const QString day = DisplayLocale().toString(from, QStringLiteral("MMMM d, yyyy"));
            if (latestRecorded.isValid())
                return {{}, QStringLiteral("Balances before the payments of %1 are recorded already.\r\n"
                                           "The next check-in, for the payments of %2, can be recorded from %3.")
                                .arg(MonthText(latestRecorded), MonthText(earliest), day)};
            return {{}, QStringLiteral("The plan starts in %1.\r\nIts first check-in, for the payments of %1, "
                                       "can be recorded from %2.")
                            .arg(MonthText(earliest), day)};
        }
    }
    // Otherwise the person sees why the next month was refused.
    return {{}, nextRefused};
}

void TfRecordBalances::SetMonth(const QDate &month)
{
    // setDate emits no dateChanged when the date is unchanged, and the signal is muted here
    // anyway, so FillRows runs exactly once, called explicitly, either way.
    m_loading = true;
    dtMonth->setDate(FirstOfMonth(month));
    m_loading = false;
    FillRows();
}

QDate TfRecordBalances::Month() const
{
    // Any day the box holds counts as the first of its month, the form OpeningMonth and the plan
    // calls use.
    return FirstOfMonth(dtMonth->date());
}

void TfRecordBalances::ClearRows()
{
    // Deleting a widget also removes it from the grid and drops its textEdited connection, so no
    // stale lambda can index m_rows after the clear.
    for (Row &r : m_rows) {
        delete r.lblCreditor;
        delete r.lblExpected;
        delete r.edBalance;
        delete r.edHeld;
    }
    m_rows.clear();
}

void TfRecordBalances::FillRows()
{
    // Another month can bring other debts, or the same debts with other expected amounts.
    const std::vector<TExpectedDebt> debts = m_plan.ExpectedFor(Month());
    // The same debts for another month: what was typed stays, the rest
    // follows the plan.
    const bool sameDebts = debts.size() == m_rows.size()
                           && std::equal(debts.begin(), debts.end(), m_rows.begin(),
                                         [](const TExpectedDebt &d, const Row &r) {
                                             return d.RowId == r.debt.RowId && d.Deferred == (r.edHeld != nullptr);
                                         });
    // Rows are rebuilt only when the list differs in count, order, RowId or deferred state; after
    // a rebuild every typed flag starts false again.
    if (!sameDebts) {
        ClearRows();
        QWidget *previous = dtMonth;
        for (const TExpectedDebt &d : debts) {
            Row r;
            r.debt = d;
            // Grid rows start at 1 because row 0 holds the headers; the same number is the suffix
            // of each object name.
            const int line = int(m_rows.size()) + 1;
            r.lblCreditor = new QLabel(d.CreditorName, m_debts);
            r.lblCreditor->setObjectName(QStringLiteral("lblCreditor%1").arg(line));
            r.lblCreditor->setTextFormat(Qt::PlainText);
            r.lblExpected = new QLabel(m_debts);
            r.lblExpected->setObjectName(QStringLiteral("lblExpected%1").arg(line));
            r.lblExpected->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            r.edBalance = new QLineEdit(m_debts);
            r.edBalance->setObjectName(QStringLiteral("edBalance%1").arg(line));
            r.edBalance->setAlignment(Qt::AlignRight);
            r.edBalance->setAccessibleName(QStringLiteral("Balance now of %1").arg(d.CreditorName));
            // As wide as the largest balance a debt takes.
            r.edBalance->setMinimumWidth(r.edBalance->fontMetrics().horizontalAdvance(QStringLiteral("1,000,000,000.00")) + 12);
            // The lambda keeps the index, not the Row, because push_back copies the Row into
            // m_rows and a later push_back may move it; the index stays valid until the next
            // rebuild.
            const std::size_t index = m_rows.size();
            connect(r.edBalance, &QLineEdit::textEdited, this, [this, index] { m_rows[index].typed = true; });
            m_grid->addWidget(r.lblCreditor, line, 0);
            m_grid->addWidget(r.lblExpected, line, 1);
            m_grid->addWidget(r.edBalance, line, 2);
            // Tab order runs from the month box through each balance box and its deferred-interest
            // box in grid order, then to OK and Cancel.
            setTabOrder(previous, r.edBalance);
            previous = r.edBalance;
            if (d.Deferred) {
                r.edHeld = new QLineEdit(m_debts);
                r.edHeld->setObjectName(QStringLiteral("edHeld%1").arg(line));
                r.edHeld->setAlignment(Qt::AlignRight);
                r.edHeld->setAccessibleName(QStringLiteral("Deferred interest so far of %1").arg(d.CreditorName));
                r.edHeld->setToolTip(QStringLiteral("The deferred interest held back so far, as the statement shows it; "
                                                    "filled in with what the plan holds back."));
                r.edHeld->setMinimumWidth(r.edHeld->fontMetrics().horizontalAdvance(QStringLiteral("1,000,000.00")) + 12);
                connect(r.edHeld, &QLineEdit::textEdited, this, [this, index] { m_rows[index].heldTyped = true; });
                m_grid->addWidget(r.edHeld, line, 3);
                setTabOrder(previous, r.edHeld);
                previous = r.edHeld;
            }
            m_rows.push_back(r);
        }
        setTabOrder(previous, btnOk);
        setTabOrder(btnOk, btnCancel);
    }
    // Both branches leave m_rows the same length as debts, so debts[i] is in range; each row takes
    // the new month's figures.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        Row &r = m_rows[i];
        r.debt = debts[i];
        const QString expected = amountText(r.debt.Expected);
        r.lblExpected->setText(expected);
        r.lblExpected->setAccessibleName(QStringLiteral("%1: the plan expects %2").arg(r.debt.CreditorName, expected));
        // Boxes the person typed in keep their text across months; the others follow the new
        // expectation.
        if (!r.typed)
            r.edBalance->setText(expected);
        if (r.edHeld && !r.heldTyped)
            r.edHeld->setText(amountText(r.debt.Held));
    }
    const bool anyHeld = std::any_of(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.edHeld; });
    // The fourth header is made the first time any row has a deferred box and is only hidden or
    // shown after that; ClearRows does not delete it.
    if (anyHeld && !m_heldHeader) {
        m_heldHeader = new QLabel(QStringLiteral("Deferred interest so far"), m_debts);
        m_heldHeader->setObjectName(QStringLiteral("lblHeader3"));
        QFont f = m_heldHeader->font();
        f.setBold(true);
        m_heldHeader->setFont(f);
        m_heldHeader->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->addWidget(m_heldHeader, 0, 3);
    }
    if (m_heldHeader)
        m_heldHeader->setVisible(anyHeld);
    // Makes the scroll area ask TRowsScroll for its size again, since the row count may have
    // changed.
    scrDebts->updateGeometry();
}

std::optional<TfRecordBalances::Balances> TfRecordBalances::TypedBalances(QString *message)
{
    // Built on the first call and shared by every later call.
    static const AmountRule rule = checkInRule();
    Balances out;
    for (Row &r : m_rows) {
        QString why;
        std::optional<double> v;
        // A cleared box is no balance: 0 would say the debt is paid off.
        if (r.edBalance->text().trimmed().isEmpty())
            why = QStringLiteral("Please type the balance %1 (0 when it is paid off).").arg(WorkingPlan::RangeText(rule));
        else
            v = WorkingPlan::CheckAmount(r.edBalance->text(), rule, &why);
        // The first refused row stops the loop and no partial list is returned; that box is
        // scrolled into view, focused and selected so the person can retype it.
        if (!v) {
            if (message)
                *message = QStringLiteral("Nothing was recorded: the balance of %1 is not accepted.\r\n").arg(r.debt.CreditorName)
                           + why;
            scrDebts->ensureWidgetVisible(r.edBalance);
            r.edBalance->setFocus();
            r.edBalance->selectAll();
            return std::nullopt;
        }
        // Pairs come out in row order, one per debt, keyed by the debt's RowId.
        out.emplace_back(r.debt.RowId, *v);
    }
    return out;
}

void TfRecordBalances::btnOkClick()
{
    // A month typed but not read was put back by the box: say so rather
    // than record the month it shows.
    if (const QString unread = dtMonth->UnreadText(); !unread.isEmpty()) {
        KxMsgDialog(QStringLiteral("Nothing was recorded: the month typed, \"%1\", is not a month the box can take, "
                                   "so it still shows %2.\r\nType the month as 06/2027 or June 2027, "
                                   "or choose it with the arrow keys.")
                        .arg(unread.trimmed(), MonthText(Month())),
                    mkError);
        dtMonth->setFocus();
        return;
    }
    // The box now holds a month it accepts, but the plan still decides whether that month can be
    // recorded, and this is checked before any balance is read.
    if (const QString refused = m_plan.MonthRefusal(Month()); !refused.isEmpty()) {
        KxMsgDialog(refused, mkError);
        dtMonth->setFocus();
        return;
    }
    // Every balance is checked before any deferred interest, so a bad balance is reported first
    // even when a held box is also wrong.
    QString why;
    const std::optional<Balances> balances = TypedBalances(&why);
    if (!balances) {
        KxMsgDialog(why, mkError);
        return;
    }
    // The same rule as for the balances, so 0 is accepted and means nothing is held; m_held is
    // cleared on each OK.
    static const AmountRule heldRule = checkInRule();
    m_held.clear();
    for (Row &r : m_rows) {
        if (!r.edHeld)
            continue;
        QString heldWhy;
        std::optional<double> v;
        if (r.edHeld->text().trimmed().isEmpty())
            heldWhy = QStringLiteral("Please type it %1 (0 when nothing is held).").arg(WorkingPlan::RangeText(heldRule));
        else
            v = WorkingPlan::CheckAmount(r.edHeld->text(), heldRule, &heldWhy);
        if (!v) {
            KxMsgDialog(QStringLiteral("Nothing was recorded: the deferred interest so far of %1 is not accepted.\r\n")
                                .arg(r.debt.CreditorName)
                            + heldWhy,
                        mkError);
            scrDebts->ensureWidgetVisible(r.edHeld);
            r.edHeld->setFocus();
            r.edHeld->selectAll();
            return;
        }
        m_held.emplace_back(r.debt.RowId, *v);
    }
    // Reached only when the month, every balance and every held amount were accepted, so nothing
    // is stored from a half-checked form.
    const EditResult r = m_plan.Record(Month(), *balances, m_held);
    // A refusal without words has been told already (a database failure).
    if (!r.accepted) {
        if (!r.message.isEmpty())
            KxMsgDialog(r.message, mkError);
        return;
    }
    // Closes the dialog; from here on Held() gives the amounts that were recorded.
    accept();
}
