// Saves, saves as, edits and deletes plans, and records balances of followed
// plans, in a loop until it is killed. Every saved plan is named after how
// many debts and one-offs it holds, so whoever kills this can check that each
// one is whole; a followed plan holds the balances of its latest check-in.
// With a third argument "keep" it backs the database up, restores the copies,
// imports plan files and debts instead, so kills land inside those.
#include "store/PlanFile.h"
#include "store/PlanProgress.h"
#include "store/TBackups.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"
#include "store/WorkingPlan.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && !(argc == 4 && QByteArray(argv[3]) == "keep")) {
        std::fprintf(stderr, "usage: fault_driver DATABASE SEED [keep]\n");
        return 2;
    }
    TdmSQLite dm(QString::fromLocal8Bit(argv[1]));
    Database &db = dm.conSQLite();
    WorkingPlan wp(db);
    TPlanSession session(dm);
    session.SetMinPmtAllowed(25);
    QRandomGenerator gen(quint32(QByteArray(argv[2]).toUInt()));
    const QDate today(2026, 3, 1);
    std::printf("ready\n");
    std::fflush(stdout);
    // Plans of earlier runs take part in the deletes, so the file stays small.
    std::vector<int> saved, followed;
    {
        Statement earlier(db, QStringLiteral("SELECT PlanID, PlanName LIKE 'F%' FROM hist_Plan WHERE PlanName LIKE 'L%' "
                                             "OR PlanName LIKE 'F%'"));
        while (earlier.step())
            (earlier.getInt(1) ? followed : saved).push_back(earlier.getInt(0));
    }
    if (argc == 4) {
        // Each saved plan is named after what it holds, as below; imported
        // debts are numbered "Csv k/n" and come in whole or not at all.
        const QByteArray sample = PlanFile::Export(db, 2);
        const int debts = int(wp.SavedDebtIds(2).size());
        for (int round = 0;; ++round) {
            const QDateTime now = QDateTime::currentDateTime();
            session.BackUpBefore(TBackupKind::DeleteSavedPlan);
            PlanFile::Import(db, PlanFile::Read(sample), QStringLiteral("L%1 imp d%2 o2").arg(round).arg(debts), today);
            const std::vector<TBackupInfo> copies = TBackups(session.BackupFolder()).List();
            if (round % 2 == 1 && !copies.empty())
                session.RestoreBackup(copies[gen.bounded(int(copies.size()))].Path, now);
            session.New(today);
            std::vector<DebtEntry> entries;
            const int n = 1 + int(gen.bounded(20));
            for (int k = 1; k <= n; ++k)
                entries.push_back({WorkingPlan::CreditCard, QStringLiteral("Csv %1/%2").arg(k).arg(n), 9.5, 100.0 * k, 30});
            session.ImportDebts(entries);
        }
    }
    for (int round = 0;; ++round) {
        wp.New(today);
        const int debts = 1 + int(gen.bounded(6));
        const int oneOffs = int(gen.bounded(4));
        for (int d = 0; d < debts; ++d)
            wp.SaveDebt(0, {WorkingPlan::CreditCard, QStringLiteral("Card %1").arg(d), 12.5, 1000.0 + d, 200.0}, 25);
        for (int o = 0; o < oneOffs; ++o)
            wp.SaveOneOff(0, today.addMonths(o + 1), 50 + o);
        const int row = wp.Plan()->rowId;
        wp.RenamePlan(row, QStringLiteral("L%1 d%2 o%3").arg(round).arg(debts).arg(oneOffs));
        int id = wp.Save(0, today);
        saved.push_back(id);
        // Edit a saved plan without changing what it holds, then save it and a copy.
        wp.Open(saved[gen.bounded(int(saved.size()))]);
        const auto rows = wp.Debts(QStringLiteral("Priority"));
        if (!rows.empty()) {
            DebtEntry e = rows.front().entry;
            e.balance += 1;
            wp.SaveDebt(rows.front().rowId, e, 25);
        }
        id = wp.Plan()->planId;
        wp.Save(id, today);
        saved.push_back(wp.SaveAs(QStringLiteral("L%1 copy d%2 o%3").arg(round).arg(int(rows.size())).arg(int(wp.OneOffs().size())), today));
        while (saved.size() > 6) {
            const int at = int(gen.bounded(int(saved.size())));
            wp.DeleteSaved(saved[at]);
            saved.erase(saved.begin() + at);
        }

        // Follow a plan: record balances a month later than the last, now
        // and then undo one, save a copy or start over.
        if (followed.size() < 3) {
            wp.New(today);
            for (int d = 0; d < 1 + int(gen.bounded(4)); ++d)
                wp.SaveDebt(0, {WorkingPlan::Loan, QStringLiteral("Loan %1").arg(d), 6, 900.0 + d, 100.0}, 25);
            wp.RenamePlan(wp.Plan()->rowId, QStringLiteral("F%1").arg(round));
            followed.push_back(wp.Save(0, today));
        }
        const int f = followed[gen.bounded(int(followed.size()))];
        wp.Open(f);
        session.Reloaded();
        const std::vector<TCheckIn> done = PlanProgress(db).CheckIns(f);
        const QDate start = QDate::fromString(wp.Plan()->startDate, Qt::ISODate);
        const QDate month = done.empty() ? QDate(start.year(), start.month(), 1) : done.back().Month.addMonths(1);
        std::vector<std::pair<int, double>> balances;
        for (const TExpectedDebt &d : session.ExpectedBalances(month))
            balances.push_back({d.RowId, std::max(0.0, d.Expected - double(gen.bounded(50)))});
        session.RecordBalances(month, balances, month.addDays(-1));
        switch (gen.bounded(6)) {
        case 0:
            session.UndoLatestCheckIn(today);
            break;
        case 1:
            followed.push_back(wp.SaveAs(QStringLiteral("F%1 copy %2").arg(round).arg(gen.generate()), today));
            break;
        case 2:
            session.StartOver();
            break;
        }
        while (followed.size() > 4) {
            wp.DeleteSaved(followed.front());
            followed.erase(followed.begin());
        }
    }
}
