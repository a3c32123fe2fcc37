#pragma once
// The plan settings panel: name, start month, strategy, pledge money and plan
// type of the working Plan row.

#include <QDate>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <optional>

#include "store/WorkingPlan.h"
#include "ui/widgets/TMonthEdit.h"
#include "ui/widgets/TPanel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class TdmSQLite;
class TPlanSession;
class TMainHost;

class TfPlan : public TPanel {
    Q_OBJECT
public:
    // The largest pledge money accepted. Twelve digits keep every amount and
    // its cents exact in a double, with room for the sums the engine forms.
    static constexpr long long MaxPledgeMoney = WorkingPlan::MaxPledgeMoney;

    // FormCreate. The host may be null until the main window sets it.
    TfPlan(TPlanSession &session, TMainHost *host, QWidget *parent = nullptr);
    ~TfPlan() override;

    // The panel itself; the main window places it in its left column.
    QWidget *lytPlan = nullptr;
    QLabel *lblPlanName = nullptr;
    QLineEdit *edPlanName = nullptr;
    QLabel *lblStartMonth = nullptr;
    TMonthEdit *dtStartMonth = nullptr;
    QLabel *lblStrategy = nullptr;
    QComboBox *cbPayoffStrategy = nullptr;
    QLabel *lblPledgeMoney = nullptr;
    QLineEdit *edPledgeMoney = nullptr;
    QWidget *grpPledgeMoney = nullptr;
    QRadioButton *rbImmediate = nullptr;
    QRadioButton *rbDeferred = nullptr;

    void SQLDataToControls();
    // The stored plan's values, shown without running a change handler.
    void ShowStoredPlan();
    void SQLControlsToDatabase();
    void DisableOnChangeEvents();
    void EnableOnChangeEvents();
    bool OnChangeEventsEnabled() const { return !m_handlers.isEmpty(); }
    QString GetPlanName() const;
    void SetPlanName(const QString &Value);
    void SetStrategyToCustom();
    // As choosing it in the box: stored, marked, re-sorted and recomputed.
    void ChooseStrategy(const QString &strategy);
    // The Date Finder's write: stored like a typed amount when it differs.
    void SetPledgeMoney(const QString &Value);
    void MakeThemeAdjustments();

    int RowID() const { return FRowID; }
    QDate StartMonth() const;
    QString StartMonthText() const;
    QString Strategy() const;
    QString PledgeMoney() const;
    QString PlanType() const;

    // The name as stored (what titles and reports show, never a refused text).
    QString StoredPlanName() const { return m_nameStored; }
    // A box whose text was refused and is not stored: its caption and why.
    struct Refusal {
        QString entry;
        QString why;
        EditResult::Field field = EditResult::Field::None;
    };
    std::optional<Refusal> RefusedEntry() const;
    // Some box shows a value that is not stored (refused, or not yet left).
    bool HasUnstoredEntries() const;
    // The box of `field` (the plan name or the pledge money) takes the focus,
    // its text selected to be corrected.
    void FocusEntry(EditResult::Field field);
    // Nothing in the panel keeps the focus; Tab starts at the plan name.
    void ParkFocus();

private:
    void SetStartMonth(const QDate &d);
    void SetStrategy(const QString &s);
    void SetPlanType(const QString &s);

    // The five change handlers; each runs only when its value differs from
    // what was last loaded or stored.
    void PlanNameChange();
    void StartMonthClosePicker();
    void PayoffStrategyChange();
    void PledgeMoneyChange();
    void PlanTypeChange();

    void SetModifiedToTrue(const QString &senderName);
    bool eventFilter(QObject *watched, QEvent *event) override;

    int FRowID = 0;
    QList<QMetaObject::Connection> m_handlers;
    // The values last loaded or stored, so that leaving a control unchanged
    // neither writes nor marks the plan modified.
    QString m_nameShown;
    QString m_nameStored;
    QString m_pledgeStored;
    QString m_strategyStored;
    // Off while a caller that has already asked changes the strategy.
    bool m_askLeavingCustom = true;
    QDate m_startStored;
    // The unread start month already told, so leaving the box again is free.
    QString m_unreadTold;
    QWidget *m_calendarPopup = nullptr;
};
