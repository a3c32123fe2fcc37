#pragma once
// The payoff engine's long-lived object and its developer page (a tab the
// user never sees): buttons that run the refreshes and the engine's log.

#include "engine/TEngineLog.h"
#include "store/TPaymentRec.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class TPlanSession;

class TfPaymentRec : public QWidget, public TEngineLog {
    Q_OBJECT
public:
    TfPaymentRec(TPlanSession &session, QWidget *parent = nullptr);
    ~TfPaymentRec() override;

    // The page itself; the main window places it in its Payment Rec tab.
    QWidget *lytPaymentRec = nullptr;
    QPushButton *btnMinimumPayments = nullptr;
    QPushButton *btnKorvoPayments = nullptr;
    QPlainTextEdit *memLog = nullptr;

    TPaymentRec &Engine() { return m_rec; }

    // The per-record log costs real time, so the engine writes it only while
    // someone can read it.
    void SetLogging(bool on);
    bool Logging() const { return m_logging; }

    void btnMinimumPaymentsClick();
    void btnKorvoPaymentsClick();
    // The Date Finder search for `months`, logged as the search runs; the
    // plan is not changed.
    TDateFinderResult btnDateFinderClick(int months);

    void AddLogLine(const QString &line) override;

private:
    TPlanSession &m_session;
    TPaymentRec m_rec;
    bool m_logging = false;
};
