/*
 * Runs the File menu's plan-file actions as complete exchanges with the person: checks, dialogs,
 * the file work and a closing message. Every file or backup choice goes through the Seams that
 * DefaultSeams returns by reference, so a test can replace those dialogs. Export writes the saved
 * plan from the database to disk through QSaveFile. Import checks the file's size, reads it,
 * settles any name clash and then stores the plan. Restore hands the chosen backup to the session
 * and names the backup of the replaced state.
 */
#include "ui/app/PlanFileActions.h"

#include "base/Clock.h"
#include "db/Db.h"
#include "store/PlanFile.h"
#include "store/ScheduleExport.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"
#include "ui/plans/TfRestoreBackup.h"
#include "ui/plans/TfSaveAs.h"
#include "ui/widgets/MsgDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace PlanFileActions {
namespace {

// Far more than any plan; a bigger file is no plan file and is not read whole.
constexpr qint64 kMaxPlanFileBytes = 16 * 1024 * 1024;

QString fileFilter()
{
    // Filter text for the file dialogs, built from PlanFile's suffix.
    return QStringLiteral("Orvessa plans (*.%1);;All files (*)").arg(QLatin1String(PlanFile::Suffix));
}

QString shown(const QString &path)
{
    // Paths in messages use the platform's separators.
    return QDir::toNativeSeparators(path);
}

} // namespace

Seams &DefaultSeams()
{
    // Static, so a test that replaces a member through the returned reference changes what every
    // action uses. The members are listed in the order of Seams.
    static Seams seams{
        [](QWidget *parent, const QString &suggested) {
            return QFileDialog::getSaveFileName(parent, QStringLiteral("Export Plan"), suggested, fileFilter());
        },
        [](QWidget *parent) {
            return QFileDialog::getOpenFileName(parent, QStringLiteral("Import Plan"),
                                                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                                fileFilter());
        },
        [](QWidget *parent, const QString &taken, TPlanSession &session) -> std::pair<QString, int> {
            TfSaveAs dlg(session, parent);
            dlg.setWindowTitle(QStringLiteral("Import Plan As"));
            dlg.SetPlanName(taken);
            // Cancel gives an empty name and 0, which ImportPlan treats as stopping.
            if (dlg.exec() != QDialog::Accepted)
                return {QString(), 0};
            return {dlg.GetPlanName().trimmed(), dlg.ReplacePlanId()};
        },
        [](QWidget *parent, const QString &folder) {
            TfRestoreBackup dlg(folder, parent);
            return dlg.exec() == QDialog::Accepted ? dlg.ChosenPath() : QString();
        },
    };
    return seams;
}

void ExportPlan(TPlanSession &session, QWidget *parent)
{
    // A plan id of 0 means the plan has not been saved.
    if (session.PlanId() == 0) {
        KxMsgDialog(QStringLiteral("Only a saved plan can be exported. Save the plan first (File > Save), then export it."), mkInformation);
        return;
    }
    // Export reads the stored plan, so unsaved edits would not be in the file. The person is asked
    // before going on.
    if (session.IsModified()
        && KxMsgDialogYN(QStringLiteral("The plan has changes that are not saved. The plan file holds the plan as it was "
                                        "last saved.\r\nDo you want to export it anyway?"),
                         mkConfirmation)
               != mrYes)
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = DefaultSeams().GetSaveFileName(
        parent, QDir(documents).filePath(ScheduleExport::SuggestedStem(session.PlanName()) + u'.'
                                         + QLatin1String(PlanFile::Suffix)));
    if (path.isEmpty())
        return;
    // A suffix is added only when the name has none, so "plan" becomes "plan." plus the suffix,
    // while "plan.txt" is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + QLatin1String(PlanFile::Suffix);
    QString why;
    try {
        const QByteArray bytes = PlanFile::Export(session.Store().conSQLite(), session.PlanId());
        // The whole file or none: an old file stays until the new one is complete.
        QSaveFile f(path);
        // A short write counts as a failure. When anything fails, nothing is committed and the
        // error text is kept for the message.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            why = f.errorString();
    } catch (const std::exception &e) {
        why = QString::fromUtf8(e.what());
    }
    if (!why.isEmpty()) {
        KxMsgDialog(QStringLiteral("Orvessa could not write the plan file %1: %2\r\nCheck that the folder can be written "
                                   "and the disk has free space, then try again.")
                        .arg(shown(path), why),
                    mkError);
        return;
    }
    KxMsgDialog(QStringLiteral("The plan \"%1\" was exported to %2.\r\nOn another computer, open it with File > Import "
                               "Plan... in Orvessa.")
                    .arg(session.PlanName(), shown(path)),
                mkInformation);
}

int ImportPlan(TPlanSession &session, QWidget *parent, const QString &chosen)
{
    // A path passed in skips the open dialog.
    const QString path = chosen.isEmpty() ? DefaultSeams().GetOpenFileName(parent) : chosen;
    if (path.isEmpty())
        return 0;
    // Returns 0, so each check can report and return in one step.
    const auto refuse = [&](const QString &why) {
        KxMsgDialog(QStringLiteral("Orvessa cannot import %1.\r\n%2\r\nNothing was stored.").arg(shown(path), why), mkError);
        return 0;
    };
    QFile f(path);
    // False for a missing path and for a folder.
    if (!QFileInfo(path).isFile())
        return refuse(QStringLiteral("It is not a file."));
    // The size is checked before opening, and the read below is capped at the same limit.
    if (f.size() > kMaxPlanFileBytes)
        return refuse(QStringLiteral("It is far larger than any plan file (%1 bytes).").arg(f.size()));
    if (!f.open(QIODevice::ReadOnly))
        return refuse(f.errorString());
    PlanFile::Contents file;
    try {
        file = PlanFile::Read(f.read(kMaxPlanFileBytes));
    } catch (const PlanFile::Error &e) {
        return refuse(QString::fromUtf8(e.what()));
    }
    QString name = file.PlanName();
    int replace = 0;
    // As Save As does: a name in use is replaced only when the person says so.
    if (const auto taken = session.SavedPlanNamed(name)) {
        const int answer = KxMsgDialogYNC(QStringLiteral("A saved plan is already named \"%1\".\r\nDo you want to replace "
                                                         "it with the imported plan? Choose No to give the imported plan "
                                                         "another name.")
                                              .arg(taken->second),
                                          mkConfirmation);
        if (answer == mrCancel)
            return 0;
        if (answer == mrYes) {
            replace = taken->first;
        } else {
            // The new name from the dialog may itself replace another saved plan, whose id comes
            // back as the second value.
            std::tie(name, replace) = DefaultSeams().AskPlanName(parent, name, session);
            if (name.isEmpty())
                return 0;
        }
    }
    // This check applies whether the replacement came from Yes or from the name dialog.
    if (replace != 0 && replace == session.PlanId()) {
        KxMsgDialog(QStringLiteral("\"%1\" is the plan that is open, so it cannot be replaced. Import the plan under "
                                   "another name, or open another plan first.")
                        .arg(session.PlanName()),
                    mkError);
        return 0;
    }
    try {
        const int id = PlanFile::Import(session.Store().conSQLite(), file, name, Clock::Today(), replace);
        return id;
    } catch (const PlanFile::Error &e) {
        return refuse(QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        KxMsgDialog(TdmSQLite::FailedChangeMessage(QStringLiteral("import the plan"), e, session.Store().conSQLite().path()), mkError);
        return 0;
    }
}

bool RestoreBackup(TPlanSession &session, QWidget *parent)
{
    // An empty path means the person cancelled, and nothing is changed.
    const QString path = DefaultSeams().ChooseBackup(parent, session.BackupFolder());
    if (path.isEmpty())
        return false;
    try {
        // The result names the backup of the plans as they were just before the restore, and the
        // message offers it back.
        const TBackupResult before = session.RestoreBackup(path, TBackups::Now());
        KxMsgDialog(QStringLiteral("Your plans are back as they were in the backup %1.\r\nThe plans as they were before "
                                   "are in the backup %2, should you want them again.")
                        .arg(QFileInfo(path).fileName(), QFileInfo(before.Path).fileName()),
                    mkInformation);
        return true;
    } catch (const std::exception &e) {
        KxMsgDialog(QString::fromUtf8(e.what()), mkError);
        return false;
    }
}

} // namespace PlanFileActions
