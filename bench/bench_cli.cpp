// orvessa-cli as a script runs it, a whole process from start to exit, on a
// long history of saved plans. --cli=PATH times another build of it (an
// earlier release, to compare).
#include "BenchPlans.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char **environ;

namespace {

QByteArray cli = ORVESSA_CLI;

// Runs the program with `args`, its output thrown away; its exit status.
int runCli(const std::vector<QByteArray> &args)
{
    std::vector<char *> argv{cli.data()};
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, cli.constData(), &files, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&files);
    return status;
}

// `command` (plans, or summary of one plan) on a history of range(0) plans.
void Cli(benchmark::State &state, const char *command)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvessa.db"));
    // Closed again, as the program leaves the file.
    OpenLongHistory(dir, int(state.range(0))).reset();
    std::vector<QByteArray> args{command, "--db", QFile::encodeName(path)};
    if (QByteArray(command) == "summary")
        args.insert(args.end(), {"--plan", "Plan 1000"});
    if (runCli(args) != 0) {
        state.SkipWithError("orvessa-cli failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(runCli(args));
}

} // namespace

BENCHMARK_CAPTURE(Cli, plans, "plans")->Arg(12000)->Arg(126000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Cli, summary, "summary")->Arg(12000)->Arg(126000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (const QByteArray a(argv[i]); a.startsWith("--cli="))
            cli = a.mid(6);
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i)
        if (!QByteArray(argv[i]).startsWith("--cli="))
            rest.push_back(argv[i]);
    int n = int(rest.size());
    ::benchmark::Initialize(&n, rest.data());
    if (::benchmark::ReportUnrecognizedArguments(n, rest.data()))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
