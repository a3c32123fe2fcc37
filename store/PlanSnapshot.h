#pragma once
// A saved plan as one text: its row, its debts and its one-offs with every
// stored column, so that a later step can put it back exactly. Database
// failures throw DbError; a text that is not such a snapshot throws too and
// changes nothing.

#include <QString>

class Database;

// Empty when there is no saved plan of that id.
QString SavedPlanSnapshot(Database &db, int planId);
// The saved plan `planId` takes back what the snapshot holds; its id stays.
// Runs inside the caller's transaction.
void RestoreSavedPlan(Database &db, int planId, const QString &snapshot);
