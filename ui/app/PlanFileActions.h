#pragma once
// What the File menu does with plan files and backups: Export Plan, Import
// Plan and Restore from Backup, each a whole dialogue with the person, for
// the window to call.

#include <QString>

#include <functional>

class QWidget;
class TPlanSession;

namespace PlanFileActions {

// What a test cannot press.
struct Seams {
    // The file chosen, "" when cancelled.
    std::function<QString(QWidget *parent, const QString &suggested)> GetSaveFileName;
    std::function<QString(QWidget *parent)> GetOpenFileName;
    // Another name for a plan whose name is taken: the name and the saved plan it
    // replaces (0 for none); an empty name when cancelled.
    std::function<std::pair<QString, int>(QWidget *parent, const QString &taken, TPlanSession &session)> AskPlanName;
    // The backup chosen in the list, "" when cancelled.
    std::function<QString(QWidget *parent, const QString &folder)> ChooseBackup;
};
Seams &DefaultSeams();

// Writes the open saved plan, as last saved, to a plan file.
void ExportPlan(TPlanSession &session, QWidget *parent);
// Adds the plan in a plan file (chosen, or `path`) to the saved plans; the id
// of the plan added, 0 when nothing was.
int ImportPlan(TPlanSession &session, QWidget *parent, const QString &path = QString());
// Puts a backup in place of the database. True when it was: the session
// starts again on the file with a new, empty plan.
bool RestoreBackup(TPlanSession &session, QWidget *parent);

} // namespace PlanFileActions
