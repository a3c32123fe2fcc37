#include "base/DisplayLocale.h"
#include "ui/widgets/MsgDialogs.h"
#include "ui/app/SingleInstance.h"
#include "ui/app/TApplication.h"
#include "ui/widgets/TdmImages.h"
#include "settings/TAppinfo.h"
#include "ui/app/TPlanCommands.h"
#include "ui/app/TfMain.h"
#include "store/TPlanSession.h"
#include "store/PlanLookup.h"
#include "store/TdmSQLite.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

int main(int argc, char **argv)
{
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Orvessa: plan the way out of debt."));
    // The toolkit's own options (-reverse, -stylesheet) are still in argv here
    // and must not read as bundles of -v or -h.
    options.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    options.addHelpOption();
    options.addVersionOption();
    options.addOption({QStringLiteral("open"), QStringLiteral("Open the saved plan with this id or exact name."),
                       QStringLiteral("plan")});
    options.addPositionalArgument(QStringLiteral("plan-file"),
                                  QStringLiteral("A plan file (.orvessa) to add to the saved plans."), QStringLiteral("[plan-file]"));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Unknown arguments (a launcher may add some) never stop the program.
    options.parse(arguments);
    // Answered before any GUI object exists: a terminal may have no display.
    const bool help = options.isSet(QStringLiteral("help")) || options.isSet(QStringLiteral("help-all"));
    if (help || options.isSet(QStringLiteral("version"))) {
        QCoreApplication console(argc, argv); // names the program in the usage line
        if (help)
            std::fputs(qPrintable(options.helpText()), stdout);
        else
            std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()), ORVESSA_VERSION);
        return 0;
    }

    // The application object exists before the instance check so that a
    // refused start can beep; it creates no window or file.
    TApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVESSA_VERSION));
    // Wayland finds the window's icon and menu entry through this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVESSA_APP_ID));
    // Figures and dates read the same whatever the system's language.
    QLocale::setDefault(DisplayLocale());
    const QString openPlan = options.value(QStringLiteral("open"));
    // A plan file opened from the desktop; a launcher's own extra words are
    // no files and are left alone.
    QString importFile;
    for (const QString &a : options.positionalArguments())
        if (importFile.isEmpty() && QFileInfo(a).isFile())
            importFile = QFileInfo(a).absoluteFilePath();

    if (TAppinfo::AppDataFolderPath().isEmpty()) {
        KxMsgDialog(TAppinfo::NoDataFolderMessage(), mkError);
        return 217;
    }
    // A second start hands its plan to the running instance.
    TSingleInstance single(QString::fromLatin1(TAppinfo::MutexName), TAppinfo::AppDataFolderPath());
    if (!single.CheckSingleInstance(openPlan, importFile))
        return 0;

    int status = 0;
    try {
        std::srand(unsigned(std::time(nullptr)));
        // A database this start brings into being holds only the samples.
        const bool hadDatabase = QFileInfo::exists(TAppinfo::GetDatabasePath());
        TAppinfo::ExtractResources();
        TdmImages images;
        auto db = std::make_unique<TdmSQLite>(TAppinfo::GetDatabasePath());
        auto main = std::make_unique<TfMain>(*db);
        main->KeepOnScreen();
        main->show();
        // Only the shown window knows its frame.
        QTimer::singleShot(0, main.get(), [&main] { main->KeepOnScreen(); });
        QObject::connect(&single, &TSingleInstance::openRequested, main.get(), [&main](const QString &plan) {
            // Not inside the socket's handler: the save prompt may open.
            QTimer::singleShot(0, main.get(), [&main, plan] { main->OpenPlanByName(plan); });
        });
        QObject::connect(&single, &TSingleInstance::importRequested, main.get(), [&main](const QString &path) {
            QTimer::singleShot(0, main.get(), [&main, path] { main->Commands().ImportPlan(path); });
        });
        single.StartListening(main.get());
        if (!importFile.isEmpty())
            QTimer::singleShot(0, main.get(), [&main, importFile] { main->Commands().ImportPlan(importFile); });
        // The day's copy is made once the window is up, on a thread of its own.
        if (hadDatabase)
            QTimer::singleShot(0, main.get(), [&main] {
                main->Session().StartDailyBackup(TBackups::Now());
            });
        if (!openPlan.isEmpty()) {
            QTimer::singleShot(0, main.get(), [&db, &main, openPlan] {
                try {
                    main->OpenSavedPlan(SavedPlanId(db->conSQLite(), openPlan));
                } catch (const EPlanLookup &e) {
                    KxMsgDialog(QString::fromUtf8(e.what()) + QStringLiteral("\r\nOrvessa starts with a new, empty plan."), mkError);
                }
            });
        }
        if (qEnvironmentVariableIsSet("ORVESSA_EXIT_AFTER_START"))
            QTimer::singleShot(0, main.get(), &QWidget::close);
        // The whole file is read once where no one waits for it: a long
        // history would hold up the window for seconds. It starts once the
        // event loop runs, the window shown. A damaged file is refused as at
        // start, once, and nothing more is written to it. Stopped and joined
        // before the window and the database go.
        std::optional<std::jthread> wholeCheck;
        QTimer::singleShot(0, main.get(), [&wholeCheck, window = main.get()] {
            wholeCheck.emplace([path = TAppinfo::GetDatabasePath(), window](std::stop_token stop) {
                const QString damage = TdmSQLite::WholeFileDamage(path, stop);
                if (!damage.isEmpty())
                    QMetaObject::invokeMethod(
                        window,
                        [damage] {
                            KxMsgDialog(damage, 1);
                            QCoreApplication::exit(217);
                        },
                        Qt::QueuedConnection);
            });
        });
        status = app.exec();
    } catch (const std::exception &e) {
        single.ReleaseSingleInstance();
        KxMsgDialog(QString::fromUtf8(e.what()), mkError);
        status = 217;
    }
    single.ReleaseSingleInstance();
    return status;
}
