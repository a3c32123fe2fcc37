/*
 * Lays out the debt-reduction page and keeps it showing the current plan's figures. At the top is
 * a block of column headers over a three-row figure table (minimum payments, your plan, savings),
 * followed by notices for unpaid balances and deferred promotional interest. Below them sit a
 * donut chart and two bar charts, each bar chart over a box that shows the saving. Figures travel
 * from the session's figuresChanged signal through TFrontRefresh to UpdateDataLabels and
 * ShowFigures, which fill the labels, the chart series and the screen-reader descriptions.
 * ClearFigures empties all of them when the plan is replaced, loses its debts or fails to compute.
 * The Date Finder header and the Compare button act as links, raising dateFinderRequested and
 * compareRequested.
 */
#include "ui/pages/TfDebtReduction.h"

#include "base/DisplayLocale.h"
#include "settings/TAppinfo.h"
#include "ui/pages/TChartView.h"
#include "ui/pages/TFigureTable.h"
#include "engine/TPaymentRecEngine.h"
#include "reports/ReportFormat.h"
#include "reports/ChartPainter.h"
#include "store/TPlanSession.h"
#include "ui/pages/FocusColor.h"
#include "ui/widgets/AccessibleMark.h"
#include "ui/widgets/SlotGuard.h"
#include "ui/widgets/TFrontRefresh.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/UrlOpener.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDate>
#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

namespace {

const QColor &kDarkGrey = ChartColors::DarkGray;
const QColor &kSteelBlue = ChartColors::SteelBlue;
const QColor &kSeaGreen = ChartColors::SeaGreen;
const QColor &kDarkGreen = ChartColors::DarkGreen;
const QColor &kOrange = ChartColors::Orange;
const QColor &kYourPlan = ChartColors::YourPlan;

// Least row height in pixels; SetUpTop raises it when the font is taller.
constexpr int kRowHeight = 19;
// Column widths of the top block at the design's font; the widths are
// fractional, so round the edges rather than each width to keep the total.
constexpr double kColumnWidths[] = {194, 48.56, 105.56, 105.56, 63.33, 153.06};
// What each column must show whole, whatever the font: its header (on no
// fill, so without padding), its titles and figures of the usual size.
const char *const kColumnHeaders[] = {"Compare Strategies", "# Debts", "Debt", "Interest", "Months", "Date Finder"};
// Three samples per column. An empty sample measures as the padding alone, so it never widens a
// column. Column 0's samples are measured in the bold title font, the others in the plain font.
const char *const kColumnSamples[][3] = {
    {"Minimum Payments", "Your Payoff Plan", "Savings"},
    {"99", "", ""},
    {"9,999,999", "", ""},
    {"9,999,999", "", ""},
    {"999", "", ""},
    {"September 2042", "13 Years 11 Months", ""},
};
// The cells' padding and their white line.
constexpr int kCellPadding = 2 * 4 + 1;
// Smallest point size FitFigure shrinks a figure to, even if the figure still does not fit.
constexpr int kMinFigurePointSize = 6;
// Fixed widths of the donut and of each bar-chart column. FitSavingsText works out its room from
// the bar width.
constexpr int kDonutWidth = 316;
constexpr int kBarWidth = 177;
constexpr int kSavingsBoxHeight = 52;
constexpr int kSavingsPointSize = 22;

// Gives the colour as #rrggbb for the style sheets below.
QString rgb(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

bool dark()
{
    return Theme::IsDark();
}

// Dark theme: a #333333 chart background with white text; otherwise white with black.
QColor chartBackground()
{
    return dark() ? QColor(0x33, 0x33, 0x33) : QColor(Qt::white);
}

QColor chartText()
{
    return dark() ? QColor(Qt::white) : QColor(Qt::black);
}

// A sentence a keyboard or screen-reader user must be able to reach: a Tab
// stop whose text can be read and selected, never edited.
void KeyboardReadable(QLabel *label)
{
    // Keyboard selection lets the caret move through the text, and strong focus makes Tab stop on
    // the label.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
}

// The Date Finder header is a link to a screen reader too, and its press
// action opens the Date Finder as a click does.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }
    // When no accessible name is set, the label's visible text becomes the name, so the link is
    // announced by what it says.
    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        return t == QAccessible::Name && own.isEmpty() ? static_cast<QLabel *>(widget())->text() : own;
    }
    // The press action is listed first, ahead of the widget's own actions.
    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }
    void doAction(const QString &action) override
    {
        // Any other action goes to the default handling.
        if (action != pressAction())
            return QAccessibleWidget::doAction(action);
        // Walks up the parents to the page that holds the label. If there is no such page, the
        // press does nothing.
        for (QObject *o = widget(); o; o = o->parent())
            if (auto *page = qobject_cast<TfDebtReduction *>(o))
                return page->lblDebtFreeDateClick();
    }
};

// Property that marks a label for LinkLabelAccessible; the factory checks it.
constexpr char kLinkLabel[] = "orvessaLinkLabel";

// Returns null for any object that is not a label with the property set to true, so Qt builds its
// usual interface for it.
QAccessibleInterface *linkLabelFactory(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    return label && label->property(kLinkLabel).toBool() ? new LinkLabelAccessible(label) : nullptr;
}

void ReadAsLink(QLabel *label)
{
    MarkForAccessible<LinkLabelAccessible>(label, kLinkLabel, linkLabelFactory);
}

// Full month name and four-digit year in the display locale, such as "September 2042"; the day is
// carried over but not shown.
QString monthYear(const std::chrono::year_month_day &d)
{
    const QDate date(int(d.year()), int(unsigned(d.month())), int(unsigned(d.day())));
    return DisplayLocale().toString(date, QStringLiteral("MMMM yyyy"));
}

} // namespace

TfDebtReduction::TfDebtReduction(TPlanSession &session, QWidget *parent)
    : QWidget(parent), m_session(session), m_refresh(new TFrontRefresh(this))
{
    // The page is its own lytDebtReduction; that name stands for the page widget throughout.
    lytDebtReduction = this;
    setObjectName(QStringLiteral("lytDebtReduction"));
    // The app-wide style sheet fills every widget; this page lets the tab's
    // background show and colours its parts itself.
    lytDebtReduction->setStyleSheet(QStringLiteral("QWidget { background-color: transparent; }"));
    // Clicked, the page takes F1; Tab passes it by, as it has nothing to operate.
    lytDebtReduction->setFocusPolicy(Qt::ClickFocus);
    lytDebtReduction->setAccessibleName(QStringLiteral("Debt reduction"));

    auto *page = new QVBoxLayout(lytDebtReduction);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // These create lytTop and lytBottom, so they must run before the two are added to the layout.
    SetUpTop();
    SetUpBottom();
    // Kept at its fixed size on the left rather than stretched across the page.
    page->addWidget(lytTop, 0, Qt::AlignLeft);
    lblNotPaidOff = new QLabel(lytDebtReduction);
    lblNotPaidOff->setObjectName(QStringLiteral("lblNotPaidOff"));
    lblNotPaidOff->setWordWrap(true);
    KeyboardReadable(lblNotPaidOff);
    lblNotPaidOff->hide();
    page->addWidget(lblNotPaidOff);
    lblPromotions = new QLabel(lytDebtReduction);
    lblPromotions->setObjectName(QStringLiteral("lblPromotions"));
    // No accessible name: a screen reader then reads the sentences themselves.
    lblPromotions->setAccessibleDescription(QStringLiteral("Deferred interest of promotions"));
    lblPromotions->setToolTip(QStringLiteral(
        "Deferred interest is worked out on the balance as it falls, with each payment at the end of the month,\n"
        "and once charged it earns interest like the rest. A statement's figure is usually a little lower;\n"
        "interest on the whole purchase for every month would be far higher.\n"
        "During a promotion the minimum payments follow the 1 % rule; a statement's promotional minimum may be higher."));
    lblPromotions->setWordWrap(true);
    lblPromotions->setTextFormat(Qt::PlainText);
    lblPromotions->setContentsMargins(4, 4, 4, 4);
    KeyboardReadable(lblPromotions);
    lblPromotions->hide();
    page->addWidget(lblPromotions);
    // The charts take all the height left over by the block and the notices.
    page->addWidget(lytBottom, 1);

    // Hidden; MakeThemeAdjustments gives it the chart background colour.
    rectBackgroundColor = new QWidget(lytDebtReduction);
    rectBackgroundColor->setObjectName(QStringLiteral("rectBackgroundColor"));
    rectBackgroundColor->hide();

    // The filter turns hover, focus, key and click events on the header into link behaviour.
    lblDebtFreeDate->installEventFilter(this);
    // These run after both blocks exist, because they style the charts and labels built there.
    SetUpDonut();
    SetUpBarSeries();
    MakeThemeAdjustments();

    // Empty until the page is first shown with the figures of a plan.
    BarChart->barStyle.title = QStringLiteral("Months");
    // The add order fixes the indices: 0 is minimum payments and 1 is your plan, as
    // UpdateBarCharts and DescribeFigures read them.
    BarChart->Series()->Add(0, QStringLiteral("Min Pmt"), kDarkGrey);
    BarChart->Series()->Add(0, QStringLiteral("Your Plan"), kYourPlan);
    BarChartInterest->barStyle.title = QStringLiteral("Interest");
    BarChartInterest->Series()->Add(0, QStringLiteral("Min Pmt"), kDarkGrey);
    BarChartInterest->Series()->Add(0, QStringLiteral("Your Plan"), kYourPlan);
    // Replaces the donut's starting values with zeros and writes the empty descriptions.
    ClearFigures();

    // Catches F1 pressed on the page itself.
    lytDebtReduction->installEventFilter(this);

    // The figures are computed once per change, by the first view that asks.
    connect(m_refresh, &TFrontRefresh::due, this, [this] { Guarded([this] { UpdateDataLabels(); }); });
    connect(&m_session, &TPlanSession::figuresChanged, m_refresh, &TFrontRefresh::Changed);
    // No figures, and no descriptions for screen readers, of a plan that is
    // gone or has no debts left.
    connect(&m_session, &TPlanSession::planChanged, this, [this](TPlanSession::Changes what) {
        // Changes is a set of flags. A change that touches Debts clears the page only once the
        // plan has no debts left; other partial changes leave the figures as they are.
        if (what == TPlanSession::WholePlan || ((what & TPlanSession::Debts) && !m_session.Plan().HasDebts()))
            ClearFigures();
    });
}

TfDebtReduction::~TfDebtReduction() = default;

void TfDebtReduction::SetUpTop()
{
    lytTop = new QWidget(lytDebtReduction);
    lytTop->setObjectName(QStringLiteral("lytTop"));
    // Row titles stand out; the headers stay plain.
    QFont titleFont = lytTop->font();
    titleFont.setBold(true);

    // A wider or larger font than the design's widens the columns and
    // heightens the rows; the design's sizes are the least.
    const QFontMetricsF plain(lytTop->font()), bold(titleFont);
    // edges[c] is the left edge of column c + 1 in fractional pixels; edges[6] is the block's
    // width.
    double edges[7] = {0};
    for (int col = 0; col < 6; ++col) {
        double need = plain.horizontalAdvance(QLatin1String(kColumnHeaders[col]));
        for (const char *sample : kColumnSamples[col])
            need = qMax(need, (col == 0 ? bold : plain).horizontalAdvance(QLatin1String(sample)) + kCellPadding);
        // Each column takes the design's width or what its widest text needs, whichever is more.
        edges[col + 1] = edges[col] + qMax(kColumnWidths[col], std::ceil(need));
    }
    // At the design's font, the edges round to 0, 194, 243, 348, 454, 517 and 670, so the block
    // stays 670 pixels wide. Rounding each width on its own would give 671.
    const auto columnEdge = [&edges](int col) { return int(std::lround(edges[col])); };
    // Two pixels more than the taller font's line height, and never less than 19.
    const int rowHeight = qMax(kRowHeight, int(std::ceil(qMax(plain.height(), bold.height()))) + 2);
    // One header row plus three figure rows.
    lytTop->setFixedSize(columnEdge(6), 4 * rowHeight);

    // Rows and columns count from 1, as in the label names. A cell spans from the edge before its
    // column to its own edge.
    auto cell = [this, &columnEdge, rowHeight](int row, int col, const QString &name, const QString &text,
                                               Qt::Alignment align, const QColor &fill) {
        // The header row lies on the block; the rows under it in the table.
        auto *l = new QLabel(text, row == 1 ? lytTop : static_cast<QWidget *>(tblFigures));
        if (!name.isEmpty())
            l->setObjectName(name);
        const int x = columnEdge(col - 1);
        // tblFigures starts one row down, so row 2 sits at its top and row 3 at y = rowHeight
        // inside it.
        l->setGeometry(x, row == 1 ? 0 : (row - 2) * rowHeight, columnEdge(col) - x, rowHeight);
        l->setAlignment(align | Qt::AlignVCenter);
        // Header cells pass an invalid colour and keep the block's style.
        if (fill.isValid()) {
            // White lines at the bottom and right; the last column only at the bottom.
            l->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: #ffffff; border-style: solid;"
                                            " border-color: #ffffff; border-width: 0px %2px 1px 0px;"
                                            " padding-left: 4px; padding-right: 4px; }")
                                 .arg(rgb(fill))
                                 .arg(col == 6 ? 0 : 1));
        }
        return l;
    };
    const Qt::Alignment centre = Qt::AlignHCenter, right = Qt::AlignRight, left = Qt::AlignLeft;

    const QString headers[] = {QStringLiteral("# Debts"), QStringLiteral("Debt"), QStringLiteral("Interest"),
                               QStringLiteral("Months")};
    // Columns 1 and 6 of the header row are the Compare button and the Date Finder link, made
    // below.
    for (int col = 2; col <= 5; ++col)
        cell(1, col, QStringLiteral("lblR1C%1").arg(col), headers[col - 2], centre, QColor());
    // The blank corner holds the way to the comparison, a link like the
    // Date Finder header.
    btnCompare = new QPushButton(QStringLiteral("Compare Strategies"), lytTop);
    btnCompare->setObjectName(QStringLiteral("btnCompare"));
    // Fills column 1 of the header row.
    btnCompare->setGeometry(0, 0, columnEdge(1), rowHeight);
    btnCompare->setFlat(true);
    btnCompare->setCursor(Qt::PointingHandCursor);
    btnCompare->setToolTip(QStringLiteral("Avalanche, Snowball and your plan side by side, each debt's payoff "
                                          "and the balance over time"));
    btnCompare->setAccessibleDescription(QStringLiteral("Opens the strategy comparison"));
    // Clicks are forwarded as the page's compareRequested signal.
    connect(btnCompare, &QPushButton::clicked, this, &TfDebtReduction::compareRequested);
    lblDebtFreeDate = cell(1, 6, QStringLiteral("lblDebtFreeDate"), QStringLiteral("Date Finder"), centre, QColor());
    lblDebtFreeDate->setToolTip(QStringLiteral("Click to use the Date Finder feature"));
    // A link reached by Tab too; Enter or Space opens the Date Finder.
    lblDebtFreeDate->setFocusPolicy(Qt::StrongFocus);
    lblDebtFreeDate->setAccessibleDescription(QStringLiteral("Opens the Date Finder"));
    // The header cell is also a Tab stop and an accessible link; eventFilter and
    // LinkLabelAccessible turn its use into lblDebtFreeDateClick.
    ReadAsLink(lblDebtFreeDate);

    // Its headers say what each column holds; the last one's header cell on
    // the page is the Date Finder link.
    tblFigures = new TFigureTable(3, {QStringLiteral("Plan"), QStringLiteral("# Debts"), QStringLiteral("Debt"),
                                      QStringLiteral("Interest"), QStringLiteral("Months"), QStringLiteral("Debt-Free Date")},
                                  lytTop);
    tblFigures->setObjectName(QStringLiteral("tblFigures"));
    tblFigures->setAccessibleName(QStringLiteral("Debt reduction figures"));
    tblFigures->setAccessibleDescription(QStringLiteral("Arrow keys move from figure to figure"));
    // Covers rows 2 to 4, under the header row.
    tblFigures->setGeometry(0, rowHeight, columnEdge(6), 3 * rowHeight);

    const QColor fills[] = {kDarkGrey, kSteelBlue, kSeaGreen};
    const QString titles[] = {QStringLiteral("Minimum Payments"), QStringLiteral("Your Payoff Plan"),
                              QStringLiteral("Savings")};
    QLabel *figures[3][5] = {
        {nullptr, nullptr, nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    // Per figure column: debt count, months and date are centred; money is right-aligned.
    const Qt::Alignment aligns[] = {centre, right, right, right, centre};
    for (int row = 2; row <= 4; ++row) {
        const QColor fill = fills[row - 2];
        QLabel *title = cell(row, 1, QStringLiteral("lblR%1C1").arg(row), titles[row - 2], left, fill);
        title->setFont(titleFont);
        // Table column 0 is the row title, so figure column c goes to table column c - 1.
        tblFigures->SetCell(row - 2, 0, title);
        for (int col = 2; col <= 6; ++col) {
            // The savings row has no debt count or debt figure: plain cells.
            const bool figure = row != 4 || col >= 4;
            // Row 4, columns 2 and 3, get no object name and stay empty.
            figures[row - 2][col - 2] = cell(row, col, figure ? QStringLiteral("lblR%1C%2").arg(row).arg(col) : QString(),
                                             QString(), aligns[col - 2], fill);
            // The table is given "blank" for figure cells and "not applicable" for the two savings
            // cells that never hold a figure.
            tblFigures->SetCell(row - 2, col - 1, figures[row - 2][col - 2],
                                figure ? QStringLiteral("blank") : QStringLiteral("not applicable"));
        }
    }
    // figures[r][c] is row r + 2, column c + 2. Row 4's first two cells are not kept in members,
    // since nothing writes to them.
    lblR2C2 = figures[0][0], lblR2C3 = figures[0][1], lblR2C4 = figures[0][2], lblR2C5 = figures[0][3], lblR2C6 = figures[0][4];
    lblR3C2 = figures[1][0], lblR3C3 = figures[1][1], lblR3C4 = figures[1][2], lblR3C5 = figures[1][3], lblR3C6 = figures[1][4];
    lblR4C4 = figures[2][2], lblR4C5 = figures[2][3], lblR4C6 = figures[2][4];
}

void TfDebtReduction::SetUpBottom()
{
    lytBottom = new QWidget(lytDebtReduction);
    lytBottom->setObjectName(QStringLiteral("lytBottom"));
    auto *row = new QHBoxLayout(lytBottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    DonutChart = new TChartView(TChartView::ckDonut, QStringLiteral("DonutChartSeries"), lytBottom);
    DonutChart->setObjectName(QStringLiteral("DonutChart"));
    DonutChart->setAccessibleName(QStringLiteral("Debt, savings and interest chart"));
    // The donut keeps its width, the bar columns follow it, and the stretch after them takes the
    // rest of the row.
    DonutChart->setFixedWidth(kDonutWidth);
    DonutChart->setMinimumHeight(200);
    row->addWidget(DonutChart);

    // Builds one bar-chart column: the chart on top, taking the spare height, and below it a
    // rounded green box with the saving in white. The chart, box and label are handed back through
    // the reference parameters.
    auto column = [this, row](const QString &chartName, const QString &boxName, const QString &labelName,
                              TChartView *&chart, QFrame *&box, QLabel *&label, const QString &spokenChart,
                              const QString &spokenBox) {
        auto *col = new QWidget(lytBottom);
        col->setFixedWidth(kBarWidth);
        auto *v = new QVBoxLayout(col);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        chart = new TChartView(TChartView::ckBars, chartName + QStringLiteral("Series"), col);
        chart->setObjectName(chartName);
        chart->setAccessibleName(spokenChart);
        chart->setMinimumHeight(150);
        v->addWidget(chart, 1);

        box = new QFrame(col);
        box->setObjectName(boxName);
        box->setFixedHeight(kSavingsBoxHeight);
        // The selector names only this box, so the label inside does not pick up its border and
        // radius.
        box->setStyleSheet(QStringLiteral("#%1 { background-color: %2; border: 1px solid %3; border-radius: 8px; }")
                               .arg(boxName, rgb(kSeaGreen), rgb(kDarkGreen)));
        auto *inBox = new QVBoxLayout(box);
        inBox->setContentsMargins(4, 0, 4, 0);
        label = new QLabel(box);
        label->setObjectName(labelName);
        label->setAccessibleName(spokenBox);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("QLabel { color: #ffffff; background: transparent; border: none; }"));
        inBox->addWidget(label);

        // The margin sets the box 4 pixels in from the column on every side.
        auto *boxRow = new QVBoxLayout;
        boxRow->setContentsMargins(4, 4, 4, 4);
        boxRow->addWidget(box);
        v->addLayout(boxRow);
        row->addWidget(col);
    };
    // Interest first, then months, from left to right.
    column(QStringLiteral("BarChartInterest"), QStringLiteral("rectSavingsInterest"), QStringLiteral("lblSavingsInterest"),
           BarChartInterest, rectSavingsInterest, lblSavingsInterest, QStringLiteral("Interest chart"),
           QStringLiteral("Interest saved"));
    column(QStringLiteral("BarChart"), QStringLiteral("rectSavingsMonths"), QStringLiteral("lblSavingsMonths"),
           BarChart, rectSavingsMonths, lblSavingsMonths, QStringLiteral("Months chart"),
           QStringLiteral("Time saved"));
    row->addStretch(1);
}

void TfDebtReduction::SetUpDonut()
{
    // The add order fixes the indices used by ShowFigures and ClearFigures: 0 debt, 1 savings, 2
    // interest. ClearFigures replaces these values later in the constructor.
    TChartSeries *s = DonutChart->Series();
    s->Add(11242, QStringLiteral("Debt"), kOrange);
    s->Add(9445, QStringLiteral("Savings"), kSeaGreen);
    s->Add(2141, QStringLiteral("Interest"), kSteelBlue);
    DonutChart->donutStyle.startAngle = 90;
    DonutChart->donutStyle.holeRatio = 0.5;
    DonutChart->donutStyle.outline = Qt::white;
    DonutChart->donutStyle.outlineWidth = 2;
    DonutChart->donutStyle.labelColor = Qt::white;
    QFont f = DonutChart->font();
    f.setBold(true);
    DonutChart->donutStyle.labelFont = f;
}

void TfDebtReduction::SetUpBarSeries()
{
    // Both bar charts get the same outline, axis and fonts; titles and values are set elsewhere.
    for (TChartView *chart : {BarChartInterest, BarChart}) {
        TBarChartStyle &s = chart->barStyle;
        s.barOutline = Qt::white;
        s.outlineWidth = 2;
        s.axisColor = QColor(0xA6, 0xA6, 0xA6);
        s.titleFont = chart->font();
        s.titleFont.setBold(true);
        s.titleFont.setPointSize(16);
        s.axisLabelFont = chart->font();
        s.axisLabelFont.setBold(true);
        s.axisLabelFont.setPointSize(12);
        s.valueFont = chart->font();
    }
}

void TfDebtReduction::UpdateDataLabels()
{
    // If getting or showing the figures fails, the page is blanked first and the exception is
    // passed on to the caller.
    try {
        ShowFigures(m_session.Figures());
    } catch (...) {
        // The page never shows figures of another plan or an earlier state.
        ClearFigures();
        throw;
    }
}

void TfDebtReduction::ClearFigures()
{
    m_refresh->MarkStale();
    lblNotPaidOff->clear();
    lblNotPaidOff->hide();
    lblPromotions->clear();
    lblPromotions->hide();
    for (QLabel *l : {lblR2C2, lblR3C2, lblR2C3, lblR3C3, lblR2C4, lblR3C4, lblR4C4, lblR2C5, lblR3C5, lblR4C5,
                      lblR2C6, lblR3C6, lblR4C6, lblSavingsInterest, lblSavingsMonths})
        l->clear();
    // Every slice and bar is zeroed rather than removed, so the indices stay valid for
    // ShowFigures.
    for (int i = 0; i < 3; ++i)
        DonutChart->Series()->SetValue(i, 0);
    DonutChart->update();
    for (TChartView *chart : {BarChartInterest, BarChart}) {
        chart->Series()->SetValue(0, 0);
        chart->Series()->SetValue(1, 0);
        chart->update();
    }
    // Rewrites the screen-reader descriptions from the now-zero series and emptied labels.
    DescribeFigures();
}

void TfDebtReduction::ShowFigures(const TPlanFigures &r)
{
    // Debt count and total debt are the same under both strategies, so both rows show the same
    // figure.
    lblR2C2->setText(QString::number(r.DebtCount()));
    lblR3C2->setText(QString::number(r.DebtCount()));
    lblR2C3->setText(FormatThousands(r.TotalDebt()));
    lblR3C3->setText(FormatThousands(r.TotalDebt()));
    lblR2C4->setText(FormatThousands(r.InterestMinPmt()));
    lblR3C4->setText(FormatThousands(r.InterestKorvo()));
    lblR4C4->setText(FormatThousands(r.InterestSaved()));
    const int monthsMinPmt = r.MonthsMinPmt(), monthsKorvo = r.MonthsKorvo();
    lblR2C5->setText(QString::number(monthsMinPmt));
    lblR3C5->setText(QString::number(monthsKorvo));
    lblR4C5->setText(FormatThousands(r.MonthsSaved()));
    lblR2C6->setText(monthYear(r.DebtFreeDateMinPmt()));
    lblR3C6->setText(monthYear(r.DebtFreeDateKorvo()));
    lblR4C6->setText(r.YearsMonths());
    // Runs after all the texts are set; each figure is shrunk to its cell's width if it needs to
    // be.
    for (QLabel *l : {lblR2C2, lblR3C2, lblR2C3, lblR3C3, lblR2C4, lblR3C4, lblR4C4, lblR2C5, lblR3C5, lblR4C5,
                      lblR2C6, lblR3C6, lblR4C6})
        FitFigure(l);

    // The interest box repeats the savings cell's formatted text; the months box uses YrMo rather
    // than the table's YearsMonths.
    lblSavingsInterest->setText(lblR4C4->text());
    lblSavingsMonths->setText(r.YrMo());
    FitSavingsText(lblSavingsInterest);
    FitSavingsText(lblSavingsMonths);

    TChartSeries *donut = DonutChart->Series();
    // Slices: total debt, interest saved and interest under the plan.
    donut->SetValue(0, r.TotalDebt());
    donut->SetValue(1, r.InterestSaved());
    donut->SetValue(2, r.InterestKorvo());
    DonutChart->update();

    UpdateBarCharts(r);
    ShowWhatIsLeft(r);
    ShowPromotions(r);
    // Last, so the descriptions read the values set above.
    DescribeFigures();
}

void TfDebtReduction::ShowPromotions(const TPlanFigures &r)
{
    const QStringList notes = r.DeferredInterestNotes();
    if (notes.isEmpty()) {
        // Most plans: leave the hidden label alone, no relayout per refresh.
        if (!lblPromotions->isHidden()) {
            lblPromotions->clear();
            lblPromotions->hide();
        }
        return;
    }
    // One note per line.
    lblPromotions->setText(notes.join(u'\n'));
    lblPromotions->show();
}

void TfDebtReduction::ShowWhatIsLeft(const TPlanFigures &r)
{
    // The figures above stay as the schedules give them; this says that a
    // schedule stopped at its cap with money still owed.
    QStringList notes;
    // A note appears only when that schedule leaves a positive balance. It names the same month as
    // that row's debt-free date.
    if (const double left = r.BalanceLeftMinPmt(); left > 0)
        notes << QStringLiteral("Minimum payments do not pay off every debt within %1 payments: %2 is still owed "
                                "in %3.")
                     .arg(TPaymentRecEngine::MaxMinimumPayments)
                     .arg(FormatNumber(left, 2), monthYear(r.DebtFreeDateMinPmt()));
    if (const double left = r.BalanceLeftKorvo(); left > 0)
        notes << QStringLiteral("Your plan does not pay off every debt within %1 months: %2 is still owed in %3.")
                     .arg(FormatNumber(TPaymentRecEngine::MaxKorvoMonths, 0), FormatNumber(left, 2),
                          monthYear(r.DebtFreeDateKorvo()));
    // With no notes, the label is emptied and hidden.
    lblNotPaidOff->setText(notes.join(u'\n'));
    lblNotPaidOff->setVisible(!notes.isEmpty());
}

void TfDebtReduction::DescribeFigures()
{
    // The charts are pictures; a screen reader gets the figures they draw.
    QStringList slices;
    // Each slice reads as its label and value, with the slices separated by commas.
    for (const TChartItem &item : DonutChart->Series()->Items())
        slices << item.label + u' ' + FormatThousands(item.value);
    DonutChart->setAccessibleDescription(slices.join(QLatin1String(", ")));
    // Value 0 is minimum payments and value 1 is your plan, in the order they were added in the
    // constructor.
    const auto bars = [](const QString &what, const TChartView *chart) {
        return QStringLiteral("%1: minimum payments %2, your plan %3")
            .arg(what, FormatThousands(chart->Series()->Value(0)), FormatThousands(chart->Series()->Value(1)));
    };
    BarChartInterest->setAccessibleDescription(bars(QStringLiteral("Interest"), BarChartInterest));
    BarChart->setAccessibleDescription(bars(QStringLiteral("Months"), BarChart));
    // The boxes' descriptions repeat their visible text after a spoken title.
    lblSavingsInterest->setAccessibleDescription(QStringLiteral("Interest saved: ") + lblSavingsInterest->text());
    lblSavingsMonths->setAccessibleDescription(QStringLiteral("Time saved: ") + lblSavingsMonths->text());
}

void TfDebtReduction::UpdateBarCharts(const TPlanFigures &f)
{
    BarChartInterest->Series()->SetValue(0, f.InterestMinPmt());
    BarChartInterest->Series()->SetValue(1, f.InterestKorvo());
    BarChartInterest->update();
    // Month counts drive the second bar chart.
    BarChart->Series()->SetValue(0, f.MonthsMinPmt());
    BarChart->Series()->SetValue(1, f.MonthsKorvo());
    BarChart->update();
}

void TfDebtReduction::MakeThemeAdjustments()
{
    // The colours are read from the theme on every call, so running this again after a theme
    // switch restyles the page.
    const QColor background = chartBackground(), text = chartText();
    for (TChartView *chart : {DonutChart, BarChartInterest, BarChart})
        chart->SetBackground(background);
    for (TChartView *chart : {BarChartInterest, BarChart})
        chart->barStyle.textColor = text;
    rectBackgroundColor->setStyleSheet(QStringLiteral("background-color: %1;").arg(rgb(background)));
    // Header texts follow the charts' text colour; the filled cells keep white.
    lytTop->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(rgb(text)));
    ApplyLinkStyle();
    ApplyCompareStyle();
    // The focus shows as a frame; it is always there, clear when unfocused, so
    // nothing moves as it comes and goes.
    const QString focusFrame = QStringLiteral(" QLabel { border: 1px solid transparent; } QLabel:focus { border-color: %1; }")
                                   .arg(rgb(FocusColor()));
    // The unpaid notice is an orange-brown, lighter in the dark theme. Both notices carry the same
    // focus frame.
    lblNotPaidOff->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }")
                                     .arg(rgb(dark() ? QColor(0xFF, 0xB8, 0x6B) : QColor(0xB0, 0x3A, 0x00)))
                                 + focusFrame);
    lblPromotions->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(rgb(text)) + focusFrame);
    BarChart->update();
}

void TfDebtReduction::ApplyCompareStyle()
{
    // A link like the Date Finder header; the focus shows as an underline
    // and a frame, clear until then so that nothing moves.
    btnCompare->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid transparent;"
                                             " padding: 0px 3px; text-align: left; }"
                                             "QPushButton:hover { color: %2; text-decoration: underline; }"
                                             "QPushButton:focus { text-decoration: underline; border-color: %3; }")
                                  .arg(rgb(LinkColor(false)), rgb(LinkColor(true)), rgb(FocusColor())));
}

QColor TfDebtReduction::LinkColor(bool hover)
{
    // The hover colour is a light orange in the dark theme and the chart orange otherwise. The
    // plain link colour is a blue, lighter in the dark theme.
    if (hover)
        return dark() ? QColor(0xFF, 0xB8, 0x6B) : kOrange;
    return dark() ? QColor(0x64, 0x95, 0xED) : QColor(0x2F, 0x80, 0xC8);
}

// Rebuilds the header's style and font from m_linkHover and the current focus. It is called on
// hover, leave, focus changes and theme changes.
void TfDebtReduction::ApplyLinkStyle()
{
    // The focus shows as the underline and a frame, clear until then.
    lblDebtFreeDate->setStyleSheet(QStringLiteral("QLabel { color: %1; border: 1px solid transparent; }"
                                                  "QLabel:focus { border-color: %2; }")
                                       .arg(rgb(LinkColor(m_linkHover)), rgb(FocusColor())));
    QFont f = lblDebtFreeDate->font();
    // Underlined while hovered or focused.
    f.setUnderline(m_linkHover || lblDebtFreeDate->hasFocus());
    lblDebtFreeDate->setFont(f);
}

// Called from eventFilter; a sender that is not a label is ignored.
void TfDebtReduction::lblDebtFreeDateMouseEnter(QObject *Sender)
{
    auto *label = qobject_cast<QLabel *>(Sender);
    if (!label)
        return;
    label->setCursor(Qt::PointingHandCursor);
    m_linkHover = true;
    ApplyLinkStyle();
}

void TfDebtReduction::lblDebtFreeDateMouseLeave(QObject *Sender)
{
    auto *label = qobject_cast<QLabel *>(Sender);
    if (!label)
        return;
    label->unsetCursor();
    m_linkHover = false;
    ApplyLinkStyle();
}

// Every route to the Date Finder ends here: mouse, keyboard and the accessibility press action.
void TfDebtReduction::lblDebtFreeDateClick()
{
    emit dateFinderRequested();
}

bool TfDebtReduction::eventFilter(QObject *watched, QEvent *event)
{
    // Events are consumed only for Enter, Return or Space on the header and F1 on the page; all
    // others go on to the base handling.
    if (watched == lblDebtFreeDate) {
        switch (event->type()) {
        case QEvent::Enter:
            lblDebtFreeDateMouseEnter(watched);
            break;
        case QEvent::Leave:
            lblDebtFreeDateMouseLeave(watched);
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            ApplyLinkStyle();
            break;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Auto-repeat is skipped, so holding the key down opens the Date Finder once.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)
                && !key->isAutoRepeat()) {
                lblDebtFreeDateClick();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto *me = static_cast<QMouseEvent *>(event);
            // Only a left-button release inside the label counts, so moving off the label before
            // releasing cancels the click. The event is not consumed.
            if (me->button() == Qt::LeftButton && lblDebtFreeDate->rect().contains(me->position().toPoint()))
                lblDebtFreeDateClick();
            break;
        }
        default:
            break;
        }
    } else if (watched == lytDebtReduction && event->type() == QEvent::KeyPress) {
        // The page has no help topic of its own.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            ShowHelpTopic(lytDebtReduction);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TfDebtReduction::FitFigure(QLabel *label)
{
    // A figure larger than its column was made for is drawn smaller, never cut.
    QFont f = lytTop->font();
    // Each call starts from the block's font, so a figure that got shorter grows back. A 105-pixel
    // cell leaves 96 pixels of room after padding and line. The size then drops in half-point
    // steps, stopping at 6 points even if the figure is still too wide.
    const double room = label->width() - kCellPadding;
    while (f.pointSizeF() > kMinFigurePointSize && QFontMetricsF(f).horizontalAdvance(label->text()) > room)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    label->setFont(f);
}

void TfDebtReduction::FitSavingsText(QLabel *label)
{
    // 22-point bold unless the text would not fit the box: a long month text
    // in a wide font would be cut off.
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(kSavingsPointSize);
    // 177 minus the box row's 4-pixel margins on both sides, the box's 1-pixel border on both
    // sides and the label's 4-pixel margins on both sides: 159 pixels.
    const double room = kBarWidth - 2 * 4 - 2 - 2 * 4;
    // Shrinks a whole point at a time, to no less than 10 points.
    while (f.pointSize() > 10 && QFontMetricsF(f).horizontalAdvance(label->text()) > room)
        f.setPointSize(f.pointSize() - 1);
    label->setFont(f);
}
