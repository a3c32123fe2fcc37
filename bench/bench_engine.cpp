// Speed of the payoff engine on a real database file: the whole refresh, the
// Date Finder search, the strategy comparison, the CSV export, and a bare
// insert of the same rows as the floor.
#include "BenchPlans.h"
#include "store/SavedPlanList.h"
#include "store/TPaymentRec.h"
#include "db/SortClauses.h"
#include "engine/TPaymentRecEngine.h"
#include "store/DebtOrder.h"
#include "store/ScheduleExport.h"
#include "store/TdmSQLite.h"
#include "store/WorkingPlan.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TdmSQLite> dm;
    std::unique_ptr<TPaymentRec> rec;

    explicit Fixture(bool stress)
    {
        dm = OpenBenchPlan(dir, stress);
        rec = std::make_unique<TPaymentRec>(dm->conSQLite());
    }

    long long rows(const char *table)
    {
        return dm->conSQLite().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong();
    }
};

// The developer page's two buttons: both schedules computed and written to
// their tables. The figures come with the schedules; nothing is read back.
void Refresh(benchmark::State &state, bool stress)
{
    Fixture f(stress);
    for (auto _ : state) {
        f.rec->btnMinimumPaymentsClick(25);
        f.rec->btnKorvoPaymentsClick();
    }
    state.counters["min_rows"] = double(f.rows("tblMinPaymentsFromArray"));
    state.counters["kx_rows"] = double(f.rows("tblKXPaymentsFromArray"));
    state.counters["months"] = f.rec->ComputeResults(25).Figures.MonthsKorvo();
}

void DateFinder(benchmark::State &state, bool stress)
{
    Fixture f(stress);
    const TPaymentPlan plan = f.rec->LoadPaymentPlan();
    const TPaymentRecEngine engine;
    const int noPledge = engine.KorvoMonthsNoPledgeMoney(plan);
    const int target = std::max(2, noPledge / 2);
    TDateFinderResult result;
    for (auto _ : state)
        result = engine.DateFinderSearch(plan, target);
    state.counters["runs"] = result.LoopCount + 1;
    state.counters["target"] = target;
    state.counters["pledge"] = result.PledgeMoney;
}

// The strategy comparison from the working tables: every strategy's schedule
// in memory, each debt and the balance over time; writes nothing.
void Compare(benchmark::State &state, bool stress)
{
    Fixture f(stress);
    TPayoffAnalysis a;
    for (auto _ : state) {
        a = f.rec->AnalysePayoff(25);
        benchmark::DoNotOptimize(a.Strategies.data());
    }
    state.counters["rows"] = double(a.Strategies.size());
    state.counters["plan_months"] = a.Strategies.empty() ? 0 : a.Strategies[a.PlanRow()].Months;
    state.counters["min_months"] = a.Strategies.empty() ? 0 : a.Strategies.front().Months;
}

// The result tables written from schedules already computed, as the session
// writes them when a report, the export or the CLI reads them.
void WriteTables(benchmark::State &state, bool stress)
{
    Fixture f(stress);
    const TPlanResult computed = f.rec->ComputeResults(25);
    for (auto _ : state)
        f.rec->WriteResultTables(computed.Schedules);
    state.counters["rows"] = double(f.rows("tblMinPaymentsFromArray") + f.rows("tblKXPaymentsFromArray"));
}

// File > Export Schedules as CSV from schedules already computed: both
// schedules and the comparison written as three files.
void ExportCsv(benchmark::State &state, bool stress)
{
    Fixture f(stress);
    const TPlanResult computed = f.rec->ComputeResults(25);
    const TPayoffAnalysis a = f.rec->AnalysePayoff(25);
    const QString chosen = f.dir.filePath(QStringLiteral("Plan.csv"));
    qint64 bytes = 0;
    for (auto _ : state) {
        const ScheduleExport::Result r = ScheduleExport::ExportFiles(computed.Schedules, a, chosen);
        if (!r.Ok())
            state.SkipWithError(qPrintable(r.Error));
    }
    for (const QString &p : ScheduleExport::ExportPaths(chosen))
        bytes += QFileInfo(p).size();
    state.counters["bytes"] = double(bytes);
}

// The floor: the same number of rows through a bare prepared statement.
void BareInsert(benchmark::State &state, bool stress)
{
    Fixture f(stress);
    f.rec->btnMinimumPaymentsClick(25);
    f.rec->btnKorvoPaymentsClick();
    const long long minRows = f.rows("tblMinPaymentsFromArray");
    const long long kxRows = f.rows("tblKXPaymentsFromArray");
    sqlite3 *db = f.dm->conSQLite().handle();
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN; DELETE FROM tblMinPaymentsFromArray; DELETE FROM tblKXPaymentsFromArray;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *m = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO tblMinPaymentsFromArray VALUES (?,?,?,?,?,?,?,?,?)", -1, &m, nullptr);
        for (long long i = 0; i < minRows; ++i) {
            sqlite3_bind_text(m, 1, "Creditor", -1, SQLITE_STATIC);
            sqlite3_bind_int(m, 2, int(i % 20) + 1);
            sqlite3_bind_int(m, 3, int(i % 500) + 1);
            sqlite3_bind_text(m, 4, "2027-01-31", -1, SQLITE_STATIC);
            for (int c = 5; c <= 9; ++c)
                sqlite3_bind_double(m, c, 1234.5678 + double(i));
            sqlite3_step(m);
            sqlite3_reset(m);
        }
        sqlite3_finalize(m);
        sqlite3_stmt *k = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO tblKXPaymentsFromArray VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &k, nullptr);
        for (long long i = 0; i < kxRows; ++i) {
            sqlite3_bind_int64(k, 1, i + 1);
            sqlite3_bind_int(k, 2, int(i / 20) + 1);
            sqlite3_bind_text(k, 3, "2027-01-31", -1, SQLITE_STATIC);
            sqlite3_bind_int(k, 4, int(i % 20) + 1);
            sqlite3_bind_text(k, 5, "Creditor", -1, SQLITE_STATIC);
            for (int c = 6; c <= 10; ++c)
                sqlite3_bind_double(k, c, 1234.5678 + double(i));
            sqlite3_step(k);
            sqlite3_reset(k);
        }
        sqlite3_finalize(k);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    state.counters["rows"] = double(minRows + kxRows);
}

// The whole saved-plan list as `orvessa-cli plans` reads it (and File > Open
// did before it read a page at a time).
void PlanList(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto dm = OpenLongHistory(dir, int(state.range(0)));
    const WorkingPlan plan(dm->conSQLite());
    for (auto _ : state)
        benchmark::DoNotOptimize(plan.SavedPlans(0));
    state.counters["plans"] = double(plan.SavedPlans(0).size());
}

// File > Open's first rows: the list's length and its first page, each plan
// summed on its own.
void PlanListFirstPage(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto dm = OpenLongHistory(dir, int(state.range(0)));
    const SavedPlanList list(dm->conSQLite(), 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.Count());
        benchmark::DoNotOptimize(list.Rows(0, 100));
    }
}

} // namespace

BENCHMARK(PlanListFirstPage)->Arg(12000)->Arg(126000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanList)->Arg(12000)->Arg(126000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Refresh, sample2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Refresh, stress20, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DateFinder, sample2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DateFinder, stress20, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compare, sample2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compare, stress20, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportCsv, sample2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportCsv, stress20, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteTables, sample2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteTables, stress20, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareInsert, sample2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareInsert, stress20, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
