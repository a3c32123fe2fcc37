#pragma once
// The main window over a private database, for widget tests: the data folder,
// settings and images live for the whole run; each test gets a fresh copy of
// the template database and a new window.

#include "UiFixture.h"

#include "ui/app/TfMain.h"
#include "ui/widgets/TdmImages.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

struct MainWindowFixture {
    QTemporaryDir dataDir;
    std::unique_ptr<TdmImages> images;
    std::unique_ptr<UiFixture> fx;
    std::unique_ptr<TfMain> w;

    // Once, from initTestCase.
    void startRun()
    {
        qputenv("ORVESSA_DATA_DIR", dataDir.path().toLocal8Bit());
        TAppinfo::ExtractResources();
        images = std::make_unique<TdmImages>();
    }
    // From init: the settings of a first start, the database and the window,
    // not yet shown.
    void newWindow()
    {
        QFile::remove(TAppinfo::GetIniFilePath());
        TAppinfo::ExtractResources();
        fx = std::make_unique<UiFixture>();
        w = std::make_unique<TfMain>(*fx->dm);
    }
    // From cleanup; an unsaved plan must not ask anything on the way out.
    void closeWindow()
    {
        delete watcher;
        w.reset();
        fx.reset();
    }

    // An edit that stores the start month it already has: the plan counts as
    // modified, and nothing else changes.
    void touchPlan()
    {
        const PlanRowData row = *w->Session().Plan().Plan();
        w->Session().SetStartMonth(row.rowId, QDate::fromString(row.startDate, Qt::ISODate));
    }

    void addDebt(const QString &name, double apr, double balance, double payment)
    {
        fx->db().execBatch(QStringLiteral("INSERT INTO Debts (Priority, DebtType, CreditorName, APR, Balance, Payment) "
                                          "VALUES (99, 'Credit Card', :n, :a, :b, :p);"),
                           {{QStringLiteral(":n"), name}, {QStringLiteral(":a"), apr},
                            {QStringLiteral(":b"), balance}, {QStringLiteral(":p"), payment}});
        w->Session().Reloaded();
    }

    // Runs `act` on the next modal dialog of type D once it is open; records
    // whether one appeared.
    template <class D, class F>
    void inNextDialog(F act)
    {
        dialogSeen = false;
        delete watcher;
        auto *timer = new QTimer;
        watcher = timer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, act] {
            if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                dialogSeen = true;
                act(d);
            }
        });
        timer->start();
    }
    bool dialogSeen = false;
    QPointer<QTimer> watcher;
};
