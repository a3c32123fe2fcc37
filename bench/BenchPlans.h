#pragma once
// The two plans every benchmark measures: the shipped Sample 2, and a
// 20-debt plan whose minimum schedule reaches 500 payments on most debts and
// whose accelerated schedule runs for over a decade.

#include "store/DebtOrder.h"
#include "store/TdmSQLite.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

inline void LoadBenchPlan(TdmSQLite &dm, bool stress)
{
    Database &db = dm.conSQLite();
    if (!stress) {
        dm.CopyPlanFromHist(2);
    } else {
        db.execBatch(QStringLiteral("UPDATE Plan SET StartDate = '2027-01-31', PledgeMoney = 40;"));
        for (int i = 0; i < 20; ++i) {
            // Loans paying barely more than their interest take centuries;
            // large cards decline slowly towards the floor.
            const bool loan = i % 4 != 3;
            const double balance = 40000 + 5000 * i;
            const double apr = loan ? 4 + (i % 5) : 9 + (i % 3);
            const double payment = loan ? balance * apr / 1200 * 1.03 + 1 : balance * 0.02;
            db.execBatch(QStringLiteral("INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) "
                                        "VALUES (:p, :t, :n, :a, :b, :m);"),
                         {{QStringLiteral(":p"), i + 1},
                          {QStringLiteral(":t"), loan ? QStringLiteral("Loan") : QStringLiteral("Credit Card")},
                          {QStringLiteral(":n"), QStringLiteral("Creditor %1").arg(i + 1)},
                          {QStringLiteral(":a"), apr}, {QStringLiteral(":b"), balance},
                          {QStringLiteral(":m"), payment}});
        }
    }
    SortWorkingDebts(db);
}

// A private copy of the template database in `dir` with one of the two plans
// as its working plan.
inline std::unique_ptr<TdmSQLite> OpenBenchPlan(const QTemporaryDir &dir, bool stress)
{
    const QString path = dir.filePath(QStringLiteral("Orvessa.db"));
    QFile::copy(QStringLiteral(ORVESSA_TEMPLATE_DB), path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto dm = std::make_unique<TdmSQLite>(path);
    LoadBenchPlan(*dm, stress);
    return dm;
}

// A long history: `plans` saved plans of six debts and two one-offs each, as
// years of saving copies make (126,000 plans hold a million history rows).
inline void AddLongHistory(Database &db, int plans)
{
    Transaction tx(db);
    db.execBatch(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :plans) "
                     "INSERT INTO hist_Plan (PlanName, StartDate, Strategy, PledgeMoney, PlanType) "
                     "SELECT 'Plan ' || i, '2026-01-01', 'Avalanche', 100, 'Immediate' FROM n;"
                     "INSERT INTO hist_Debts (PlanID, Priority, DebtType, CreditorName, APR, Balance, Payment) "
                     "SELECT P.PlanID, k.k, CASE k.k WHEN 6 THEN 'Loan' ELSE 'Credit Card' END, 'Creditor ' || k.k, "
                     "12.5 + k.k, 1000 * k.k + 0.25, 50 + k.k FROM hist_Plan P, "
                     "(SELECT 1 AS k UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 UNION SELECT 6) k "
                     "WHERE P.PlanName LIKE 'Plan %';"
                     "INSERT INTO hist_OneOffPayments (PlanId, OneOffDate, OneOffPayment) "
                     "SELECT P.PlanID, '2026-0' || k.k || '-01', 10 * k.k FROM hist_Plan P, "
                     "(SELECT 1 AS k UNION SELECT 2) k WHERE P.PlanName LIKE 'Plan %';"),
                 {{QStringLiteral(":plans"), plans}});
    tx.commit();
}

// A private copy of the template database in `dir` with a long history.
inline std::unique_ptr<TdmSQLite> OpenLongHistory(QTemporaryDir &dir, int plans)
{
    const QString path = dir.filePath(QStringLiteral("Orvessa.db"));
    QFile::copy(QStringLiteral(ORVESSA_TEMPLATE_DB), path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto dm = std::make_unique<TdmSQLite>(path);
    AddLongHistory(dm->conSQLite(), plans);
    return dm;
}
