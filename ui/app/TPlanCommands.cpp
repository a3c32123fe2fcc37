/*
 * Carries out each plan command from the menus against one TPlanSession, with TfPlan holding the
 * entries typed into the window. New, Open, OpenPlanByName and RestoreBackup first go through
 * AskToSaveChanges. Each session step runs inside TryChange, so a thrown error becomes a message
 * box and the command stops. On success a command emits loaded (or checkedIn after a check-in),
 * puts the focus back and announces the outcome through TAnnouncer. A save is refused while a
 * field holds a rejected value, or when another saved plan already has the name; file export and
 * import are handed to PlanFileActions, TfImportDebts and ScheduleExport.
 */
#include "ui/app/TPlanCommands.h"

#include "ui/app/PlanFileActions.h"
#include "ui/editing/TfImportDebts.h"

#include "base/Clock.h"
#include "reports/ReportFormat.h"
#include "store/PlanLookup.h"
#include "store/ScheduleExport.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"
#include "ui/editing/TfPlan.h"
#include "ui/plans/TSessionCheckIns.h"
#include "ui/plans/TfChooser.h"
#include "ui/plans/TfRecordBalances.h"
#include "ui/plans/TfSaveAs.h"
#include "ui/widgets/MsgDialogs.h"
#include "ui/widgets/TAnnouncer.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/TitleBar.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <exception>

namespace {

// ExportSchedules shows this before any file dialog when the plan has no debts.
const char *const kExportNeedsDebts =
    "There is nothing to export yet: the plan has no debts.\n\n"
    "Please add a debt on the Debts tab, then export again.";
// The prompt behind AskToSaveChanges; its Yes, No and Cancel answers are read there.
const char *const kSavePrompt = "Information has changed.\r\nWould you like to save these changes?";
const char *const kRecordNeedsDebts =
    "There is nothing to record yet: the plan has no debts.\r\n\r\n"
    "Please add a debt on the Debts tab, then record its balance.";
// PlanReadyToFollow asks this when the session cannot follow the plan; Yes leads to SaveAs.
const char *const kSaveBeforeFollowing =
    "Only a saved plan can be followed: its check-ins are kept with it.\r\n"
    "Would you like to save this plan now?";
// PlanReadyToFollow asks this when a followable plan has unsaved edits; Yes leads to
// SaveIfEntriesAllow.
const char *const kSaveChangesBeforeFollowing =
    "The plan has changes that are not saved, and recording balances saves the plan.\r\n"
    "Would you like to save these changes now?";

} // namespace

// The window is the QObject parent, so this object is deleted with it; the session, plan and
// announcer are held by reference and must outlive it.
TPlanCommands::TPlanCommands(TPlanSession &session, TfPlan &plan, TAnnouncer &announcer, QWidget *window)
    : QObject(window), m_session(session), m_plan(plan), m_announcer(announcer), m_window(window)
{
}

void TPlanCommands::Save()
{
    // The result is dropped: any refusal or failure has already been shown to the person.
    SaveIfEntriesAllow();
}

void TPlanCommands::ReturnFocus(QWidget *before)
{
    // Loading a plan leaves nothing focused; a keyboard user goes on from
    // where the command was given, or from the first field when that is
    // now out of sight.
    m_window->activateWindow();
    // Callers pass a QPointer, so a widget deleted while a dialog was open arrives as null; that
    // case, and a widget in another window or one that is hidden or disabled, falls back to the
    // plan name field.
    if (before && before->window() == m_window && before->isVisible() && before->isEnabled())
        before->setFocus(Qt::OtherFocusReason);
    else
        m_plan.FocusEntry(EditResult::Field::PlanName);
}

bool TPlanCommands::TryChange(const QString &action, const std::function<void()> &change)
{
    // Every change below runs in one transaction, so a failure leaves the
    // saved plans and the window as they were; only the reason is new.
    try {
        // Runs synchronously; anything derived from std::exception is caught below, and other
        // exception types are not caught here.
        change();
        return true;
    } catch (const std::exception &e) {
        // The message is built from the action's wording (for example "save the plan"), the
        // exception and the database file path.
        KxMsgDialog(TdmSQLite::FailedChangeMessage(action, e, m_session.Store().conSQLite().path()), mkError);
        return false;
    }
}

bool TPlanCommands::AskToSaveChanges()
{
    // A text typed and not stored (or refused) is a change too.
    if (!m_session.IsModified() && !m_plan.HasUnstoredEntries())
        return true;
    const int answer = KxMsgDialogYNC(QString::fromLatin1(kSavePrompt), mkConfirmation);
    if (answer == mrCancel)
        return false;
    // Changes that could not be saved are not thrown away.
    return answer != mrYes || SaveIfEntriesAllow();
}

bool TPlanCommands::EntriesCanBeSaved()
{
    // A refusal carries the entry's label, the reason and the field, so the box can name the entry
    // and the focus can go back to it.
    const std::optional<TfPlan::Refusal> refused = m_plan.RefusedEntry();
    if (!refused)
        return true;
    // For an entry labelled "interest rate", the box reads "Nothing was saved: the interest rate
    // shown is not accepted." with the reason on the next line.
    KxMsgDialog(QStringLiteral("Nothing was saved: the %1 shown is not accepted.\r\n").arg(refused->entry) + refused->why, mkError);
    m_plan.FocusEntry(refused->field);
    return false;
}

bool TPlanCommands::SaveIfEntriesAllow()
{
    if (!EntriesCanBeSaved())
        return false;
    // Two saved plans of one name cannot be told apart; Save As is where
    // another plan is replaced.
    const auto taken = m_session.SavedPlanNamed(m_plan.GetPlanName());
    // taken holds an id and a name; a match on the plan's own id means the plan is saving over
    // itself, which is allowed.
    if (taken && taken->first != m_session.PlanId()) {
        KxMsgDialog(QStringLiteral("Nothing was saved: a saved plan is already named \"%1\".\r\n"
                                   "Please give this plan another name, or use Save As to replace that plan.")
                        .arg(taken->second),
                    mkError);
        m_plan.FocusEntry(EditResult::Field::PlanName);
        return false;
    }
    EditResult r;
    // The entries are copied into the database and the session is saved inside one TryChange, so a
    // throw from either step is reported the same way.
    const bool stored = TryChange(QStringLiteral("save the plan"), [&] {
        m_plan.SQLControlsToDatabase();
        r = m_session.Save(Clock::Today());
    });
    // There are three outcomes: a thrown error (already shown by TryChange), a refusal returned in
    // r (shown here), or an accepted save (announced).
    if (stored && !r.accepted)
        KxMsgDialog(r.message, mkError);
    if (stored && r.accepted)
        m_announcer.Say(QStringLiteral("Saved %1").arg(m_session.PlanName()));
    return stored && r.accepted;
}

void TPlanCommands::New()
{
    // Taken before any dialog moves the focus; the QPointer becomes null if the widget is deleted
    // meanwhile.
    const QPointer<QWidget> before = QApplication::focusWidget();
    if (!AskToSaveChanges())
        return;
    // loaded and the focus change follow only a successful new plan; on failure the old plan stays
    // on screen.
    if (TryChange(QStringLiteral("start a new plan"), [this] { m_session.New(Clock::Today()); })) {
        emit loaded();
        ReturnFocus(before);
        // Without a dialog the window is not activated again, so a screen
        // reader would not say its new title.
        m_announcer.Say(QStringLiteral("Started a new plan"));
    }
}

void TPlanCommands::Open()
{
    const QPointer<QWidget> before = QApplication::focusWidget();
    if (!AskToSaveChanges())
        return;
    TfChooser chooser(m_session, m_window);
    UseDarkTitleBar(&chooser, Theme::IsDark());
    // A cancelled chooser leaves the working plan as it is, though any save the person agreed to
    // has already happened.
    if (chooser.exec() != QDialog::Accepted)
        return;
    const int chosen = chooser.ChosenPlanId();
    bool opened = false;
    // Both a throw and Open returning false end the command; only the throw shows a box here.
    if (!TryChange(QStringLiteral("open the saved plan"), [&] { opened = m_session.Open(chosen); }) || !opened)
        return;
    emit loaded();
    ReturnFocus(before);
    m_announcer.Say(QStringLiteral("Opened %1").arg(m_session.PlanName()));
}

// Neither asks to save nor announces; callers such as OpenPlanByName and ImportPlan ask first
// themselves.
bool TPlanCommands::OpenSavedPlan(int PlanID)
{
    bool opened = false;
    if (!TryChange(QStringLiteral("open the saved plan"), [&] { opened = m_session.Open(PlanID); }) || !opened)
        return false;
    emit loaded();
    return true;
}

void TPlanCommands::OpenPlanByName(const QString &plan)
{
    // An unknown plan is said before the save question, which would be for
    // nothing.
    int id = 0;
    try {
        // SavedPlanId throws EPlanLookup for an id or name it cannot resolve; its message is shown
        // with a note that nothing changed.
        id = SavedPlanId(m_session.Store().conSQLite(), plan);
    } catch (const EPlanLookup &e) {
        KxMsgDialog(QString::fromUtf8(e.what()) + QStringLiteral("\r\nThe plan that is open stays open."), mkError);
        return;
    }
    if (!AskToSaveChanges())
        return;
    if (OpenSavedPlan(id))
        m_announcer.Say(QStringLiteral("Opened %1").arg(m_session.PlanName()));
}

void TPlanCommands::SaveAs()
{
    if (!EntriesCanBeSaved())
        return;
    // Only a saved plan has a copy of its own to keep the changes in; a
    // plan never saved is saved by the Save As itself.
    if (m_session.PlanId() != 0 && !AskToSaveChanges())
        return;
    TfSaveAs dlg(m_session, m_window);
    UseDarkTitleBar(&dlg, Theme::IsDark());
    // PositionOn takes the main window's geometry and the dialog's size, so the dialog is placed
    // relative to the window before it is shown.
    dlg.move(TfSaveAs::PositionOn(m_window->geometry(), dlg.size()));
    dlg.SetPlanName(m_session.PlanName());
    const int answer = dlg.exec();
    // The main window is activated again whether the dialog was accepted or cancelled.
    m_window->activateWindow();
    if (answer != QDialog::Accepted)
        return;
    int id = 0;
    if (!TryChange(QStringLiteral("save the plan under the new name"), [&] {
            // ReplacePlanId carries the dialog's choice of a saved plan to overwrite.
            id = m_session.SaveAs(dlg.GetPlanName(), Clock::Today(), dlg.ReplacePlanId());
        }))
        return;
    // Only a Save As that is stored shows the new name and id.
    m_plan.ShowStoredPlan();
    // Reached only when SaveAs stored the plan, so the announced name is the new one.
    m_announcer.Say(QStringLiteral("Saved %1").arg(m_session.PlanName()));
}

TPlanCommands::ExportSeams &TPlanCommands::DefaultExportSeams()
{
    // A function-local static, built on first use and shared by every call, so a test that swaps
    // one function changes it for every later export.
    static ExportSeams seams{
        [](QWidget *parent, const QString &suggested) {
            return QFileDialog::getSaveFileName(parent, QStringLiteral("Export Schedules as CSV"), suggested,
                                                QStringLiteral("CSV files (*.csv)"), nullptr,
                                                QFileDialog::DontConfirmOverwrite);
        },
        [](const QStringList &existing) {
            QStringList names;
            for (const QString &path : existing)
                names << QFileInfo(path).fileName();
            // The wording follows the count: one file gives "a.csv already exists in F."; two give
            // "a.csv, b.csv already exist in F.". F is the first file's folder.
            const QString text = existing.size() == 1 ? QStringLiteral("%1 already exists in %2.\nDo you want to replace it?")
                                                      : QStringLiteral("%1 already exist in %2.\nDo you want to replace them?");
            return KxMsgDialogYN(text.arg(names.join(QStringLiteral(", ")),
                                          QDir::toNativeSeparators(QFileInfo(existing.first()).absolutePath())),
                                 mkConfirmation)
                   == mrYes;
        },
    };
    return seams;
}

void TPlanCommands::ExportSchedules()
{
    if (!m_session.Plan().HasDebts()) {
        KxMsgDialog(QLatin1String(kExportNeedsDebts), mkInformation);
        return;
    }
    ExportSeams &s = DefaultExportSeams();
    // The suggestion is the documents folder joined with a stem made from the plan name plus
    // ".csv"; an empty result means the person cancelled.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = s.GetSaveFileName(
        m_window, QDir(documents).filePath(ScheduleExport::SuggestedStem(m_session.PlanName()) + QStringLiteral(".csv")));
    if (path.isEmpty())
        return;
    QStringList existing;
    // ExportPaths lists every file the export would write for the chosen path; only the ones
    // already on disk are put to the person.
    for (const QString &p : ScheduleExport::ExportPaths(path))
        if (QFileInfo::exists(p))
            existing << p;
    if (!existing.isEmpty() && !s.ConfirmOverwrite(existing))
        return;
    // The export can stop part way; r.Written lists the files written before a failure, so the
    // error box names them.
    const ScheduleExport::Result r = m_session.ExportSchedules(path);
    QStringList names;
    for (const QString &p : r.Written)
        names << QFileInfo(p).fileName();
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (!r.Ok()) {
        KxMsgDialog(r.Error + (names.isEmpty() ? QStringLiteral("\n\nNo file was written.")
                                               : QStringLiteral("\n\nWritten before the failure: %1.").arg(names.join(QStringLiteral(", ")))),
                    mkError);
        return;
    }
    // Each written file name goes on its own line under the folder.
    KxMsgDialog(QStringLiteral("Exported to %1:\n\n%2").arg(folder, names.join(u'\n')), mkInformation);
}

bool TPlanCommands::PlanReadyToFollow()
{
    if (!m_session.Plan().HasDebts()) {
        KxMsgDialog(QString::fromLatin1(kRecordNeedsDebts), mkInformation);
        return false;
    }
    if (!m_session.CanFollow()) {
        if (KxMsgDialogYN(QString::fromLatin1(kSaveBeforeFollowing), mkConfirmation) != mrYes)
            return false;
        // SaveAs can be cancelled or fail without telling this method, so the session is asked
        // again afterwards: following needs a saved plan with no changes left.
        SaveAs();
        return m_session.CanFollow() && !m_session.IsModified();
    }
    // A plan that can be followed but has unsaved edits is saved in place, since recording
    // balances saves the plan.
    if (m_session.IsModified() || m_plan.HasUnstoredEntries()) {
        if (KxMsgDialogYN(QString::fromLatin1(kSaveChangesBeforeFollowing), mkConfirmation) != mrYes)
            return false;
        return SaveIfEntriesAllow();
    }
    return true;
}

void TPlanCommands::ShowFollowedPlan(QWidget *before)
{
    // checkedIn lets the window show the changed plan and its progress before the focus is put
    // back.
    emit checkedIn();
    ReturnFocus(before);
}

void TPlanCommands::RecordBalances()
{
    const QPointer<QWidget> before = QApplication::focusWidget();
    // The save on the way and the new figures are said as the check-in.
    const TAnnouncer::Hold hold(m_announcer);
    if (!PlanReadyToFollow())
        return;
    const QDate today = Clock::Today();
    const std::vector<TProgressRow> &recorded = m_session.Progress().Rows;
    // OpeningMonth takes a refusal test for each month and day, today, the next check-in month,
    // the latest recorded month (an invalid date when there is none) and the plan's start month.
    // It returns the month to open on, or a message when no month can be opened.
    const TfRecordBalances::Opening opening = TfRecordBalances::OpeningMonth(
        [this](const QDate &month, const QDate &day) { return m_session.CheckInMonthRefusal(month, day); }, today,
        m_session.NextCheckInMonth(today), recorded.empty() ? QDate() : recorded.back().Month,
        m_session.Plan().StartMonth());
    // A dialog that would refuse every month is not opened.
    if (!opening.month.isValid()) {
        KxMsgDialog(opening.message, mkInformation);
        return;
    }
    // Wraps the session for the dialog and lives on the stack while the dialog runs.
    TSessionCheckIns plan(m_session);
    TfRecordBalances dlg(plan, m_window);
    UseDarkTitleBar(&dlg, Theme::IsDark());
    dlg.SetMonth(opening.month);
    // On cancel the window is only activated again; ShowFollowedPlan and the announcement are
    // skipped.
    if (dlg.exec() != QDialog::Accepted) {
        m_window->activateWindow();
        return;
    }
    ShowFollowedPlan(before);
    const TProgressSummary &progress = m_session.Progress();
    // The announced month is the last progress row after the dialog, or an invalid date when there
    // are no rows.
    const QDate month = progress.Rows.empty() ? QDate() : progress.Rows.back().Month;
    m_announcer.Say(QStringLiteral("Balances recorded for %1. %2").arg(FormatMonthYear(month), progress.Headline()));
}

void TPlanCommands::UndoCheckIn()
{
    const QPointer<QWidget> before = QApplication::focusWidget();
    if (!m_session.HasCheckIns()) {
        KxMsgDialog(QStringLiteral("There is no check-in to undo."), mkInformation);
        return;
    }
    // Read before the undo so that the question and the announcement name the month being undone;
    // it is an invalid date when there are no rows.
    const QDate latest = m_session.Progress().Rows.empty() ? QDate() : m_session.Progress().Rows.back().Month;
    QString question = QStringLiteral("Undo the balances recorded for %1?\r\n"
                                      "The debts get back the balances and the start month they had before.")
                           .arg(FormatMonthYear(latest));
    // Each further effect listed by UndoChanges is added to the question on its own line.
    if (const QStringList changes = m_session.UndoChanges(); !changes.isEmpty())
        question += QStringLiteral("\r\n") + changes.join(QStringLiteral("\r\n"));
    if (KxMsgDialogYNSafe(question, mkConfirmation) != mrYes)
        return;
    const TAnnouncer::Hold hold(m_announcer);
    EditResult r;
    // The month is undone as of today's date; a refusal comes back in r rather than as a throw.
    if (!TryChange(QStringLiteral("undo the latest check-in"), [&] { r = m_session.UndoLatestCheckIn(Clock::Today()); }))
        return;
    if (!r.accepted) {
        KxMsgDialog(r.message, mkError);
        return;
    }
    ShowFollowedPlan(before);
    const QString headline = m_session.Progress().Headline();
    // An empty headline is announced as the plan no longer being followed.
    m_announcer.Say(QStringLiteral("The balances recorded for %1 are undone. ").arg(FormatMonthYear(latest))
                   + (headline.isEmpty() ? QStringLiteral("The plan is not followed any more.") : headline));
}

void TPlanCommands::StartOver()
{
    if (!m_session.IsFollowed()) {
        KxMsgDialog(QStringLiteral("This plan is not followed yet: there is nothing to start over."), mkInformation);
        return;
    }
    if (KxMsgDialogYNSafe(QStringLiteral("Start over?\r\nThe plan as you started it and every recorded balance are deleted. "
                                     "The debts keep the balances they have now."),
                      mkConfirmation)
        != mrYes)
        return;
    // Neither loaded nor checkedIn is emitted after a start over; only the announcement follows.
    if (!TryChange(QStringLiteral("start over"), [this] { m_session.StartOver(); }))
        return;
    m_announcer.Say(QStringLiteral("Started over: every check-in is deleted and the plan is not followed any more."));
}


void TPlanCommands::ExportPlan()
{
    PlanFileActions::ExportPlan(m_session, m_window);
}

void TPlanCommands::ImportPlan(const QString &path)
{
    const int id = PlanFileActions::ImportPlan(m_session, m_window, path);
    // An id of 0 ends the command with nothing announced.
    if (id == 0)
        return;
    const QString name = m_session.Plan().SavedPlanName(id);
    m_announcer.Say(QStringLiteral("Imported %1").arg(name));
    // Opening needs both a Yes here and the save prompt to pass; the imported plan stays among the
    // saved plans either way.
    if (KxMsgDialogYN(QStringLiteral("The plan \"%1\" was added to your saved plans.\r\nDo you want to open it now?").arg(name),
                      mkConfirmation)
            == mrYes
        && AskToSaveChanges())
        OpenSavedPlan(id);
}

void TPlanCommands::ImportDebts()
{
    const QString path = TfImportDebts::DefaultSeams().GetOpenFileName(m_window);
    // An empty path means no file was chosen.
    if (path.isEmpty())
        return;
    // Run returns the number of debts imported, and 0 announces nothing; 3 gives "Imported 3
    // debts", while 1 uses the singular.
    if (const int n = TfImportDebts::Run(m_session, path, m_window))
        m_announcer.Say(n == 1 ? QStringLiteral("Imported 1 debt") : QStringLiteral("Imported %1 debts").arg(n));
}

void TPlanCommands::UndoImport()
{
    // A refused undo carries its message in r and changes nothing.
    const EditResult r = m_session.UndoImport();
    if (!r.accepted) {
        KxMsgDialog(r.message, mkError);
        return;
    }
    m_announcer.Say(QStringLiteral("Import undone: the imported debts are removed."));
}

void TPlanCommands::RestoreBackup()
{
    // Whatever is open goes with the database it came from.
    if (!AskToSaveChanges())
        return;
    // loaded is emitted only when the restore reports success, so the window reloads from the
    // restored database.
    if (PlanFileActions::RestoreBackup(m_session, m_window))
        emit loaded();
}
