#pragma once
// The saved plans as File > Open and `orvessa-cli plans` list them: the rows
// and sums of vPlanChooser, ordered by name (byte order), ties by id.
// Database failures throw DbError.

#include "store/WorkingPlan.h"

#include <functional>
#include <vector>

class Database;

class SavedPlanList {
public:
    // Every saved plan but `exceptPlanId` (0 for none).
    SavedPlanList(Database &db, int exceptPlanId) : m_db(db), m_except(exceptPlanId) {}

    int Count() const;
    // Rows first .. first + count - 1 of the list, each summed on its own:
    // a page costs what its plans hold, not what the history holds.
    std::vector<SavedPlanRow> Rows(int first, int count) const;
    // The whole list, summed in one pass over each history table.
    std::vector<SavedPlanRow> All() const;
    // The same rows one at a time, none kept: memory does not grow with the list.
    void ForEach(const std::function<void(const SavedPlanRow &)> &row) const;

private:
    Database &m_db;
    int m_except;
};
