#include "store/PlanLookup.h"

#include "db/Db.h"

#include <QList>
#include <QStringList>

int SavedPlanId(Database &db, const QString &plan)
{
    bool isId = false;
    const int id = plan.toInt(&isId);
    if (isId && db.scalar(QStringLiteral("SELECT COUNT(*) FROM hist_Plan WHERE PlanID = :pid"),
                          {{QStringLiteral(":pid"), id}}).toInt() == 1)
        return id;
    // As the window finds a name: exactly as stored first, else in any
    // letter case (Qt folds case beyond ASCII, which SQLite's NOCASE does not).
    // The exact name is found by SQL (through the names' index where there
    // is one); only a name in another letter case needs every name read.
    QList<int> ids;
    {
        Statement st(db, QStringLiteral("SELECT PlanID FROM hist_Plan WHERE PlanName = :n ORDER BY PlanID"));
        st.bind(":n", plan);
        while (st.step())
            ids << st.getInt(0);
    }
    if (ids.isEmpty()) {
        Statement st(db, QStringLiteral("SELECT PlanID, PlanName FROM hist_Plan ORDER BY PlanID"));
        while (st.step())
            if (st.getText(1).trimmed().compare(plan.trimmed(), Qt::CaseInsensitive) == 0)
                ids << st.getInt(0);
    }
    // A name pasted by mistake may be a whole page: the message shows its start.
    const QString shown = plan.size() > 60 ? plan.left(57) + QStringLiteral("...") : plan;
    if (ids.isEmpty())
        throw EPlanLookup(QStringLiteral("No saved plan has the id or name \"%1\".").arg(shown).toStdString());
    if (ids.size() > 1) {
        QStringList list;
        for (int i : ids)
            list << QString::number(i);
        throw EPlanLookup(QStringLiteral("Several saved plans are named \"%1\" (ids %2); give the id instead.")
                              .arg(shown, list.join(QStringLiteral(", "))).toStdString());
    }
    return ids.first();
}
