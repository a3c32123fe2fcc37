#pragma once
// The Progress tab: how the followed plan stands in words, the chart of the
// plan against the recorded balances, and the table of check-ins. Given a
// summary, it shows it; following a session, it shows the session's.

#include "engine/Progress.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;
class TFrontRefresh;
class TPlanSession;
class TProgressChartView;

class TfProgress : public QWidget {
    Q_OBJECT
public:
    enum Column { colMonth, colOwed, colExpected, colDifference, colFirstDebt };

    explicit TfProgress(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void fitSentence(QLabel *l);

public:

    QPushButton *btnRecordBalances = nullptr;
    // Said again to a screen reader whenever it changes.
    QLabel *lblHeadline = nullptr;
    QLabel *lblOwed = nullptr;
    QLabel *lblPaidOff = nullptr;
    TProgressChartView *chartProgress = nullptr;
    QTableWidget *sgCheckIns = nullptr;

    // `today` marks this month on the chart.
    void SetSummary(const TProgressSummary &summary, const QDate &today);
    // Shows where `session`'s plan stands after every change: at once while
    // the page is in front, else when it comes forward.
    void Follow(TPlanSession &session);
    void MakeThemeAdjustments(bool dark);

    // The wrapped texts take the height their width needs inside the page;
    // the window does not ask the page for its preferred height at a width,
    // which would make the window scroll rather than shrink the chart.
    bool hasHeightForWidth() const override { return false; }

signals:
    void recordBalancesClicked();

private:
    void FillTable(const TProgressSummary &summary);
    void ShowSessionSummary();

    TPlanSession *m_session = nullptr;
    TFrontRefresh *m_refresh = nullptr;
};
