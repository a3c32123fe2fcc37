// Adds a long history of saved plans to an existing database, as
// scripts/startup-time.sh and the command-line figures need one:
//   make_history DATABASE PLANS
#include "BenchPlans.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int plans = args.size() == 3 ? args[2].toInt(&ok) : 0;
    if (!ok || plans < 1) {
        std::fprintf(stderr, "usage: make_history DATABASE PLANS\n");
        return 2;
    }
    try {
        TdmSQLite dm(args[1]);
        AddLongHistory(dm.conSQLite(), plans);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_history: %s\n", e.what());
        return 1;
    }
    return 0;
}
