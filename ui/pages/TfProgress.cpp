#include "ui/pages/TfProgress.h"

#include "reports/ReportFormat.h"
#include "reports/TProgressReport.h"
#include "ui/pages/TProgressChartView.h"
#include "base/Clock.h"
#include "store/TPlanSession.h"
#include "ui/widgets/GridHelpers.h"
#include "ui/widgets/TFrontRefresh.h"

#include <QHeaderView>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidgetItem *cell(const QString &text, const QVariant &value, Qt::Alignment align = Qt::AlignRight)
{
    auto *item = new QTableWidgetItem(text);
    item->setData(Qt::UserRole, value);
    item->setTextAlignment(align | Qt::AlignVCenter);
    // A blank cell would be read as nothing at all.
    if (text.isEmpty())
        item->setData(Qt::AccessibleTextRole, QStringLiteral("none"));
    return item;
}

} // namespace

TfProgress::TfProgress(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fProgress"));

    lblHeadline = new QLabel(this);
    lblHeadline->setObjectName(QStringLiteral("lblHeadline"));
    lblHeadline->setWordWrap(true);
    lblHeadline->setTextFormat(Qt::PlainText);
    lblHeadline->setAccessibleDescription(QStringLiteral("Your progress"));
    QFont big = lblHeadline->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    lblHeadline->setFont(big);
    lblOwed = new QLabel(this);
    lblOwed->setObjectName(QStringLiteral("lblOwed"));
    lblPaidOff = new QLabel(this);
    lblPaidOff->setObjectName(QStringLiteral("lblPaidOff"));
    for (QLabel *l : {lblOwed, lblPaidOff}) {
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
    }
    for (QLabel *l : {lblHeadline, lblOwed, lblPaidOff}) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->installEventFilter(this);
    }

    // Ctrl+R from anywhere in the window; Alt+R opens the Progress menu.
    btnRecordBalances = new QPushButton(QStringLiteral("Record Balances..."), this);
    btnRecordBalances->setObjectName(QStringLiteral("btnRecordBalances"));
    btnRecordBalances->setToolTip(QStringLiteral("Record Balances (Ctrl+R)"));
    connect(btnRecordBalances, &QPushButton::clicked, this, &TfProgress::recordBalancesClicked);

    chartProgress = new TProgressChartView(this);
    chartProgress->setObjectName(QStringLiteral("chartProgress"));
    chartProgress->setFocusPolicy(Qt::StrongFocus);

    sgCheckIns = MakeReadOnlyTable(this, "sgCheckIns", QStringLiteral("Check-ins"),
                                   {QStringLiteral("Month"), QStringLiteral("Owed"), QStringLiteral("Plan Expected"),
                                    QStringLiteral("Difference")});
    // A few rows at least; more scroll.
    sgCheckIns->setMinimumHeight(sgCheckIns->fontMetrics().height() * 5);

    // The sentences take the page's whole width and the button sits under
    // them: on a narrow page the sentences wrap whole and the button stays in
    // view instead of being pushed beyond the right edge.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(lblHeadline);
    layout->addWidget(lblOwed);
    layout->addWidget(lblPaidOff);
    layout->addWidget(btnRecordBalances, 0, Qt::AlignLeft);
    layout->addWidget(chartProgress, 1);
    layout->addWidget(sgCheckIns);

    setTabOrder(btnRecordBalances, chartProgress);
    setTabOrder(chartProgress, sgCheckIns);
    SetSummary(TProgressSummary{}, QDate());
}

// A wrapped sentence asks for the height of its lines at the width it got:
// the window's scrolling content sizes itself by least heights, and would
// otherwise take the room from the chart.
bool TfProgress::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        if (auto *l = qobject_cast<QLabel *>(watched))
            fitSentence(l);
    return QWidget::eventFilter(watched, event);
}

void TfProgress::fitSentence(QLabel *l)
{
    const int need = l->text().isEmpty() || l->width() <= 0 ? 0 : l->heightForWidth(l->width());
    if (l->minimumHeight() != need)
        l->setMinimumHeight(need);
}

void TfProgress::Follow(TPlanSession &session)
{
    m_session = &session;
    m_refresh = new TFrontRefresh(this);
    connect(m_refresh, &TFrontRefresh::due, this, &TfProgress::ShowSessionSummary);
    connect(&session, &TPlanSession::progressChanged, this, [this] {
        bool followed = false;
        try {
            followed = m_session->IsFollowed();
        } catch (const std::exception &) {
            // The page only repeats the check-ins; a failure is told where it happens.
        }
        // A plan not followed has nothing to compute: the page empties at once.
        if (followed) {
            m_refresh->Changed();
        } else {
            SetSummary(TProgressSummary{}, Clock::Today());
            m_refresh->MarkCurrent();
        }
    });
}

void TfProgress::ShowSessionSummary()
{
    try {
        SetSummary(m_session->IsFollowed() ? m_session->Progress() : TProgressSummary{}, Clock::Today());
    } catch (const std::exception &) {
        SetSummary(TProgressSummary{}, Clock::Today());
        m_refresh->MarkStale();
    }
}

void TfProgress::SetSummary(const TProgressSummary &s, const QDate &today)
{
    const QString headline = s.Followed ? s.Headline() : QString();
    // A new headline reaches assistive technology once, as the label's new
    // name (set first: a label without a name of its own says its text too);
    // the same again says nothing.
    if (headline != lblHeadline->text())
        lblHeadline->setAccessibleName(headline);
    lblHeadline->setText(headline);
    const QString owed = s.Followed ? s.OwedLine() : QString();
    // What changed in the plan since it was started, one sentence a line.
    QStringList changes;
    if (s.Followed)
        for (const QString &line : {s.PaidOffLine(), s.NotInPlanLine(), s.RemovedLine()})
            if (!line.isEmpty())
                changes << line;
    const QString paidOff = changes.join(u'\n');
    lblOwed->setAccessibleName(owed);
    lblOwed->setText(owed);
    lblOwed->setVisible(!owed.isEmpty());
    lblPaidOff->setAccessibleName(paidOff);
    lblPaidOff->setText(paidOff);
    lblPaidOff->setVisible(!paidOff.isEmpty());
    for (QLabel *l : {lblHeadline, lblOwed, lblPaidOff})
        fitSentence(l);
    QStringList said;
    for (const QString &t : {headline, owed})
        if (!t.isEmpty())
            said << t;
    chartProgress->SetProgress(s.Followed ? ProgressChartData(s, today) : TProgressChartData{}, said.join(u' '));
    FillTable(s);
}

void TfProgress::FillTable(const TProgressSummary &s)
{
    // One column per debt, in the order they first appear.
    QStringList debts;
    for (const TProgressRow &r : s.Rows)
        for (const TCheckInDebt &d : r.Debts)
            if (!debts.contains(d.CreditorName))
                debts << d.CreditorName;
    QStringList headers = {QStringLiteral("Month"), QStringLiteral("Owed"), QStringLiteral("Plan Expected"),
                           QStringLiteral("Difference")};
    headers << debts;
    sgCheckIns->clear();
    sgCheckIns->setColumnCount(int(headers.size()));
    sgCheckIns->setHorizontalHeaderLabels(headers);
    sgCheckIns->setRowCount(int(s.Rows.size()));
    for (int i = 0; i < int(s.Rows.size()); ++i) {
        const TProgressRow &r = s.Rows[std::size_t(i)];
        sgCheckIns->setItem(i, colMonth, cell(FormatMonthYear(r.Month), r.Month, Qt::AlignLeft));
        sgCheckIns->setItem(i, colOwed, cell(FormatCents(r.OwedCents), r.OwedCents));
        sgCheckIns->setItem(i, colExpected, cell(FormatCents(r.ExpectedCents), r.ExpectedCents));
        sgCheckIns->setItem(i, colDifference, cell(SignedMoneyText(r.DifferenceCents), r.DifferenceCents));
        for (int c = 0; c < debts.size(); ++c) {
            const auto d = std::find_if(r.Debts.begin(), r.Debts.end(),
                                        [&](const TCheckInDebt &x) { return x.CreditorName == debts[c]; });
            sgCheckIns->setItem(i, colFirstDebt + c,
                                d == r.Debts.end() ? cell(QString(), QVariant()) : cell(FormatNumber(d->Balance, 2), d->Balance));
        }
    }
    sgCheckIns->resizeColumnsToContents();
    sgCheckIns->resizeRowsToContents();
    // No taller than its rows: the chart takes the rest.
    int height = 2 * sgCheckIns->frameWidth() + sgCheckIns->horizontalHeader()->sizeHint().height()
                 + sgCheckIns->horizontalScrollBar()->sizeHint().height();
    for (int r = 0; r < sgCheckIns->rowCount(); ++r)
        height += sgCheckIns->rowHeight(r);
    sgCheckIns->setMaximumHeight(qMax(sgCheckIns->minimumHeight(), height));
}

void TfProgress::MakeThemeAdjustments(bool dark)
{
    chartProgress->SetTheme(dark);
}
