#pragma once
// The main window: the frame that hosts every panel, builds the menus and
// routes them (the plan's life cycle to TPlanCommands), decides which tabs are
// usable, and switches the theme and the payment floor. What a panel or page
// shows it takes from the session itself.

#include "settings/TAppinfo.h"
#include "ui/app/TPlanCommands.h"
#include "ui/widgets/TMainHost.h"
#include "ui/widgets/TStatusLine.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QVBoxLayout;
class TAnnouncer;
class TdmSQLite;
class TfDebtReduction;
class TfDebts;
class TfOneoffs;
class TfPaymentRec;
class TfProgress;
class TPlanSession;
class TfPayoffComparison;
class TfPlan;
class TSGToolTip;
class TfReports;

class TfMain : public QMainWindow, public TConfigTarget, public TMainHost {
    Q_OBJECT
public:
    enum TabIndex { tabIdxDebts, tabIdxDebtReduction, tabIdxReports, tabIdxProgress, tabIdxPaymentRec, tabIdxLog };

    // Where the CSV export asks; tests replace these.
    using ExportSeams = TPlanCommands::ExportSeams;
    static ExportSeams &DefaultExportSeams() { return TPlanCommands::DefaultExportSeams(); }

    // FormCreate: builds the window and its panels and starts a new, empty
    // working plan.
    explicit TfMain(TdmSQLite &db, QWidget *parent = nullptr);
    ~TfMain() override;

    void FitToFont();
    // Moves and shrinks the window onto a screen it fits when the settings
    // put it off every screen or make it larger than the screen.
    void KeepOnScreen();
    void InitializeForm();
    // The panels show the plan the working tables now hold.
    void ReloadWorkingPlan();
    void MakeThemeAdjustments();
    // The plan's life cycle, as the File and Progress menus run it.
    TPlanCommands &Commands() { return *m_commands; }
    bool OpenSavedPlan(int PlanID) { return m_commands->OpenSavedPlan(PlanID); }
    void OpenPlanByName(const QString &plan) { m_commands->OpenPlanByName(plan); }

    // TMainHost
    void Log(const QString &AValue, bool IncludeModified) override;
    void UpdateTabs();
    void SetDebtsTabActive() override;
    bool DebtReductionTabEnabled() const;

    // TConfigTarget
    void SetFormLeft(int v) override;
    void SetFormTop(int v) override;
    void SetFormHeight(int v) override;
    void SetFormWidth(int v) override;
    void SetMaximized(bool v) override;
    bool IsMaximized() const override { return isMaximized(); }
    bool IsNormalState() const override { return !isMaximized() && !isMinimized() && !isFullScreen(); }
    int FormTop() const override { return geometry().top(); }
    int FormLeft() const override { return geometry().left(); }
    int FormHeight() const override { return geometry().height(); }
    int FormWidth() const override { return geometry().width(); }
    double ColumnWidth(Column c) const override;
    void SetColumnWidth(Column c, int w) override;

    // Panels, created once and kept for the whole run; widgets of this window.
    TfPlan *fPlan = nullptr;
    TfOneoffs *fOneoffs = nullptr;
    TfDebts *fDebts = nullptr;
    TPlanSession &Session() { return *m_session; }

    TfPaymentRec *fPaymentRec = nullptr;
    // The open plan; every panel and page subscribes to it.
    TPlanSession *m_session = nullptr;
    TfDebtReduction *fDebtReduction = nullptr;
    TfReports *fReports = nullptr;
    TfProgress *fProgress = nullptr;

    QTabWidget *tcRight = nullptr;
    QWidget *tabDebtReductionBG = nullptr;
    QWidget *tabReportsBG = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // the developer log, on the hidden Log tab
    TStatusLine *lblNotice = nullptr;
    // The open plan's outcome in one line, said again to a screen reader
    // whenever a change alters it.
    TStatusLine *lblPlanStatus = nullptr;
    // Says each command's outcome to a screen reader, wherever the focus is.
    TAnnouncer *announcer = nullptr;
    // Name the icon columns of the two grids under the mouse.
    TSGToolTip *FOneOffsGridToolTip = nullptr;
    TSGToolTip *FDebtsGridToolTip = nullptr;

    // The comparison window over the working plan, wired to this window.
    std::unique_ptr<TfPayoffComparison> NewPayoffComparison();

public slots:
    void mbPrintWorksheetClick();
    void mbExitClick();
    void mbDateFinderUseClick();
    void mbCompareStrategiesClick();
    void mbDateFinderLearnClick();
    void mbDateFinderVideoClick();
    void mbDefaultScreenSizeClick();
    void mbOnlineHelpClick();
    void mbYouTubeVideosClick();
    void mnuSendFeedbackClick();
    void mbAboutClick();
    void mnuAboutNewClick();
    void mbTogglePlanClick();
    void mbToggleOneOffsClick();
    void mbToggleDebtsClick();
    void mbToggleLogClick();
    void MinPmtAllowedClick(QAction *Sender);
    void ThemeStyleClick(QAction *Sender);

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;

private:
    void FormCreate();
    // The style file, the palette and the menu's check mark.
    void ApplyTheme(TkxThemeStyle style);
    // The session's payment floor and the menu's check mark; an amount the
    // menu does not offer becomes the default.
    void ApplyMinPmtAllowed(int amount);
    void BuildMenus();
    void BuildLayout();
    QAction *AddItem(QMenu *menu, const char *name, const QString &text, int icon, void (TfMain::*slot)());
    // The stored plan name and the modified mark, as desktops show them.
    void UpdateWindowTitle();
    bool FormCloseQuery();
    void FormClose();
    // The Date Finder dialog and, on OK, its search into the pledge money.
    void ShowDateFinder();
    // The status line after a change; a line that stays the same is not
    // said again, so a change that reaches the window twice speaks once.
    void UpdatePlanStatus();
    // The Progress tab: usable once the plan is followed.
    void UpdateProgress();

    TdmSQLite &m_db;
    TPlanCommands *m_commands = nullptr;
    QVBoxLayout *lytPlan = nullptr;
    QVBoxLayout *lytOneoffs = nullptr;
    QVBoxLayout *lytDebts = nullptr;
    QVBoxLayout *lytPaymentRec = nullptr;
    QVBoxLayout *lytDebtReduction = nullptr;
    QVBoxLayout *lytReports = nullptr;
    QVBoxLayout *lytProgress = nullptr;
    QActionGroup *m_minPmtGroup = nullptr;
    QActionGroup *m_themeGroup = nullptr;
    // The window manager's frame is known only some time after the first show.
    bool m_frameFitted = false;
    // Whether the next status line is said: an edit's outcome is, even when it
    // stays the same; a plan loaded says nothing of its own.
    enum class SayOutcome { No, IfChanged, Always };
    SayOutcome m_sayOutcome = SayOutcome::No;
};
