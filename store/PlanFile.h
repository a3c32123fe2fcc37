#pragma once
// One saved plan as a small JSON file that another computer's Orvessa can
// add to its saved plans: the plan's fields, its debts with every field, its
// one-offs and, for a followed plan, the schedule it started with and its
// check-ins. Every value read from a file is checked by the rules of the box
// it is typed into; a file that fails anywhere is refused whole.

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>

#include <stdexcept>

class Database;

namespace PlanFile {

inline constexpr const char *FormatName = "Orvessa plan";
inline constexpr int FormatVersion = 1;
inline constexpr const char *Suffix = "orvessa";
inline constexpr const char *MimeType = "application/x-orvessa-plan";

// Why a file cannot be imported: the place in the file and what is wrong.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file read and checked, ready to be added.
struct Contents {
    QJsonObject Document;
    QString PlanName() const;
};

// The saved plan as the file holds it. Throws Error for an id that is no saved plan.
QByteArray Export(Database &db, int planId);

// Throws Error naming the first thing that is wrong: not JSON, another
// format, a newer version, a missing or bad value.
Contents Read(const QByteArray &bytes);

// Adds the plan under `name` in one transaction and returns its id; with
// `replacePlanId` that saved plan takes its place and keeps its id. A name
// that is no plan name, or is another saved plan's, throws Error.
int Import(Database &db, const Contents &file, const QString &name, const QDate &today, int replacePlanId = 0);

} // namespace PlanFile
