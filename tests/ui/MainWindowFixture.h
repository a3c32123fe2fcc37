#pragma once
// The main window over a private database, for widget tests: the data folder,
// settings and images live for the whole run; each test gets a fresh copy of
// the template database and a new window.

#include "UiFixture.h"

#include "app/TfMain.h"
#include "widgets/TdmImages.h"

#include <QFile>
#include <QTemporaryDir>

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
        TAppinfo::Initialize();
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
        TAppinfo::SetPlanModified(false);
        w.reset();
        fx.reset();
    }
};
