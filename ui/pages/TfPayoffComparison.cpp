/*
 * Shows the modal strategy-comparison dialog: three tabs filled from the session's analysis, held
 * in m_analysis. They are a strategy table, a per-debt table with deferred-interest sentences, and
 * a balance line chart. Refresh re-reads the analysis, refills both tables, sets the chart's two
 * series, selects the plan's row and updates the buttons. It runs on construction and again after
 * a strategy is chosen. Switching the plan and printing are not done here: the dialog emits
 * strategyChosen with the strategy key, or printRequested with the analysis. Best figures get
 * several marks, and each table sizes itself to its contents within the screen.
 */
#include "ui/pages/TfPayoffComparison.h"

#include "base/DisplayLocale.h"
#include "engine/CalendarDate.h"
#include "engine/MonthTexts.h"
#include "engine/TPaymentRecEngine.h"
#include "ui/pages/FocusColor.h"
#include "ui/pages/TLineChartView.h"
#include "reports/ChartPainter.h"
#include "reports/ReportFormat.h"
#include "settings/TAppinfo.h"
#include "store/TPlanSession.h"
#include "ui/widgets/GridHelpers.h"
#include "ui/widgets/MsgDialogs.h"
#include "ui/widgets/SlotGuard.h"
#include "ui/widgets/Theme.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column indices in header order; they must match the header lists given to MakeReadOnlyTable in
// the constructor.
enum StrategyColumn { scStrategy, scMonths, scDebtFree, scInterest, scSaved, scFirst, scCount };
// dcRateChange is hidden whenever no debt has a promotion.
enum DebtColumn { dcCreditor, dcMinPaidOff, dcPlanPaidOff, dcMonthsSaved, dcMinInterest, dcPlanInterest, dcRateChange, dcCount };

bool dark()
{
    return Theme::IsDark();
}

// Readable on the table's own background in either theme.
QColor bestColor()
{
    // Light theme uses the chart palette's dark green; dark theme uses a lighter green that stays
    // readable on a dark background.
    return dark() ? QColor(0x7C, 0xD9, 0x92) : ChartColors::DarkGreen;
}

// Sentences beside the tables are Tab stops, read whole and never edited;
// a frame, clear until then, shows the focus without moving the text.
void keyboardReadable(QLabel *label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    // The border is always 1px, transparent until focused, so gaining focus changes only its
    // colour and the text never shifts.
    label->setStyleSheet(QStringLiteral("QLabel { border: 1px solid transparent; } QLabel:focus { border-color: %1; }")
                             .arg(FocusColor().name()));
}

QTableWidgetItem *cell(const QString &text, Qt::Alignment align = Qt::AlignRight)
{
    auto *item = new QTableWidgetItem(text);
    // Vertical centring is always added to the horizontal alignment given; right alignment is the
    // default, for numbers.
    item->setTextAlignment(align | Qt::AlignVCenter);
    // A blank cell would be read as nothing at all.
    if (text.trimmed().isEmpty())
        item->setData(Qt::AccessibleTextRole, QStringLiteral("none"));
    return item;
}

void markBest(QTableWidgetItem *item)
{
    // A best figure is marked four ways: bold, coloured, a tooltip, and ", best" added to its
    // spoken text, so the mark is not carried by colour alone.
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
    item->setForeground(bestColor());
    item->setToolTip(QStringLiteral("Best of the strategies"));
    item->setData(Qt::AccessibleTextRole, item->text() + QStringLiteral(", best"));
}

// Rows grow with the font; columns with their widest text. When the columns
// are wider than the screen, `nameColumn` gives way down to a dozen
// characters: its texts are elided and say themselves whole in a tooltip.
void fitTable(QTableWidget *t, int nameColumn = -1)
{
    // Content sizing comes first, so the section sizes summed below are the widths the texts need.
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
    const QScreen *screen = t->screen();
    // Room for the dialog's frame and margins.
    const QSize room = screen ? screen->availableGeometry().size() - QSize(60, 200) : QSize(1000, 600);
    QHeaderView *h = t->horizontalHeader();
    int width = 2 * t->frameWidth();
    for (int c = 0; c < t->columnCount(); ++c)
        width += h->sectionSize(c);
    if (nameColumn >= 0 && width > room.width()) {
        const QString header = t->horizontalHeaderItem(nameColumn)->text();
        // The name column's floor is the wider of its header text with header margins on both
        // sides plus 4px, or twelve 'x' widths.
        const int least = qMax(h->fontMetrics().horizontalAdvance(header) + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4,
                               t->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 12);
        // Example: columns total 1400, room 1000, name column 500. The column would shrink to 500
        // - 400 = 100, the floor (say 120) wins, and width drops by 380 to 1020. The minimum width
        // below is then capped at 1000.
        const int name = qMax(least, h->sectionSize(nameColumn) - (width - room.width()));
        width -= h->sectionSize(nameColumn) - name;
        h->resizeSection(nameColumn, name);
    }
    int height = 2 * t->frameWidth() + h->sizeHint().height();
    for (int r = 0; r < t->rowCount(); ++r)
        height += t->rowHeight(r);
    t->setMinimumWidth(qMin(width, room.width()));
    // The minimum height never asks for more than half the available height; rows beyond that
    // scroll.
    t->setMinimumHeight(qMin(height, room.height() / 2));
}

} // namespace

QString TfPayoffComparison::MonthText(const std::chrono::year_month_day &date)
{
    // Full month name and year in the display locale, such as "March 2031" in English.
    return DisplayLocale().toString(ToQDate(date), QStringLiteral("MMMM yyyy"));
}

QString TfPayoffComparison::MoneyText(long long cents)
{
    return FormatCents(cents);
}

TfPayoffComparison::TfPayoffComparison(TPlanSession &session, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("fPayoffComparison"));
    setWindowTitle(QStringLiteral("Compare Strategies"));
    setSizeGripEnabled(true);

    auto *page = new QVBoxLayout(this);
    tcComparison = new QTabWidget(this);
    tcComparison->setObjectName(QStringLiteral("tcComparison"));
    tcComparison->setAccessibleName(QStringLiteral("Comparison"));
    page->addWidget(tcComparison, 1);

    auto *strategies = new QWidget(tcComparison);
    auto *sv = new QVBoxLayout(strategies);
    sgStrategies = MakeReadOnlyTable(strategies, "sgStrategies", QStringLiteral("Strategies"),
                             {QStringLiteral("Strategy"), QStringLiteral("Months"), QStringLiteral("Debt-Free"),
                              QStringLiteral("Total Interest"), QStringLiteral("Interest Saved"),
                              QStringLiteral("First Debt Paid Off")});
    sv->addWidget(sgStrategies, 1);
    lblStrategiesNote = new QLabel(strategies);
    lblStrategiesNote->setObjectName(QStringLiteral("lblStrategiesNote"));
    lblStrategiesNote->setWordWrap(true);
    keyboardReadable(lblStrategiesNote);
    sv->addWidget(lblStrategiesNote);
    tcComparison->addTab(strategies, QStringLiteral("&Strategies"));

    auto *debts = new QWidget(tcComparison);
    auto *dv = new QVBoxLayout(debts);
    sgDebts = MakeReadOnlyTable(debts, "sgDebts", QStringLiteral("Each debt's payoff"),
                        {QStringLiteral("Creditor"), QStringLiteral("Paid Off (Min Pmt)"),
                         QStringLiteral("Paid Off (Your Plan)"), QStringLiteral("Months Saved"),
                         QStringLiteral("Interest (Min Pmt)"), QStringLiteral("Interest (Your Plan)"),
                         QStringLiteral("Rate Changes")});
    dv->addWidget(sgDebts, 1);
    // The sentences scroll on a screen too small for them beside the table.
    saDebtsNote = new QScrollArea(debts);
    saDebtsNote->setObjectName(QStringLiteral("saDebtsNote"));
    // Tab goes straight to the sentences; the area only holds them.
    saDebtsNote->setFocusPolicy(Qt::NoFocus);
    saDebtsNote->setAccessibleName(QStringLiteral("Deferred interest"));
    saDebtsNote->setFrameShape(QFrame::NoFrame);
    saDebtsNote->setWidgetResizable(true);
    saDebtsNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As tall as its sentences and no taller; on a short screen it scrolls.
    saDebtsNote->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The area and the widget inside its viewport are both made transparent, so the sentences sit
    // on the tab's own background.
    saDebtsNote->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    lblDebtsNote = new QLabel(saDebtsNote);
    lblDebtsNote->setObjectName(QStringLiteral("lblDebtsNote"));
    // No accessible name: a screen reader then reads the sentences themselves.
    lblDebtsNote->setAccessibleDescription(QStringLiteral("Deferred interest of promotions"));
    lblDebtsNote->setWordWrap(true);
    // Plain text, so creditor names inside the sentences are never read as markup.
    lblDebtsNote->setTextFormat(Qt::PlainText);
    lblDebtsNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    keyboardReadable(lblDebtsNote);
    saDebtsNote->setWidget(lblDebtsNote);
    // Stays hidden until FillDebts has at least one deferred-interest sentence.
    saDebtsNote->hide();
    dv->addWidget(saDebtsNote);
    tcComparison->addTab(debts, QStringLiteral("&Each Debt"));

    BalanceChart = new TLineChartView(tcComparison);
    BalanceChart->setObjectName(QStringLiteral("BalanceChart"));
    BalanceChart->setAccessibleName(QStringLiteral("Balance over time"));
    BalanceChart->setFocusPolicy(Qt::TabFocus);
    tcComparison->addTab(BalanceChart, QStringLiteral("&Balance Over Time"));

    auto *buttons = new QHBoxLayout;
    btnUseStrategy = new QPushButton(QStringLiteral("&Use This Strategy"), this);
    btnUseStrategy->setObjectName(QStringLiteral("btnUseStrategy"));
    btnUseStrategy->setToolTip(QStringLiteral("Switch your plan to the strategy selected above"));
    btnPrint = new QPushButton(QStringLiteral("&Print..."), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Close is the default, and the other two buttons opt out of auto-default, so Enter closes the
    // dialog even while one of them has focus, rather than switching the plan or printing.
    btnClose->setDefault(true);
    for (QPushButton *b : {btnUseStrategy, btnPrint})
        b->setAutoDefault(false);
    buttons->addWidget(btnUseStrategy);
    buttons->addStretch(1);
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);
    page->addLayout(buttons);

    connect(btnUseStrategy, &QPushButton::clicked, this, GuardedSlot(this, &TfPayoffComparison::btnUseStrategyClick));
    connect(btnPrint, &QPushButton::clicked, this, GuardedSlot(this, &TfPayoffComparison::btnPrintClick));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Every selection change re-decides which buttons are enabled.
    connect(sgStrategies, &QTableWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });

    // The window is modal, so the theme cannot change while it is open.
    BalanceChart->SetTheme(dark());
    // The tables are filled before sizing, so sizeHint includes their contents.
    Refresh();
    // Big enough for the chart to be read, never beyond the screen.
    QSize size = sizeHint().expandedTo(QSize(760, 480));
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 80));
    resize(size);
}

void TfPayoffComparison::Refresh()
{
    // Everything below, and the later print request, reads the analysis stored here rather than
    // the session.
    m_analysis = m_session.Analysis();
    FillStrategies();
    FillDebts();
    BalanceChart->SetData(ToQDate(m_analysis.StartDate), m_analysis.MinBalanceCents, m_analysis.PlanBalanceCents);
    // A negative row leaves the current selection as it is.
    const int row = m_analysis.PlanRow();
    if (row >= 0)
        sgStrategies->selectRow(row);
    // Called directly, because no selection signal fires when the row was already selected or none
    // was selected.
    SelectionChanged();
}

void TfPayoffComparison::FillStrategies()
{
    const std::vector<TStrategyResult> &rows = m_analysis.Strategies;
    // setRowCount and setItem replace the previous fill's items, so a refresh leaves no stale
    // rows.
    sgStrategies->setRowCount(int(rows.size()));
    // These two only decide, after the loop, whether the green-figures hint is shown.
    const int fewest = m_analysis.FewestMonthsRow(), least = m_analysis.LeastInterestRow();
    QStringList notes;
    for (int r = 0; r < int(rows.size()); ++r) {
        const TStrategyResult &s = rows[std::size_t(r)];
        QString name = s.Name;
        if (s.IsPlanStrategy)
            name += QStringLiteral(" (your plan)");
        auto *nameItem = cell(name, Qt::AlignLeft);
        // The strategy key rides on the name cell. An empty key is the minimum-payment row, as the
        // note below shows.
        nameItem->setData(Qt::UserRole, s.Strategy);
        sgStrategies->setItem(r, scStrategy, nameItem);
        if (s.Finished) {
            sgStrategies->setItem(r, scMonths, cell(QString::number(s.Months)));
            sgStrategies->setItem(r, scDebtFree, cell(MonthText(s.DebtFreeDate), Qt::AlignLeft));
        } else {
            // A "+" after the months, for example "360+", marks a schedule that stopped before
            // every debt was paid off.
            sgStrategies->setItem(r, scMonths, cell(QString::number(s.Months) + u'+'));
            sgStrategies->setItem(r, scDebtFree, cell(QStringLiteral("Not paid off"), Qt::AlignLeft));
            // The cap depends on the row. Minimum payments state MaxMinimumPayments as a count of
            // payments. Other strategies state MaxKorvoMonths as grouped months. In the note,
            // DebtFreeDate is the month the schedule stopped.
            const int cap = s.Strategy.isEmpty() ? TPaymentRecEngine::MaxMinimumPayments : TPaymentRecEngine::MaxKorvoMonths;
            const QString within = s.Strategy.isEmpty() ? QStringLiteral("%1 payments").arg(cap)
                                                        : QStringLiteral("%1 months").arg(FormatNumber(cap, 0));
            notes << QStringLiteral("%1 not pay off every debt within %2: %3 is still owed in %4.")
                         .arg(s.Strategy.isEmpty() ? QStringLiteral("Minimum payments do")
                                                   : s.Name + QStringLiteral(" does"),
                              within,
                              MoneyText(s.BalanceLeftCents), MonthText(s.DebtFreeDate));
        }
        sgStrategies->setItem(r, scInterest, cell(FormatNumber(s.TotalInterest, 0)));
        // Row 0 never shows interest saved; cell() then gives the blank its spoken text "none".
        sgStrategies->setItem(r, scSaved, cell(r == 0 ? QString() : FormatNumber(s.InterestSaved, 0)));
        QString first;
        // A FirstPayoffMonth of zero or less leaves the cell blank.
        if (s.FirstPayoffMonth > 0)
            first = QStringLiteral("%1 (%2)").arg(MonthText(s.FirstPayoffDate), s.FirstPayoffCreditor);
        sgStrategies->setItem(r, scFirst, cell(first, Qt::AlignLeft));
        // Months and debt-free date state the same result, so they are marked together; so are
        // interest and interest saved.
        if (m_analysis.HasFewestMonths(r)) {
            markBest(sgStrategies->item(r, scMonths));
            markBest(sgStrategies->item(r, scDebtFree));
        }
        if (m_analysis.HasLeastInterest(r)) {
            markBest(sgStrategies->item(r, scInterest));
            markBest(sgStrategies->item(r, scSaved));
        }
    }
    // With no rows, the only note asks for a debt. Otherwise the green-figures hint goes first
    // when any figure is best, then one sentence for each unfinished strategy, one per line.
    if (rows.empty())
        notes << QStringLiteral("Enter at least one debt to compare payoff strategies.");
    else if (fewest >= 0 || least >= 0)
        notes.prepend(QStringLiteral("Figures in green are the best of the strategies. "
                                     "Choose a row and \"Use This Strategy\" to switch your plan to it."));
    lblStrategiesNote->setText(notes.join(u'\n'));
    // No name column is given, so this table never elides its texts.
    fitTable(sgStrategies);
}

void TfPayoffComparison::FillDebts()
{
    const std::vector<TDebtPayoff> &debts = m_analysis.Debts;
    sgDebts->setRowCount(int(debts.size()));
    QStringList notes;
    bool promotions = false;
    // A finished debt shows its month and its time to payoff, both formatted; an unfinished one
    // shows "Not paid off".
    const auto paidOff = [](bool finished, const std::chrono::year_month_day &date, int months) {
        return finished ? QStringLiteral("%1 (%2)").arg(MonthText(date), FormatYrMo(months))
                        : QStringLiteral("Not paid off");
    };
    for (int r = 0; r < int(debts.size()); ++r) {
        const TDebtPayoff &d = debts[std::size_t(r)];
        sgDebts->setItem(r, dcCreditor, cell(d.CreditorName, Qt::AlignLeft));
        // The tooltip carries the whole name, because fitTable may elide this column on a narrow
        // screen.
        sgDebts->item(r, dcCreditor)->setToolTip(d.CreditorName);
        sgDebts->setItem(r, dcMinPaidOff, cell(paidOff(d.MinFinished, d.MinPayoffDate, d.MinMonths), Qt::AlignLeft));
        sgDebts->setItem(r, dcPlanPaidOff, cell(paidOff(d.PlanFinished, d.PlanPayoffDate, d.PlanMonths), Qt::AlignLeft));
        sgDebts->setItem(r, dcMonthsSaved,
                         cell(d.MinFinished && d.PlanFinished ? QString::number(d.MonthsSaved()) : QString()));
        sgDebts->setItem(r, dcMinInterest, cell(MoneyText(d.MinInterestCents)));
        sgDebts->setItem(r, dcPlanInterest, cell(MoneyText(d.PlanInterestCents)));
        sgDebts->setItem(r, dcRateChange, cell(d.HasPromotion ? ::RateChangeText(d.Promotion) : QString(), Qt::AlignLeft));
        if (d.HasPromotion) {
            sgDebts->item(r, dcRateChange)->setToolTip(
                QStringLiteral("Promotion: %1").arg(PromotionShortText(d.Promotion.PromoAPR, d.Promotion.PromoEnd,
                                                                        d.Promotion.PromoDeferred)));
            notes << DeferredInterestNotes(d.Promotion);
            promotions = true;
        }
    }
    // Plans without promotions keep the table as it always was.
    sgDebts->setColumnHidden(dcRateChange, !promotions);
    lblDebtsNote->setText(notes.join(u'\n'));
    // The sentences' area shows only when there is at least one sentence.
    saDebtsNote->setVisible(!notes.isEmpty());
    fitTable(sgDebts, dcCreditor);
}

void TfPayoffComparison::SelectionChanged()
{
    const int row = sgStrategies->currentRow();
    // Switching needs a valid row with a non-empty key, which excludes minimum payments, that is
    // not already the plan's strategy.
    const bool switchable = row >= 0 && row < int(m_analysis.Strategies.size())
        && !m_analysis.Strategies[std::size_t(row)].Strategy.isEmpty()
        && !m_analysis.Strategies[std::size_t(row)].IsPlanStrategy;
    btnUseStrategy->setEnabled(switchable);
    // Printing needs at least one strategy row.
    btnPrint->setEnabled(!m_analysis.Strategies.empty());
}

void TfPayoffComparison::btnUseStrategyClick()
{
    const int row = sgStrategies->currentRow();
    // The same checks as SelectionChanged run again, so the click acts only on a switchable row.
    if (row < 0 || row >= int(m_analysis.Strategies.size()))
        return;
    const QString strategy = m_analysis.Strategies[std::size_t(row)].Strategy;
    if (strategy.isEmpty())
        return;
    // A custom order exists nowhere else; switching away rewrites it.
    const int plan = m_analysis.PlanRow();
    // The question is asked only when the current plan's strategy is "Custom"; if the answer is
    // no, nothing changes and no signal is sent.
    if (plan >= 0 && m_analysis.Strategies[std::size_t(plan)].Strategy == QLatin1String("Custom")
        && !AskToReplaceCustomOrder(strategy))
        return;
    emit strategyChosen(strategy);
    // Refresh re-reads the analysis from the session after the signal's receivers have run.
    Refresh();
    // Focus goes back to the table, because the button may now be disabled.
    sgStrategies->setFocus();
}

void TfPayoffComparison::btnPrintClick()
{
    // The same check as the Print button's enabled state.
    if (!m_analysis.Strategies.empty())
        emit printRequested(m_analysis);
}
