/*
 * Builds the Date Finder dialog: a fixed-size window with explanatory text on the left and, on the
 * right, a list of candidate debt-free months with OK, Cancel and Help. The constructor reads
 * three things from the engine: how many months the plan runs without Pledge Money, the first
 * month a pledge can start, and the plan's start date. FillDateList then turns that range into
 * month entries through MonthText. OK turns the picked entry into a month count, which
 * ChosenMonths returns once the dialog is accepted. The caller runs the search and can word a
 * failure with NotReachedMessage. Help opens the Date Finder's page of the help site.
 */
#include "ui/pages/TfDateFinder.h"

#include "base/DisplayLocale.h"
#include "settings/TAppinfo.h"
#include "ui/widgets/SlotGuard.h"
#include "ui/widgets/TdmImages.h"
#include "ui/widgets/UrlOpener.h"
#include "base/Links.h"
#include "ui/widgets/WheelGuard.h"
#include "engine/CalendarDate.h"
#include "store/TPaymentRec.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *wrappedLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

TfDateFinder::TfDateFinder(TPaymentRec &engine, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fDateFinder"));
    setWindowTitle(QStringLiteral("Date Finder™"));

    lblHeading = wrappedLabel(QStringLiteral("Take Control of Your Debt-Free Journey"), "lblHeading", this);
    lblHeading->setAlignment(Qt::AlignHCenter);
    QFont headingFont = lblHeading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    lblHeading->setFont(headingFont);
    lblChoose = wrappedLabel(QStringLiteral("Choose your debt-free date, and we’ll handle the rest."), "lblChoose", this);
    lblCalculate = wrappedLabel(
        QStringLiteral("We calculate the Pledge Money amount you’ll need and design a personalized repayment plan "
                       "to help you achieve freedom from debt by your chosen date."),
        "lblCalculate", this);
    lblReminder = wrappedLabel(QStringLiteral("Reminder: A shorter timeline requires higher monthly pledge amounts."),
                               "lblReminder", this);
    lblDebtFreeDate = new QLabel(QStringLiteral("Debt Free Date"), this);
    lblDebtFreeDate->setObjectName(QStringLiteral("lblDebtFreeDate"));
    cbDebtFreeDate = new QComboBox(this);
    cbDebtFreeDate->setObjectName(QStringLiteral("cbDebtFreeDate"));
    // Twelve rows show a whole year of months at once when the list drops down.
    cbDebtFreeDate->setMaxVisibleItems(12);
    lblDebtFreeDate->setBuddy(cbDebtFreeDate);
    lblNoDates = wrappedLabel(QStringLiteral("This plan is paid off within its first month without Pledge Money, "
                                             "so there is no earlier debt-free date to choose."),
                              "lblNoDates", this);
    lblNoDates->hide();

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    // Without the shared image list, the buttons keep their text alone.
    if (TdmImages::Exists()) {
        const TdmImageList &icons = TdmImages::Instance().SVGIconImageList1;
        btnOk->setIcon(icons.icon(TdmImages::SvgOk));
        btnCancel->setIcon(icons.icon(TdmImages::SvgCancel));
        btnHelp->setIcon(icons.icon(TdmImages::SvgHelp));
    }
    connect(btnOk, &QPushButton::clicked, this, GuardedSlot(this, &TfDateFinder::Button1Click));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, GuardedSlot(this, &TfDateFinder::Button3Click));

    auto *left = new QVBoxLayout;
    left->addWidget(lblHeading);
    left->addSpacing(6);
    left->addWidget(lblChoose);
    left->addWidget(lblCalculate);
    left->addWidget(lblReminder);
    left->addStretch(1);
    auto *help = new QHBoxLayout;
    help->addWidget(btnHelp);
    help->addStretch(1);
    left->addLayout(help);

    auto *right = new QVBoxLayout;
    right->addWidget(lblDebtFreeDate);
    right->addWidget(cbDebtFreeDate);
    right->addWidget(lblNoDates);
    right->addStretch(1);
    auto *okCancel = new QHBoxLayout;
    okCancel->addStretch(1);
    okCancel->addWidget(btnOk);
    okCancel->addWidget(btnCancel);
    right->addLayout(okCancel);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(24);
    // The text column gets three parts of the spare width to the list column's two.
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    setFixedSize(584, 314);
    // Tab reads the window as it is drawn: the month, then the bottom row
    // from the left, Help first.
    setTabOrder(cbDebtFreeDate, btnHelp);
    setTabOrder(btnHelp, btnOk);
    setTabOrder(btnOk, btnCancel);

    // Subtracting one leaves out the month in which the plan is paid off without Pledge Money: a
    // 24-month no-pledge payoff offers months up to 23.
    FDateFinderMaxMonths = engine.KorvoMonthsNoPledgeMoney() - 1;
    FDateFinderFirstMonth = engine.DateFinderFirstMonth();
    // This text and the next are seen only if the list comes out empty. The owing-nothing check
    // that follows overrides both.
    if (FDateFinderFirstMonth > 1)
        lblNoDates->setText(QStringLiteral("This plan is paid off within its second month without Pledge Money, "
                                           "and a Deferred plan’s Pledge Money starts in its second month, "
                                           "so there is no earlier debt-free date to choose."));
    // A plan owing nothing runs no month at all.
    if (FDateFinderMaxMonths < 0)
        lblNoDates->setText(QStringLiteral("Nothing is owed: the plan is debt-free, so there is no debt-free date to "
                                           "choose."));
    FDateFinderStartMonth = ToQDate(engine.KorvoStartDate());
    // FillDateList needs the range and the start month set above, so it runs after them.
    FillDateList();
    GuardBoxWheel(this);
}

// Adds one entry per month count, from the first month to the maximum inclusive. With first month
// 2 and maximum 23, the list holds 22 entries and entry 0 stands for 2 months. A maximum below the
// first month leaves the list empty, which disables the list and OK and shows lblNoDates.
void TfDateFinder::FillDateList()
{
    cbDebtFreeDate->clear();
    for (int i = FDateFinderFirstMonth; i <= FDateFinderMaxMonths; ++i)
        cbDebtFreeDate->addItem(MonthText(i));
    // An empty list would store a month count that no amount can reach.
    const bool any = cbDebtFreeDate->count() > 0;
    if (any)
        cbDebtFreeDate->setCurrentIndex(0);
    cbDebtFreeDate->setEnabled(any);
    btnOk->setEnabled(any);
    lblNoDates->setVisible(!any);
}

// Names the month of the months-th payment, counted from the start month. Starting in January
// 2025, months = 3 adds two months and gives March with "2025 (3 months)". A single month uses the
// singular wording.
QString TfDateFinder::MonthText(int months) const
{
    const QDate month = FDateFinderStartMonth.addMonths(months - 1);
    const QString name = DisplayLocale().monthName(month.month(), QLocale::ShortFormat);
    return months == 1 ? QStringLiteral("%1 %2 (1 month)").arg(name).arg(month.year())
                       : QStringLiteral("%1 %2 (%3 months)").arg(name).arg(month.year()).arg(months);
}

QString TfDateFinder::NotReachedMessage(int months, double upperAmount) const
{
    // The CR LF pairs leave a blank line between the two sentences. The amount is shown with two
    // decimals in the display locale, and the month is named as the list names it.
    return QStringLiteral("Date Finder cannot pay off this plan by %1.\r\n\r\n"
                          "Even Pledge Money of %2 a month does not reach that month, because the payments "
                          "do not cover the interest first. The plan was not changed.")
        .arg(MonthText(months), DisplayLocale().toString(upperAmount, 'f', 2));
}

void TfDateFinder::Button1Click()
{
    const int index = cbDebtFreeDate->currentIndex();
    // No entry is current when the list is empty.
    if (index < 0)
        return;
    // The list starts at FDateFinderFirstMonth, so the index is offset by it: for a Deferred plan,
    // index 0 means 2 months.
    m_chosenMonths = index + FDateFinderFirstMonth;
    accept();
}

void TfDateFinder::Button3Click()
{
    OpenHelpPage();
    // The Help button loses the focus once the page has been opened.
    btnHelp->clearFocus();
}

void TfDateFinder::OpenHelpPage()
{
    // Joins the help site's base address with this page's path and passes the result, with the
    // tracking key, to BuildTrackedUrl before opening it.
    OpenURL(BuildTrackedUrl(QLatin1String(TAppinfo::HelpBaseUrl) + QLatin1String(HelpPage), QLatin1String(HelpTrackingKey)));
}
