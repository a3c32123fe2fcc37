#pragma once
// Layout versions of the plan database. PRAGMA user_version holds the
// version; 0 is what files made before it was recorded hold, version 1.

#include <QString>

class Database;

constexpr int CurrentSchemaVersion = 4;

// The file's layout version (0 read as 1; below 0 is no layout this program
// knows, which callers refuse).
int SchemaVersion(Database &db);

// Brings an older layout up to CurrentSchemaVersion in one transaction (the
// connection must not be in one), one step per version, and records the
// version. Each step adds only what the file lacks, so a file that already has
// some of it (added by hand or another tool) keeps it and its values. A
// failure rolls everything back and throws. Does nothing on a current file;
// the caller refuses newer ones; an unknown (negative) layout throws.
void UpgradeSchema(Database &db);

// The copy of an older file kept beside it before its upgrade: the first of
// "Orvessa.db.before-v2", "Orvessa.db.before-v2.2", … that does not exist.
QString UpgradeCopyPath(const QString &databasePath);
