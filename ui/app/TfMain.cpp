/*
 * The main window builds the menu bar, a status bar with a notice line and a plan-outcome line,
 * and a scrolled area. The scrolled area holds a fixed-width left column, with the plan and
 * one-off panels, beside a tab widget of pages. The constructor runs BuildMenus, then BuildLayout,
 * then FormCreate, in that order, because FormCreate finds the earlier actions, layouts and tabs
 * by object name and fills them. FormCreate makes one TPlanSession and hands it to every panel.
 * Menu items reach the session through TPlanCommands, and the session's signals come back to
 * update the tabs, the title and the status line. m_sayOutcome is shared state: planChanged and
 * MinPmtAllowedClick set it, and UpdatePlanStatus reads it to decide whether the new line is
 * spoken, then resets it to No.
 */
#include "ui/app/TfMain.h"

#include "ui/app/DesktopFit.h"
#include "base/Clock.h"
#include "base/DisplayLocale.h"
#include "base/Links.h"
#include "ui/widgets/MsgDialogs.h"
#include "ui/widgets/SlotGuard.h"
#include "ui/widgets/TAnnouncer.h"
#include "ui/widgets/TContentScroll.h"
#include "ui/widgets/TStatusLine.h"
#include "ui/widgets/HiddenTabs.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/UrlOpener.h"
#include "ui/widgets/WheelGuard.h"
#include "ui/widgets/TdmImages.h"
#include "ui/app/TfAbout.h"
#include "ui/app/TfAboutNew.h"
#include "ui/widgets/TitleBar.h"
#include "ui/editing/TfDebts.h"
#include "ui/editing/TfOneoffs.h"
#include "ui/widgets/TSGToolTip.h"
#include "ui/editing/TfPlan.h"
#include "engine/MinPayment.h"
#include "ui/pages/TfDateFinder.h"
#include "ui/pages/TfDebtReduction.h"
#include "ui/pages/TfPaymentRec.h"
#include "ui/pages/TfPayoffComparison.h"
#include "ui/pages/TfProgress.h"
#include "reports/ReportFormat.h"
#include "reports/TPayoffComparisonReport.h"
#include "ui/reports/TReportPreview.h"
#include "ui/reports/TfReports.h"
#include "store/TdmSQLite.h"
#include "store/TPlanSession.h"
#include "store/WorkingPlan.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

// Shown by mbDateFinderUseClick while the Debt Reduction tab is disabled, which UpdateTabs
// arranges whenever the plan has no debts; the text is converted with fromLatin1, so it must stay
// Latin-1.
const char *const kDateFinderNeedsDebts =
    "Date Finder needs at least one debt before it can build a payoff plan.\r\n\r\n"
    "Please add a debt on the Debts tab, then try Date Finder again.";
// Shown by mbCompareStrategiesClick under the same condition, whether the Compare menu or the debt
// reduction page's compareRequested signal reached it.
const char *const kCompareNeedsDebts =
    "The comparison needs at least one debt.\r\n\r\n"
    "Please add a debt on the Debts tab, then compare the strategies again.";
// The Progress tab's tooltip while the plan is not followed; UpdateProgress sets an empty tooltip
// once IsFollowed is true. It names the Ctrl+R shortcut that BuildMenus gives mbRecordBalances, so
// the two change together.
const char *const kProgressTabNotFollowed =
    "Record your balances once to follow this plan: Progress > Record Balances... (Ctrl+R).";

// Gives parent a vertical layout with no spacing and the given margins, none by default; the
// object name is what findChild lookups match, and an empty name, as backgroundTab passes, leaves
// the layout unnamed.
QVBoxLayout *hostLayout(QWidget *parent, const char *name, const QMargins &margins = {})
{
    auto *l = new QVBoxLayout(parent);
    l->setObjectName(QLatin1String(name));
    l->setContentsMargins(margins);
    l->setSpacing(0);
    return l;
}

} // namespace

// The locale is set before any child exists; the menus and layout come before FormCreate, which
// looks up their actions, layouts and tab widget by name and would find nothing without them.
TfMain::TfMain(TdmSQLite &db, QWidget *parent)
    : QMainWindow(parent), m_db(db)
{
    setObjectName(QStringLiteral("fMain"));
    setLocale(DisplayLocale());
    InstallTabBarAccessible();
    BuildMenus();
    BuildLayout();
    FormCreate();
}

// Any style other than tsDark checks the Light item; the theme group is an exclusive QActionGroup,
// so checking one item unchecks the other, and if the item is not found only the theme changes.
void TfMain::ApplyTheme(TkxThemeStyle style)
{
    Theme::Apply(style);
    const char *item = style == tsDark ? "mbThemeDark" : "mbThemeLight";
    if (auto *a = findChild<QAction *>(QLatin1String(item)))
        a->setChecked(true);
}

// An amount that IsMinPmtAllowedAmount rejects, for example from an old settings file, becomes
// DefaultMinPmtAllowed, so the session always gets an accepted value; the session is set before
// the menu item named "mbMPA" plus that amount is checked.
void TfMain::ApplyMinPmtAllowed(int amount)
{
    if (!IsMinPmtAllowedAmount(amount))
        amount = DefaultMinPmtAllowed;
    m_session->SetMinPmtAllowed(amount);
    if (auto *a = findChild<QAction *>(QStringLiteral("mbMPA%1").arg(amount)))
        a->setChecked(true);
}

TfMain::~TfMain()
{
    // Qt deletes the panels and tabs after this, when this window's own
    // members are gone: nothing they send on the way may reach it.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// Every action is owned by the window and named so that other methods can find it with findChild.
// A negative icon index gives no icon. A null slot leaves the action unconnected, for items that
// FormCreate wires to TPlanCommands or that a QActionGroup handles.
QAction *TfMain::AddItem(QMenu *menu, const char *name, const QString &text, int icon, void (TfMain::*slot)())
{
    auto *a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    if (icon >= 0)
        a->setIcon(TdmImages::Instance().icon32(icon));
    // The window is the connection's context, so the connection ends when the window is destroyed;
    // the member is called through GuardedSlot.
    if (slot)
        connect(a, &QAction::triggered, this, GuardedSlot(this, slot));
    menu->addAction(a);
    return a;
}

// The object names given here are what FormCreate, ApplyTheme, ApplyMinPmtAllowed and the Progress
// menu's lambda look up, so renaming an item means renaming those lookups too.
void TfMain::BuildMenus()
{
    QMenuBar *mb = menuBar();
    mb->setObjectName(QStringLiteral("mbMain"));
    auto separator = [](QMenu *m, const char *name) {
        QAction *s = m->addSeparator();
        s->setObjectName(QLatin1String(name));
    };

    // The platform's own keys; the common ones where it has none (Windows
    // knows no key for Save As or Quit).
    auto keys = [](QAction *a, QKeySequence::StandardKey standard, QKeyCombination common) {
        const QList<QKeySequence> platform = QKeySequence::keyBindings(standard);
        // For example, a platform with no Save As binding gets Ctrl+Shift+S; one that has bindings
        // keeps all of them instead.
        a->setShortcuts(platform.isEmpty() ? QList<QKeySequence>{QKeySequence(common)} : platform);
    };

    // The plan's life-cycle items get no slot here: FormCreate connects them to TPlanCommands once
    // the session exists.
    QMenu *file = mb->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mbFile"));
    keys(AddItem(file, "mbNewPaymentPlan", QStringLiteral("New Payment Plan"), 5, nullptr),
         QKeySequence::New, Qt::CTRL | Qt::Key_N);
    keys(AddItem(file, "mbOpenExistingPlan", QStringLiteral("Open Existing Plan..."), 6, nullptr),
         QKeySequence::Open, Qt::CTRL | Qt::Key_O);
    separator(file, "mbSpacer1");
    keys(AddItem(file, "mbSavePaymentPlan", QStringLiteral("Save Payment Plan"), 7, nullptr),
         QKeySequence::Save, Qt::CTRL | Qt::Key_S);
    keys(AddItem(file, "mbPaymentPlanSaveAs", QStringLiteral("Payment Plan Save As..."), 8, nullptr),
         QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    AddItem(file, "mbExportSchedulesCsv", QStringLiteral("&Export Schedules as CSV..."), -1, nullptr);
    separator(file, "mbSpacer4");
    AddItem(file, "mbExportPlan", QStringLiteral("Export &Plan..."), -1, nullptr);
    AddItem(file, "mbImportPlan", QStringLiteral("&Import Plan..."), -1, nullptr);
    AddItem(file, "mbImportDebts", QStringLiteral("Import &Debts..."), -1, nullptr);
    // Starts disabled; FormCreate then sets it from CanUndoImport and follows undoImportChanged.
    AddItem(file, "mbUndoImport", QStringLiteral("&Undo Import"), -1, nullptr)->setEnabled(false);
    AddItem(file, "mbRestoreBackup", QStringLiteral("&Restore from Backup..."), -1, nullptr);
    separator(file, "mbSpacer2");
    AddItem(file, "mbPrintWorksheet", QStringLiteral("Print Data Entry Worksheet..."), 21, &TfMain::mbPrintWorksheetClick);
    separator(file, "mbSpacer3");
    keys(AddItem(file, "mbExit", QStringLiteral("Exit"), 4, &TfMain::mbExitClick), QKeySequence::Quit, Qt::CTRL | Qt::Key_Q);

    QMenu *df = mb->addMenu(QStringLiteral("&Date Finder"));
    df->setObjectName(QStringLiteral("mbDateFinder"));
    AddItem(df, "mbDateFinderUse", QStringLiteral("Use Date Finder..."), 33, &TfMain::mbDateFinderUseClick);
    AddItem(df, "mbDateFinderLearn", QStringLiteral("Learn About Date Finder"), 22, &TfMain::mbDateFinderLearnClick);
    AddItem(df, "mbDateFinderVideo", QStringLiteral("Watch Date Finder Video"), 1, &TfMain::mbDateFinderVideoClick);

    QMenu *compare = mb->addMenu(QStringLiteral("&Compare"));
    compare->setObjectName(QStringLiteral("mbCompare"));
    AddItem(compare, "mbCompareStrategies", QStringLiteral("Compare Strategies..."), 33, &TfMain::mbCompareStrategiesClick);

    QMenu *progress = mb->addMenu(QStringLiteral("P&rogress"));
    progress->setObjectName(QStringLiteral("mbProgress"));
    // There is no standard key for recording balances, so Ctrl+R is set directly rather than
    // through keys().
    AddItem(progress, "mbRecordBalances", QStringLiteral("&Record Balances..."), -1, nullptr)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    AddItem(progress, "mbUndoCheckIn", QStringLiteral("&Undo Latest Check-In"), -1, nullptr);
    AddItem(progress, "mbStartOver", QStringLiteral("&Start Over..."), -1, nullptr);

    QMenu *pref = mb->addMenu(QStringLiteral("&Preferences"));
    pref->setObjectName(QStringLiteral("mbPreferences"));
    AddItem(pref, "mbDefaultScreenSize", QStringLiteral("Reset Screen to Original Size"), 3, &TfMain::mbDefaultScreenSizeClick);
    // Each amount in MinPmtAllowedAmounts becomes a checkable item named "mbMPA" plus the amount
    // that carries the amount as its data, e.g. 25 gives "mbMPA25" with the text "25.00";
    // ApplyMinPmtAllowed finds items by that name, and MinPmtAllowedClick reads the data.
    QMenu *mpa = pref->addMenu(TdmImages::Instance().icon32(2), QStringLiteral("Minimum Payment Allowed"));
    mpa->setObjectName(QStringLiteral("mbMinPmtAllowed"));
    mpa->menuAction()->setObjectName(QStringLiteral("mbMinPmtAllowedItem"));
    // An exclusive group keeps one amount checked at a time, and its triggered signal passes the
    // chosen action, so one handler serves every item.
    m_minPmtGroup = new QActionGroup(this);
    for (int amount : MinPmtAllowedAmounts) {
        // The pointer from constData belongs to a temporary QByteArray that lasts until the end of
        // this full expression, which covers AddItem's use of it for the object name.
        QAction *a = AddItem(mpa, QStringLiteral("mbMPA%1").arg(amount).toLatin1().constData(),
                             QStringLiteral("%1.00").arg(amount), -1, nullptr);
        a->setCheckable(true);
        a->setData(amount);
        m_minPmtGroup->addAction(a);
    }
    connect(m_minPmtGroup, &QActionGroup::triggered, this, GuardedSlot(this, &TfMain::MinPmtAllowedClick));
    QMenu *themes = pref->addMenu(TdmImages::Instance().icon32(23), QStringLiteral("Themes"));
    themes->setObjectName(QStringLiteral("mbThemes"));
    // The theme items carry no data: ThemeStyleClick tells them apart by object name.
    m_themeGroup = new QActionGroup(this);
    for (auto [name, text] : {std::pair{"mbThemeLight", "Light"}, std::pair{"mbThemeDark", "Dark"}}) {
        QAction *a = AddItem(themes, name, QLatin1String(text), -1, nullptr);
        a->setCheckable(true);
        m_themeGroup->addAction(a);
    }
    connect(m_themeGroup, &QActionGroup::triggered, this, GuardedSlot(this, &TfMain::ThemeStyleClick));

    QMenu *help = mb->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mbHelp"));
    AddItem(help, "mbOnlineHelp", QStringLiteral("Quick Start Guide"), 22, &TfMain::mbOnlineHelpClick);
    AddItem(help, "mbYouTubeVideos", QStringLiteral("YouTube Videos"), 1, &TfMain::mbYouTubeVideosClick);
    separator(help, "mnuHelpSpacer");
    AddItem(help, "mnuSendFeedback", QStringLiteral("Contact Support "), 24, &TfMain::mnuSendFeedbackClick);
    // Developer switches: part of the menu, never visible to the user.
    AddItem(help, "mbAbout", QStringLiteral("About"), 0, &TfMain::mbAboutClick)->setVisible(false);
    AddItem(help, "mbTogglePlan", QStringLiteral("Toggle Plan"), -1, &TfMain::mbTogglePlanClick)->setVisible(false);
    AddItem(help, "mbToggleOneOffs", QStringLiteral("Toggle One Offs"), -1, &TfMain::mbToggleOneOffsClick)->setVisible(false);
    AddItem(help, "mbToggleDebts", QStringLiteral("Toggle Debts"), -1, &TfMain::mbToggleDebtsClick)->setVisible(false);
    AddItem(help, "mbToggleLog", QStringLiteral("Toggle Log"), -1, &TfMain::mbToggleLogClick)->setVisible(false);
    // The visible About item opens the box from ShowAboutBox; the hidden mbAbout above opens the
    // compact one.
    AddItem(help, "mnuAboutNew", QStringLiteral("About"), 34, &TfMain::mnuAboutNewClick);
}

// tabIdxDebts and the other tab indexes used throughout index tcRight, so they depend on the order
// of the addTab calls below: Debts, Debt Reduction, Reports, Progress, Payment Rec, Log.
void TfMain::BuildLayout()
{
    auto *sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("sbMain"));
    // 22 is a floor; FitToFont raises it to the font's height plus 6.
    sb->setFixedHeight(22);
    sb->setSizeGripEnabled(true);
    lblNotice = new TStatusLine(sb);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // 813 wide where there is room; a narrow window elides it.
    lblNotice->setMaximumWidth(813);
    // A stretch of 1 gives the notice the spare width, while the plan status, as a permanent
    // widget, keeps its place at the right.
    sb->addWidget(lblNotice, 1);
    auto *status = new TStatusLine(sb);
    status->setObjectName(QStringLiteral("lblPlanStatus"));
    status->setAccessibleDescription(QStringLiteral("Your plan's outcome"));
    lblPlanStatus = status;
    sb->addPermanentWidget(lblPlanStatus);
    setStatusBar(sb);
    announcer = new TAnnouncer(this);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("lytMainHost"));
    auto *lytMain = new QHBoxLayout(central);
    lytMain->setObjectName(QStringLiteral("lytMain"));
    lytMain->setContentsMargins(4, 0, 4, 4);
    lytMain->setSpacing(0);

    auto *left = new QWidget(central);
    left->setObjectName(QStringLiteral("lytLeft"));
    // 230 wide and, below, 236 high are the design sizes; FitToFont raises them when the panels'
    // minimum size hints ask for more.
    left->setFixedWidth(230);
    auto *leftLayout = hostLayout(left, "lytLeftLayout");
    auto *planHost = new QWidget(left);
    planHost->setObjectName(QStringLiteral("lytPlanHost"));
    planHost->setFixedHeight(236);
    lytPlan = hostLayout(planHost, "lytPlan");
    auto *oneoffsHost = new QWidget(left);
    oneoffsHost->setObjectName(QStringLiteral("lytOneoffsHost"));
    // The 4-pixel top margin keeps the one-offs panel apart from the plan panel above it.
    lytOneoffs = hostLayout(oneoffsHost, "lytOneoffs", {0, 4, 0, 0});
    leftLayout->addWidget(planHost);
    // The plan host has a fixed height, so the one-offs panel takes the rest of the column's
    // height.
    leftLayout->addWidget(oneoffsHost, 1);

    auto *right = new QWidget(central);
    right->setObjectName(QStringLiteral("lytRight"));
    auto *rightLayout = hostLayout(right, "lytRightLayout", {4, 0, 0, 0});
    auto *pnlRight = new QWidget(right);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    auto *pnlLayout = hostLayout(pnlRight, "pnlRightLayout");
    tcRight = new QTabWidget(pnlRight);
    tcRight->setObjectName(QStringLiteral("tcRight"));
    tcRight->setAccessibleName(QStringLiteral("Plan pages"));
    // The developer pages below are hidden, not gone.
    SkipHiddenTabs(tcRight);
    pnlLayout->addWidget(tcRight);
    rightLayout->addWidget(pnlRight);

    lytMain->addWidget(left);
    lytMain->addWidget(right, 1);
    auto *scroll = new TContentScroll(this);
    scroll->setObjectName(QStringLiteral("scrMain"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the viewport's size, so the scroll bars appear only when the
    // window is smaller than the central widget's minimum size.
    scroll->setWidgetResizable(true);
    // Tab passes it by; it scrolls to whatever takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(central);
    setCentralWidget(scroll);

    // Created without a parent; addTab reparents the page to the tab widget.
    auto *tabDebts = new QWidget;
    tabDebts->setObjectName(QStringLiteral("tabDebts"));
    lytDebts = hostLayout(tabDebts, "lytDebts");
    tcRight->addTab(tabDebts, QStringLiteral("Debts"));

    // The two result pages paint on a background rectangle of their own, so
    // the theme decides their colour in one place.
    auto backgroundTab = [this](const char *tabName, const char *bgName, const char *layoutName,
                                const QString &text, QWidget *&bg) {
        auto *tab = new QWidget;
        tab->setObjectName(QLatin1String(tabName));
        // The outer layout is never looked up, so it gets no name.
        auto *l = hostLayout(tab, "");
        bg = new QWidget(tab);
        bg->setObjectName(QLatin1String(bgName));
        // A plain QWidget paints a style-sheet background only with this attribute;
        // MakeThemeAdjustments sets that background per theme.
        bg->setAttribute(Qt::WA_StyledBackground, true);
        l->addWidget(bg);
        tcRight->addTab(tab, text);
        // Returns the inner layout; FormCreate adds the page's panel to it.
        return hostLayout(bg, layoutName);
    };
    lytDebtReduction = backgroundTab("tabDebtReduction", "tabDebtReductionBG", "lytDebtReduction",
                                     QStringLiteral("Debt Reduction"), tabDebtReductionBG);
    lytReports = backgroundTab("tabReports", "tabReportsBG", "lytReports", QStringLiteral("Reports"), tabReportsBG);

    auto *tabProgress = new QWidget;
    tabProgress->setObjectName(QStringLiteral("tabProgress"));
    lytProgress = hostLayout(tabProgress, "lytProgress");
    tcRight->addTab(tabProgress, QStringLiteral("Progress"));

    auto *tabPaymentRec = new QWidget;
    tabPaymentRec->setObjectName(QStringLiteral("tabPaymentRec"));
    lytPaymentRec = hostLayout(tabPaymentRec, "lytPaymentRec");
    tcRight->addTab(tabPaymentRec, QStringLiteral("Payment Rec"));

    auto *tabLog = new QWidget;
    tabLog->setObjectName(QStringLiteral("tabLog"));
    auto *logLayout = hostLayout(tabLog, "lytLog");
    Memo1 = new QPlainTextEdit(tabLog);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(QStringLiteral("Log"));
    // Caps the log at 20000 blocks; the oldest lines are dropped as new ones arrive.
    Memo1->setMaximumBlockCount(20000);
    logLayout->addWidget(Memo1);
    tcRight->addTab(tabLog, QStringLiteral("Log"));

    // The Payment Rec and Log pages start hidden; only mbToggleLogClick shows them.
    tcRight->setTabVisible(tabIdxPaymentRec, false);
    tcRight->setTabVisible(tabIdxLog, false);
    SizeToPageInFront(tcRight, tabProgress);
}

// The steps run in order: the session first, then the panels built on it, then the connections
// between commands, session and window. After those come sizing and saved settings, and last a new
// plan for today shown through ReloadWorkingPlan.
void TfMain::FormCreate()
{
    // Before the panels that subscribe to it. Created after the window's
    // tabs, it is deleted after them, and so after every panel.
    m_session = new TPlanSession(m_db, this);
    // This holds only until InitializeForm applies the saved amount.
    m_session->SetMinPmtAllowed(DefaultMinPmtAllowed);
    connect(m_session, &TPlanSession::modificationChanged, this, [this] { UpdateWindowTitle(); });
    connect(m_session, &TPlanSession::documentChanged, this, [this] { UpdateWindowTitle(); });
    // Each panel is built on the session, and its top widget moves into the host layout that
    // BuildLayout made for it.
    fPlan = new TfPlan(*m_session, this, this);
    lytPlan->addWidget(fPlan->lytPlan);
    fOneoffs = new TfOneoffs(*m_session, this, this);
    // The tips are keyed by grid column: here columns 0 and 4 of the one-offs grid.
    FOneOffsGridToolTip = new TSGToolTip(this, this, fOneoffs->sgPayments, {{0, "Delete (Del)"}, {4, "Edit (Enter or F2)"}});
    lytOneoffs->addWidget(fOneoffs->lytOneoffs);
    fDebts = new TfDebts(*m_session, this, this);
    // The tips name the grid's keys, which do the same on the current row.
    FDebtsGridToolTip = new TSGToolTip(this, this, fDebts->sgDebts,
                                       {{TfDebts::colDelete, "Delete (Del)"}, {TfDebts::colMoveUp, "Move Up (Ctrl+Up)"},
                                        {TfDebts::colMoveDown, "Move Down (Ctrl+Down)"},
                                        {TfDebts::colEdit, "Edit (Enter or F2)"}});
    lytDebts->addWidget(fDebts->lytDebts);
    // Edit: the debts grid's commands and keys, where people look for them.
    QMenu *edit = new QMenu(QStringLiteral("&Edit"), menuBar());
    edit->setObjectName(QStringLiteral("mbEdit"));
    edit->addActions(fDebts->GridActions());
    // The grid's actions are refreshed just before the menu opens, so their enabled state fits the
    // current row.
    connect(edit, &QMenu::aboutToShow, fDebts, &TfDebts::UpdateGridActions);
    // Puts Edit before Date Finder; this needs the mbDateFinder menu from BuildMenus, since
    // findChild returns null when no child matches.
    menuBar()->insertMenu(findChild<QMenu *>(QStringLiteral("mbDateFinder"))->menuAction(), edit);
    fPaymentRec = new TfPaymentRec(*m_session, this);
    lytPaymentRec->addWidget(fPaymentRec->lytPaymentRec);
    fDebtReduction = new TfDebtReduction(*m_session, this);
    lytDebtReduction->addWidget(fDebtReduction->lytDebtReduction);
    fReports = new TfReports(*m_session, this, this);
    lytReports->addWidget(fReports->lytReports);
    fProgress = new TfProgress(this);
    // The progress page is not given the session when built; Follow attaches it afterwards.
    fProgress->Follow(*m_session);
    lytProgress->addWidget(fProgress);
    // The commands need the plan panel and the announcer, so they are created after both.
    m_commands = new TPlanCommands(*m_session, *fPlan, *announcer, this);
    // The File and Progress menus run the plan's life cycle; the window shows
    // the plan it leaves.
    const std::pair<const char *, void (TPlanCommands::*)()> commands[] = {
        {"mbNewPaymentPlan", &TPlanCommands::New}, {"mbOpenExistingPlan", &TPlanCommands::Open},
        {"mbSavePaymentPlan", &TPlanCommands::Save}, {"mbPaymentPlanSaveAs", &TPlanCommands::SaveAs},
        {"mbExportSchedulesCsv", &TPlanCommands::ExportSchedules}, {"mbRecordBalances", &TPlanCommands::RecordBalances},
        {"mbUndoCheckIn", &TPlanCommands::UndoCheckIn}, {"mbStartOver", &TPlanCommands::StartOver},
        {"mbExportPlan", &TPlanCommands::ExportPlan}, {"mbImportDebts", &TPlanCommands::ImportDebts},
        {"mbUndoImport", &TPlanCommands::UndoImport}, {"mbRestoreBackup", &TPlanCommands::RestoreBackup}};
    // The commands object is the context, so each connection ends if it is destroyed; ImportPlan
    // is connected separately below through a Guarded lambda.
    for (const auto &[name, command] : commands)
        connect(findChild<QAction *>(QLatin1String(name)), &QAction::triggered, m_commands, GuardedSlot(m_commands, command));
    connect(findChild<QAction *>(QStringLiteral("mbImportPlan")), &QAction::triggered, m_commands,
            [this] { Guarded([this] { m_commands->ImportPlan(); }); });
    auto *undoImport = findChild<QAction *>(QStringLiteral("mbUndoImport"));
    // Sets the starting state, then follows every later change through undoImportChanged.
    undoImport->setEnabled(m_session->CanUndoImport());
    connect(m_session, &TPlanSession::undoImportChanged, undoImport, &QAction::setEnabled);
    // Said once, and never in the middle of the step that met it.
    connect(m_session, &TPlanSession::backupProblem, this, [](const QString &message) {
        // The queued connection delivers the signal once the emitting code has returned to the
        // event loop, and singleShot defers the modal dialog by one more pass, so the dialog does
        // not open during the session's step.
        QTimer::singleShot(0, [message] { KxMsgDialog(message, mkWarning); });
    }, Qt::QueuedConnection);
    connect(fProgress, &TfProgress::recordBalancesClicked, m_commands, GuardedSlot(m_commands, &TPlanCommands::RecordBalances));
    // A loaded plan replaces everything the panels show, so the whole working plan is reloaded.
    connect(m_commands, &TPlanCommands::loaded, this, &TfMain::ReloadWorkingPlan);
    // After a check-in the plan is reloaded; UpdateTabs, run by the reload, enables Progress when
    // the plan is followed, and only then is the tab brought forward.
    connect(m_commands, &TPlanCommands::checkedIn, this, [this] {
        ReloadWorkingPlan();
        if (tcRight->isTabEnabled(tabIdxProgress))
            tcRight->setCurrentIndex(tabIdxProgress);
    });
    // Tab runs down the left column, then to the tab bar above the pages.
    setTabOrder(fOneoffs->sgPayments, tcRight);

    // The debt reduction page's own buttons lead to the same actions as the Date Finder and
    // Compare menu items.
    connect(fDebtReduction, &TfDebtReduction::dateFinderRequested, this, GuardedSlot(this, &TfMain::ShowDateFinder));
    connect(fDebtReduction, &TfDebtReduction::compareRequested, this, GuardedSlot(this, &TfMain::mbCompareStrategiesClick));
    // The window follows the session for its tabs, title and status line;
    // the pages follow it themselves.
    connect(m_session, &TPlanSession::planChanged, this, [this](TPlanSession::Changes what) {
        // An edit of the debts, the one-offs or their order is said even when
        // the outcome stays: the person hears that it was done.
        if (what == TPlanSession::WholePlan)
            m_sayOutcome = SayOutcome::No;
        else if (what & (TPlanSession::Strategy | TPlanSession::Debts | TPlanSession::Order | TPlanSession::OneOffs))
            m_sayOutcome = SayOutcome::Always;
        else
            m_sayOutcome = SayOutcome::IfChanged;
        // Only the exact WholePlan value silences the next line; UpdatePlanStatus reads
        // m_sayOutcome on the next figuresChanged and sets it back to No. A change of the debts or
        // their order can enable or disable tabs.
        if (what & (TPlanSession::Debts | TPlanSession::Order))
            UpdateTabs();
        if (what & TPlanSession::PlanFields)
            UpdateWindowTitle();
    });
    // The status line is rebuilt each time the figures change; the flag set above decides whether
    // it is spoken.
    connect(m_session, &TPlanSession::figuresChanged, this, [this] { Guarded([this] { UpdatePlanStatus(); }); });

    connect(m_session, &TPlanSession::progressChanged, this, [this] { Guarded([this] { UpdateProgress(); }); });
    // The undo and start over items say whether there is anything to undo.
    auto *progressMenu = findChild<QMenu *>(QStringLiteral("mbProgress"));
    // Each time the Progress menu opens, its two items are enabled from the session's state at
    // that moment.
    connect(progressMenu, &QMenu::aboutToShow, this, [this] {
        Guarded([this] {
            findChild<QAction *>(QStringLiteral("mbUndoCheckIn"))->setEnabled(m_session->HasCheckIns());
            findChild<QAction *>(QStringLiteral("mbStartOver"))->setEnabled(m_session->IsFollowed());
        });
    });

    GuardBoxWheel(centralWidget());
    // The panels' real sizes must be known before InitializeForm sets the window's minimum size
    // from minimumSizeHint.
    FitToFont();
    InitializeForm();
    // The window opens on a new plan dated today; ReloadWorkingPlan puts it into the panels.
    m_session->New(Clock::Today());
    ReloadWorkingPlan();
}

void TfMain::FitToFont()
{
    // The fixed sizes suit the design's font; a wider or larger desktop font
    // gets what the panels' layouts ask for.
    auto *left = findChild<QWidget *>(QStringLiteral("lytLeft"));
    auto *planHost = findChild<QWidget *>(QStringLiteral("lytPlanHost"));
    // qMax keeps the design size as a floor: a hint of 250 gives 250, while one of 200 keeps 236.
    planHost->setFixedHeight(qMax(236, planHost->minimumSizeHint().height()));
    left->setFixedWidth(qMax(230, left->minimumSizeHint().width()));
    // For example, a font 18 pixels high gives a 24-pixel status bar, and one 14 high gives 20, so
    // 22 is kept.
    statusBar()->setFixedHeight(qMax(22, lblNotice->fontMetrics().height() + 6));
}

// Collects each screen's available area, works out the frame's thickness and asks FitOnScreens for
// a placement and a minimum size. It then applies whichever of these differs from the window's
// current state.
void TfMain::KeepOnScreen()
{
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens << s->availableGeometry();
    const Qt::WindowStates state = windowState();
    // A maximized window keeps its normal size for when it is restored.
    const QRect client = (state & Qt::WindowMaximized) && isVisible() ? normalGeometry() : geometry();
    // Before the window is visible its frame is taken equal to the client rectangle, which makes
    // all four margins zero.
    const QRect frame = isVisible() ? frameGeometry() : client;
    // Each margin is the frame's thickness on that side: a client left edge at 108 and a frame
    // left edge at 100 give a left margin of 8.
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    const TWindowPlacement p = FitOnScreens(client, margins, minimumSize(), screens);
    // The minimum size may shrink, so the window can fit a screen smaller than the design size.
    if (p.MinimumSize != minimumSize())
        setMinimumSize(p.MinimumSize);
    // A placement equal to the current geometry needs no change.
    if (p.Geometry == client)
        return;
    // A maximized or full-screen window leaves that state for a moment, so the new geometry
    // becomes its normal one, and then returns to it.
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        setGeometry(p.Geometry);
        setWindowState(state);
    } else {
        setGeometry(p.Geometry);
    }
}

// Sets the design size and place first; the saved settings, loaded with the window passed in, come
// after, and theme-dependent work runs once the theme is known.
void TfMain::InitializeForm()
{
    setContentsMargins(0, 0, 0, 0);
    // The design minimum of 926 by 520 is raised in either direction where the layouts need more.
    setMinimumSize(QSize(926, 520).expandedTo(minimumSizeHint()));
    setGeometry(40, 40, 974, 547);
    SetDebtsTabActive();
    const TPreferences prefs = TAppinfo::LoadConfigSettings(*this, Theme::Current());
    ApplyTheme(prefs.Theme);
    ApplyMinPmtAllowed(prefs.MinPmtAllowed);
    // Follows ApplyTheme so the title bar matches the theme just loaded.
    UseDarkTitleBar(this, Theme::IsDark());
    UpdateWindowTitle();
    lblNotice->SetLine(TAppinfo::NoticeText());
    // Writes the session's sort clause to the log without the modified line.
    Log(QStringLiteral("SQL ORDER BY = ") + m_session->SortClause(), false);
    UpdateTabs();
    MakeThemeAdjustments();
}

// The Debts tab is brought forward again after the panels are filled, so the window shows it
// whatever tab the loading left in front.
void TfMain::ReloadWorkingPlan()
{
    // From the Debts tab nothing recomputes while the plan is half loaded.
    SetDebtsTabActive();
    fPlan->ShowStoredPlan();
    // An entry left in update mode must not apply to a payment of this plan.
    fOneoffs->ResetEntryFields(1);
    fOneoffs->SQLDataToGrid();
    SetDebtsTabActive();
    UpdateTabs();
    fPlan->ParkFocus();
}

// Before fPlan exists the title is the product name alone. Otherwise a plan named "Home" gives
// "Home[*] — " and the product name, and Qt shows its modified mark in place of "[*]" or removes
// it. A name such as "a[*]b" is stored as "a[*][*]b", which Qt shows as the literal "[*]".
void TfMain::UpdateWindowTitle()
{
    const QString product = QString::fromLatin1(TAppinfo::ProductName);
    // The title and modified flag from before the change, kept to tell whether anything changed.
    const std::pair<QString, bool> before(windowTitle(), isWindowModified());
    if (!fPlan) {
        setWindowTitle(product);
    } else {
        // "[*]" is where Qt puts the modified mark; one typed in a name is text.
        QString name = m_session->PlanName();
        name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        setWindowTitle(QStringLiteral("%1[*] \u2014 %2").arg(name, product));
        setWindowModified(m_session && m_session->IsModified());
    }
    // Qt changes the title on screen but tells assistive technology nothing;
    // the title is the window's name there.
    if (std::pair(windowTitle(), isWindowModified()) != before) {
        QAccessibleEvent e(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&e);
    }
}

// Appends to the hidden log page; with IncludeModified it adds a second line, "Modified = True" or
// "Modified = False".
void TfMain::Log(const QString &AValue, bool IncludeModified)
{
    Memo1->appendPlainText(AValue);
    if (IncludeModified)
        Memo1->appendPlainText(QStringLiteral("Modified = ")
                               + (m_session->IsModified() ? QStringLiteral("True") : QStringLiteral("False")));
}

void TfMain::UpdateTabs()
{
    // Without a session, or with no debts, the three result tabs are disabled.
    const bool hasDebts = m_session && m_session->Plan().HasDebts();
    // Disabling the tab in front would bring the next one forward, which
    // recomputes a plan without debts.
    if (!hasDebts)
        SetDebtsTabActive();
    // The indexes are converted to int so that all three share one type in the initializer list.
    for (int i : {int(tabIdxPaymentRec), int(tabIdxDebtReduction), int(tabIdxReports)})
        tcRight->setTabEnabled(i, hasDebts);
    UpdateProgress();
    // Called after every change of the debts list.
    UpdatePlanStatus();
}

void TfMain::SetDebtsTabActive()
{
    tcRight->setCurrentIndex(tabIdxDebts);
}

// Date Finder and Compare use this to test whether the plan has debts, since UpdateTabs ties the
// tab's enabled state to HasDebts.
bool TfMain::DebtReductionTabEnabled() const
{
    return tcRight->isTabEnabled(tabIdxDebtReduction);
}

// Builds one of three lines: debt-free when nothing is owed, a summary of the plan strategy's run,
// or an empty line. A finished run of 30 months reads "Name: debt-free", the debt-free month, "30
// months, interest" and the formatted total; a run of 1 month says "1 month".
void TfMain::UpdatePlanStatus()
{
    // Panels built before the session report their first state early.
    if (!m_session || !lblPlanStatus)
        return;
    QString line;
    try {
        // The plan's own run only: the comparison's other runs would say nothing here.
        if (m_session->Figures().OwesNothing()) {
            line = QStringLiteral("Nothing is owed: the plan is debt-free.");
        } else if (const TStrategyResult &s = m_session->Figures().Plan; s.IsPlanStrategy) {
            const QString months = s.Months == 1 ? QStringLiteral("1 month") : QStringLiteral("%1 months").arg(s.Months);
            line = s.Finished ? QStringLiteral("%1: debt-free %2, %3, interest %4")
                                    .arg(s.Name, TfPayoffComparison::MonthText(s.DebtFreeDate), months,
                                         FormatThousands(s.TotalInterest))
                              : QStringLiteral("%1: not debt-free within %2, interest %3")
                                    .arg(s.Name, months, FormatThousands(s.TotalInterest));
        }
    } catch (const std::exception &) {
        // The line only repeats the plan; a failure is told where it happens.
    }
    // Always speaks even an unchanged line, IfChanged speaks only when SetLine reports a new line,
    // and No stays silent. The reset that follows limits speaking to the change that set the flag.
    const bool isNew = lblPlanStatus->SetLine(line);
    if (m_sayOutcome == SayOutcome::Always || (m_sayOutcome == SayOutcome::IfChanged && isNew))
        announcer->Say(line);
    m_sayOutcome = SayOutcome::No;
}

void TfMain::MakeThemeAdjustments()
{
    const bool dark = Theme::IsDark();
    const QString bg = dark ? QStringLiteral("#333333") : QStringLiteral("#FFFFFF");
    // The id selector limits the colour to the background widget itself and keeps it off the
    // page's children; dark uses #333333 and light uses white.
    tabDebtReductionBG->setStyleSheet(QStringLiteral("#tabDebtReductionBG { background-color: %1; }").arg(bg));
    tabReportsBG->setStyleSheet(QStringLiteral("#tabReportsBG { background-color: %1; }").arg(bg));
    // Both grid tooltips drop their shadow in the dark theme.
    FOneOffsGridToolTip->SetShadowEnabled(!dark);
    FDebtsGridToolTip->SetShadowEnabled(!dark);
    fPlan->MakeThemeAdjustments();
    fDebts->MakeThemeAdjustments();
    fOneoffs->MakeThemeAdjustments();
    fDebtReduction->MakeThemeAdjustments();
    fProgress->MakeThemeAdjustments(dark);
    fReports->UpdateInstructionTextAppearance();
    // The theme's style sheet changes what the panels need.
    FitToFont();
}

void TfMain::mbPrintWorksheetClick()
{
    fReports->btnDataEntryWorksheetClick();
}

void TfMain::mbExitClick()
{
    m_db.Disconnect();
    close();
}

// The menu item acts like the page's own control: it needs debts, brings Debt Reduction forward
// and then runs that page's handler.
void TfMain::mbDateFinderUseClick()
{
    if (!DebtReductionTabEnabled()) {
        KxMsgDialog(QString::fromLatin1(kDateFinderNeedsDebts), mkInformation);
        return;
    }
    tcRight->setCurrentIndex(tabIdxDebtReduction);
    fDebtReduction->lblDebtFreeDateClick();
}

void TfMain::mbCompareStrategiesClick()
{
    if (!DebtReductionTabEnabled()) {
        KxMsgDialog(QString::fromLatin1(kCompareNeedsDebts), mkInformation);
        return;
    }
    // The dialog is owned by the unique_ptr and deleted when the method returns; exec blocks until
    // it closes.
    const std::unique_ptr<TfPayoffComparison> dlg = NewPayoffComparison();
    dlg->exec();
    // Returns activation to the main window after the modal dialog.
    activateWindow();
}

// A failure in IsFollowed counts as not followed, which disables the tab and the reports' progress
// option.
void TfMain::UpdateProgress()
{
    bool followed = false;
    try {
        followed = m_session->IsFollowed();
    } catch (const std::exception &) {
        // The tab only repeats the check-ins; a failure is told where it happens.
    }
    // Disabling the tab in front would bring another forward.
    if (!followed && tcRight->currentIndex() == tabIdxProgress)
        SetDebtsTabActive();
    tcRight->setTabEnabled(tabIdxProgress, followed);
    fReports->SetProgressAvailable(followed);
    tcRight->setTabToolTip(tabIdxProgress, followed ? QString() : QString::fromLatin1(kProgressTabNotFollowed));
}

// A chosen strategy goes straight to the plan panel. The print lambda uses the dialog as both its
// context and the preview's parent, so it lives no longer than the dialog, and the preview is
// modal over it.
std::unique_ptr<TfPayoffComparison> TfMain::NewPayoffComparison()
{
    auto dlg = std::make_unique<TfPayoffComparison>(*m_session, this);
    connect(dlg.get(), &TfPayoffComparison::strategyChosen, fPlan, &TfPlan::ChooseStrategy);
    connect(dlg.get(), &TfPayoffComparison::printRequested, dlg.get(), [this, parent = dlg.get()](const TPayoffAnalysis &analysis) {
        TReportPreview preview(ProducePayoffComparison(analysis, m_session->PlanName(), Clock::Today()),
                               TPayoffComparisonReport::Caption(), parent);
        preview.exec();
    });
    UseDarkTitleBar(dlg.get(), Theme::IsDark());
    return dlg;
}

// The dialog lives on the stack, and the hold on the announcer lasts until the method returns,
// covering the recompute that SetPledgeMoney causes.
void TfMain::ShowDateFinder()
{
    TfDateFinder dlg(m_session->Engine(), this);
    UseDarkTitleBar(&dlg, Theme::IsDark());
    // The new outcome is said with the amount that made it.
    const TAnnouncer::Hold hold(*announcer);
    if (dlg.exec() == QDialog::Accepted) {
        const TDateFinderResult found = m_session->DateFinder(dlg.ChosenMonths());
        // The pledge field stores, marks and recomputes as for a typed amount.
        if (found.Reached) {
            // No decimals are kept: 412.6 becomes "413", which is what the pledge field gets and
            // what is spoken.
            const QString amount = QString::number(found.PledgeMoney, 'f', 0);
            fPlan->SetPledgeMoney(amount);
            announcer->Say(QStringLiteral("Pledge money set to %1. %2")
                               .arg(FormatNumber(amount.toDouble(), 2), lblPlanStatus->accessibleName()));
        } else {
            // When no amount reaches the chosen months, the dialog's message names the target and
            // the upper amount instead.
            KxMsgDialog(dlg.NotReachedMessage(found.TargetMonths, found.UpperAmount), mkInformation);
        }
    }
    activateWindow();
}

void TfMain::mbDateFinderLearnClick()
{
    TfDateFinder::OpenHelpPage();
}

void TfMain::mbDateFinderVideoClick()
{
    // Each link passes its own label to BuildTrackedUrl, so each menu item is told apart.
    OpenURL(BuildTrackedUrl(QLatin1String(kDateFinderVideoUrl), QStringLiteral("menu_date_finder_watch_video")));
}

void TfMain::mbOnlineHelpClick()
{
    OpenURL(BuildTrackedUrl(QLatin1String(TAppinfo::HelpBaseUrl) + QStringLiteral("quick-start-guide.php"),
                            QStringLiteral("menu_help_quick_start_guide")));
}

void TfMain::mbYouTubeVideosClick()
{
    OpenURL(BuildTrackedUrl(QLatin1String(kVideoChannelUrl), QStringLiteral("menu_help_youtube_videos")));
}

void TfMain::mnuSendFeedbackClick()
{
    OpenURL(SupportMailLink());
}

void TfMain::mbAboutClick()
{
    ShowCompactAboutBox();
}

void TfMain::mnuAboutNewClick()
{
    ShowAboutBox();
}

// Only shows the program asks for, not spontaneous ones from the window system such as a restore,
// rerun the sizing and the debts grid's header menu setup.
void TfMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Only a polished window knows what its panels need.
    if (!e->spontaneous())
        FitToFont();
    // FormShow: the header menu needs the header as it is on screen.
    if (!e->spontaneous() && fDebts)
        fDebts->InitializeDebtGridHeaderPopup();
}

// The fit runs once, the first time the window is visible and its frame differs from its geometry,
// meaning a frame has been added. It is deferred with singleShot so it runs after this event is
// handled.
bool TfMain::event(QEvent *e)
{
    // Placed before the window manager framed it, the title bar may lie off
    // the screen; the frame is known once the window is active.
    if (!m_frameFitted && (e->type() == QEvent::WindowActivate || e->type() == QEvent::Move) && isVisible()
        && frameGeometry() != geometry()) {
        m_frameFitted = true;
        QTimer::singleShot(0, this, [this] { KeepOnScreen(); });
    }
    return QMainWindow::event(e);
}

void TfMain::mbDefaultScreenSizeClick()
{
    // Leaves the maximized or full-screen state first, so that resize sets the size it will keep,
    // 1070 by 601.
    if (!IsNormalState())
        showNormal();
    resize(1070, 601);
}

void TfMain::mbTogglePlanClick()
{
    fPlan->lytPlan->setVisible(!fPlan->lytPlan->isVisible());
}

void TfMain::mbToggleOneOffsClick()
{
    fOneoffs->lytOneoffs->setVisible(!fOneoffs->lytOneoffs->isVisible());
}

void TfMain::mbToggleDebtsClick()
{
    tcRight->setVisible(!tcRight->isVisible());
}

// Each of the two developer tabs toggles on its own; both start hidden, so they show and hide
// together. Payment Rec's logging follows its visibility.
void TfMain::mbToggleLogClick()
{
    tcRight->setTabVisible(tabIdxLog, !tcRight->isTabVisible(tabIdxLog));
    const bool rec = !tcRight->isTabVisible(tabIdxPaymentRec);
    tcRight->setTabVisible(tabIdxPaymentRec, rec);
    fPaymentRec->SetLogging(rec);
}

void TfMain::MinPmtAllowedClick(QAction *Sender)
{
    // Set before the change, so an outcome that ApplyMinPmtAllowed produces while it runs is
    // spoken even when the line is the same.
    m_sayOutcome = SayOutcome::Always;
    ApplyMinPmtAllowed(Sender->data().toInt());
    // An amount that was already in use changed nothing to say.
    m_sayOutcome = SayOutcome::No;
}

void TfMain::ThemeStyleClick(QAction *Sender)
{
    // Any item other than mbThemeLight selects the dark theme.
    ApplyTheme(Sender->objectName() == QLatin1String("mbThemeLight") ? tsLight : tsDark);
    UseDarkTitleBar(this, Theme::IsDark());
    MakeThemeAdjustments();
}

double TfMain::ColumnWidth(Column c) const
{
    // c indexes this four-entry table, so it must be 0 to 3, in the order debt type, creditor
    // name, balance, payment; SetColumnWidth uses the same table.
    static const int columns[] = {TfDebts::colDebtType, TfDebts::colCreditorName, TfDebts::colBalance, TfDebts::colPayment};
    return fDebts->sgDebts->columnWidth(columns[c]);
}

void TfMain::SetColumnWidth(Column c, int w)
{
    static const int columns[] = {TfDebts::colDebtType, TfDebts::colCreditorName, TfDebts::colBalance, TfDebts::colPayment};
    fDebts->sgDebts->setColumnWidth(columns[c], w);
}

void TfMain::SetFormLeft(int v)
{
    // Moves the window's left edge and keeps its size; SetFormTop does the same for the top edge.
    QRect g = geometry();
    g.moveLeft(v);
    setGeometry(g);
}

void TfMain::SetFormTop(int v)
{
    QRect g = geometry();
    g.moveTop(v);
    setGeometry(g);
}

void TfMain::SetFormHeight(int v)
{
    resize(width(), v);
}

void TfMain::SetFormWidth(int v)
{
    resize(v, height());
}

void TfMain::SetMaximized(bool v)
{
    // Only the maximized flag changes; any other state bits are kept.
    setWindowState(v ? (windowState() | Qt::WindowMaximized) : (windowState() & ~Qt::WindowMaximized));
}

// The window may close only when AskToSaveChanges returns true; an exception shows its message and
// keeps the window open.
bool TfMain::FormCloseQuery()
{
    try {
        return m_commands->AskToSaveChanges();
    } catch (const std::exception &e) {
        // A failed save keeps the window open, so the edits are not lost.
        KxMsgDialog(QString::fromUtf8(e.what()), mkError);
        return false;
    }
}

void TfMain::closeEvent(QCloseEvent *e)
{
    // A refused close ignores the event, so the window stays and nothing is saved.
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

// Saves the current theme and minimum payment amount together with the window, which
// SaveConfigSettings receives.
void TfMain::FormClose()
{
    // The old file stays whole when the new one cannot be written; the
    // window still closes, as only its size and choices are lost.
    try {
        TAppinfo::SaveConfigSettings(*this, {Theme::Current(), m_session->MinPmtAllowed()});
    } catch (const std::exception &e) {
        KxMsgDialog(QStringLiteral("Orvessa could not save its settings (window size, theme, minimum payment): %1\n"
                                   "The settings saved before stay as they were. Free some disk space so that "
                                   "they are saved next time.")
                        .arg(QString::fromUtf8(e.what())),
                    mkError);
    }
}
