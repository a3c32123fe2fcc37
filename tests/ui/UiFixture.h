#pragma once
// Shared set-up for widget tests: a private copy of the template database,
// the settings a fresh start has, and the answers for message boxes.

#include "ui/widgets/MsgDialogs.h"
#include "ui/widgets/Theme.h"
#include "settings/TAppinfo.h"
#include "ui/widgets/TMainHost.h"
#include "store/DebtOrder.h"
#include "store/TPlanSession.h"
#include "store/TdmSQLite.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <vector>

class UiFixture {
public:
    UiFixture()
    {
        path = dir.filePath(QStringLiteral("Orvessa.db"));
        QFile::copy(QStringLiteral(ORVESSA_TEMPLATE_DB), path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Theme::Set(tsLight);
        dm = std::make_unique<TdmSQLite>(path);
        session = std::make_unique<TPlanSession>(*dm);
        session->SetMinPmtAllowed(25);
        SetMsgDialogHook([this](const TMsgRequest &r) {
            boxes.push_back(r);
            if (answers.empty())
                return r.buttons == mbOK ? mrOk : mrYes;
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    ~UiFixture()
    {
        SetMsgDialogHook(nullptr);
        session.reset();
    }

    Database &db() { return dm->conSQLite(); }

    // The open plan saved as it is: it no longer counts as modified.
    void markSaved()
    {
        const EditResult r = session->Save(QDate(2026, 6, 1));
        if (!r.accepted)
            qFatal("the plan could not be saved: %s", qPrintable(r.message));
    }

    // The working plan as the program has it after opening a saved plan.
    void openSavedPlan(int planId)
    {
        session->Open(planId);
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TdmSQLite> dm;
    // The open plan, as the window owns it; panels tested on their own share it.
    std::unique_ptr<TPlanSession> session;
    // Every box shown, in order; answers queued for the next question boxes
    // (Yes when the queue is empty).
    std::vector<TMsgRequest> boxes;
    std::deque<int> answers;
};

// A stand-in main window for a panel tested on its own: records what a panel
// asks of the window, and what the window does when the session announces a
// change (the debts list refreshed; the page updated while its tab is enabled).
class RecordingHost : public TMainHost {
public:
    RecordingHost() = default;
    explicit RecordingHost(TPlanSession &session) { Watch(session); }

    void Watch(TPlanSession &session)
    {
        m_session = &session;
        QObject::connect(&session, &TPlanSession::planChanged, &m_receiver, [this](TPlanSession::Changes what) {
            ++planChangedCalls;
            if (what & (TPlanSession::Debts | TPlanSession::Order | TPlanSession::Strategy)) {
                ++refreshDebtGridCalls;
                if (onRefreshDebtGrid)
                    onRefreshDebtGrid();
            }
            if (what & TPlanSession::Strategy)
                ++strategyChangedCalls;
        });
        QObject::connect(&session, &TPlanSession::figuresChanged, &m_receiver, [this] {
            if (debtReductionEnabled)
                ++updateDataLabelsCalls;
        });
    }

    void Log(const QString &AValue, bool IncludeModified) override
    {
        log << AValue;
        if (IncludeModified)
            log << QStringLiteral("Modified = %1").arg(m_session && m_session->IsModified() ? QStringLiteral("True") : QStringLiteral("False"));
    }
    void SetDebtsTabActive() override { ++debtsTabActiveCalls; }

    QStringList log;
    bool debtReductionEnabled = false;
    int debtsTabActiveCalls = 0, refreshDebtGridCalls = 0, planChangedCalls = 0;
    int updateDataLabelsCalls = 0, strategyChangedCalls = 0;
    std::function<void()> onRefreshDebtGrid;

private:
    QObject m_receiver;
    TPlanSession *m_session = nullptr;
};
