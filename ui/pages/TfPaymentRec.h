#pragma once
// The payoff engine's long-lived object and its developer page (a tab the
// user never sees): buttons that run the refreshes and the engine's log.

#include "engine/TEngineLog.h"
#include "store/TPaymentRec.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class TdmSQLite;

class TfPaymentRec : public QWidget, public TEngineLog {
    Q_OBJECT
public:
    TfPaymentRec(TdmSQLite &db, QWidget *parent = nullptr);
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
    // The Date Finder search for TAppinfo::DateFinderMonths; the amount found
    // goes to TAppinfo::DateFinderPledgeMoney. A search that cannot reach the
    // month leaves that value and the schedule as they were.
    TDateFinderResult btnDateFinderClick();

    void AddLogLine(const QString &line) override;

private:
    TPaymentRec m_rec;
    bool m_logging = false;
};
