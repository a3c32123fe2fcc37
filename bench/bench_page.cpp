// Responsiveness of the Debt Reduction tab: from the tab change to the page
// fully updated and painted, charts included (refresh plus one render of the
// whole page offscreen).
#include "BenchPlans.h"
#include "settings/TAppinfo.h"
#include "ui/pages/TfDebtReduction.h"
#include "store/DebtOrder.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"
#include "ui/plans/TfChooser.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct PageFixture {
    QTemporaryDir dir;
    std::unique_ptr<TdmSQLite> dm;
    std::unique_ptr<TPlanSession> session;
    std::unique_ptr<TfDebtReduction> page;

    // stress = false: the shipped Sample 2; true: the 20-debt plan of
    // bench_engine (minimum schedule up to 500 payments a debt).
    explicit PageFixture(bool stress)
    {
        dm = OpenBenchPlan(dir, stress);
        session = std::make_unique<TPlanSession>(*dm);
        session->SetMinPmtAllowed(25);
        page = std::make_unique<TfDebtReduction>(*session);
        // The tab's size in the main window at its default size.
        page->lytDebtReduction->resize(830, 480);
        page->lytDebtReduction->show();
        QApplication::processEvents();
    }

    // An edit that stores the start month again: the figures are computed anew.
    void edit()
    {
        const PlanRowData row = *session->Plan().Plan();
        session->SetStartMonth(row.rowId, QDate::fromString(row.startDate, Qt::ISODate));
    }
};

void render(QWidget *w, QImage &img)
{
    QPainter p(&img);
    w->render(&p);
}

void TabChange(benchmark::State &state, bool stress)
{
    PageFixture f(stress);
    QWidget *w = f.page->lytDebtReduction;
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    // Behind another tab: an edit only marks the page out of date.
    w->hide();
    for (auto _ : state) {
        // As after an edit: the figures are computed again, once.
        f.edit();
        f.page->UpdateDataLabels();
        render(w, img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["months"] = f.page->lblR3C5->text().toDouble();
}

// A typed pledge amount until the page shows it: the edit stored, the figures
// computed once, the page updated and, with `paint`, painted. Two amounts in
// turn, so every edit is a real change.
void EditPledge(benchmark::State &state, bool stress, bool paint)
{
    // The page is in front: it shows every change itself.
    PageFixture f(stress);
    const int rowId = f.session->Plan().Plan()->rowId;
    QWidget *w = f.page->lytDebtReduction;
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    const QString amounts[2] = {QStringLiteral("150"), QStringLiteral("175")};
    int i = 0;
    for (auto _ : state) {
        const QString &typed = amounts[i];
        f.session->SetPledgeMoney(rowId, *WorkingPlan::CheckAmount(typed, WorkingPlan::PledgeRule, nullptr));
        i = 1 - i;
        if (paint)
            render(w, img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["months"] = f.page->lblR3C5->text().toDouble();
}

void EditPledgeUpdateOnly(benchmark::State &state, bool stress, bool paint)
{
    EditPledge(state, stress, paint);
}

// The two parts on their own, to see where the time goes.
void RefreshOnly(benchmark::State &state, bool stress)
{
    PageFixture f(stress);
    f.page->hide();
    for (auto _ : state) {
        f.edit();
        f.page->UpdateDataLabels();
    }
}

void PaintOnly(benchmark::State &state, bool stress)
{
    PageFixture f(stress);
    f.page->UpdateDataLabels();
    QWidget *w = f.page->lytDebtReduction;
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        render(w, img);
        benchmark::DoNotOptimize(img.constBits());
    }
}

} // namespace

// File > Open on a long history: the chooser built and its list filled,
// shown once, as the person waits for it.
void Chooser(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto dm = OpenLongHistory(dir, int(state.range(0)));
    TPlanSession session(*dm);
    for (auto _ : state) {
        TfChooser chooser(session);
        chooser.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(chooser.PlanIdOfRow(0));
    }
}

BENCHMARK(Chooser)->Arg(12000)->Arg(126000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditPledge, sample2, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditPledge, stress20, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditPledgeUpdateOnly, sample2, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditPledgeUpdateOnly, stress20, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TabChange, sample2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TabChange, stress20, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RefreshOnly, sample2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RefreshOnly, stress20, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintOnly, sample2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintOnly, stress20, true)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
