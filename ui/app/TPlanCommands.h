#pragma once
// The plan's life cycle and following, as the menus ask for them: each
// command asks what it must (save first? which plan? which month?), runs one
// step of the session, says the outcome and gives the focus back to where
// the person was. The window shows what the session then holds.

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;
class TAnnouncer;
class TPlanSession;
class TfPlan;

class TPlanCommands : public QObject {
    Q_OBJECT
public:
    // Where the CSV export asks; tests replace these.
    struct ExportSeams {
        // The file a person chose, "" when cancelled. Offers CSV files.
        std::function<QString(QWidget *parent, const QString &suggested)> GetSaveFileName;
        // True to replace the files that already exist.
        std::function<bool(const QStringList &existing)> ConfirmOverwrite;
    };
    static ExportSeams &DefaultExportSeams();

    // Dialogs open over `window`; `plan` holds entries that are stored before
    // a save.
    TPlanCommands(TPlanSession &session, TfPlan &plan, TAnnouncer &announcer, QWidget *window);

    void New();
    void Open();
    void Save();
    void SaveAs();
    // Both schedules and the strategy comparison as three CSV files.
    void ExportSchedules();
    // Following the plan: the balances now, the latest of them undone, or
    // the plan as started and every check-in dropped.
    void RecordBalances();
    void UndoCheckIn();
    void StartOver();
    // Plans kept and moved: a plan file written or added, debts read from a
    // spreadsheet (and taken back), the database put back from a backup.
    void ExportPlan();
    void ImportPlan(const QString &path = QString());
    void ImportDebts();
    void UndoImport();
    void RestoreBackup();

    // The save prompt: false when the user cancels.
    bool AskToSaveChanges();
    // Opens a saved plan as the history would. A plan that is not saved
    // leaves the working plan as it is and returns false.
    bool OpenSavedPlan(int planId);
    // Opens a saved plan named by id or exact name, after the save prompt
    // when the open plan has changes. An unknown plan is reported and the
    // open plan stays.
    void OpenPlanByName(const QString &plan);
    // False when the plan could not be saved; the person was told why.
    bool SaveIfEntriesAllow();

signals:
    // Another plan is in the working tables.
    void loaded();
    // A check-in changed the working plan: it is shown with its progress.
    void checkedIn();

private:
    // Runs one session step; a failure is told in a box and leaves the plan
    // and the window as they were. False then.
    bool TryChange(const QString &action, const std::function<void()> &change);
    // False, after saying which entry and why, when a box shows a refused
    // value: nothing is saved then.
    bool EntriesCanBeSaved();
    // After a plan is loaded: the focus back on `before`, else the first field.
    void ReturnFocus(QWidget *before);
    // A plan is followed from its saved copy: false when it is not saved
    // (and the person chose not to save it) or has changes left unsaved.
    bool PlanReadyToFollow();
    void ShowFollowedPlan(QWidget *before);

    TPlanSession &m_session;
    TfPlan &m_plan;
    TAnnouncer &m_announcer;
    QWidget *m_window;
};
