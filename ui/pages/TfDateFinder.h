#pragma once
// Date Finder: the user picks the month by which every debt should be paid
// off; ChosenMonths() is what the search is run for.

#include <QDate>
#include <QDialog>


class QComboBox;
class QLabel;
class QPushButton;
class TPaymentRec;

class TfDateFinder : public QDialog {
    Q_OBJECT
public:
    static constexpr const char *HelpPage = "quick-start-guide.php?goto=drt-debtfreedate";
    static constexpr const char *HelpTrackingKey = "menu_date_finder_learn_about";

    // Reads the plan's no-pledge payoff and start month from the working
    // tables and fills the list.
    explicit TfDateFinder(TPaymentRec &engine, QWidget *parent = nullptr);

    QLabel *lblHeading = nullptr;
    QLabel *lblChoose = nullptr;
    QLabel *lblCalculate = nullptr;
    QLabel *lblReminder = nullptr;
    QLabel *lblDebtFreeDate = nullptr;
    // Shown instead of a choice when the plan offers no earlier month.
    QLabel *lblNoDates = nullptr;
    QComboBox *cbDebtFreeDate = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;

    int FDateFinderMaxMonths = 0;
    // 2 for a Deferred plan: its pledge starts in the second month.
    int FDateFinderFirstMonth = 1;
    QDate FDateFinderStartMonth;

    // The month chosen with OK: pay everything off within this many months.
    int ChosenMonths() const { return m_chosenMonths; }

    // What the list shows for the month of the i-th payment.
    QString MonthText(int months) const;
    // Said when even the search's upper amount does not reach the month.
    QString NotReachedMessage(int months, double upperAmount) const;

    void FillDateList();
    // OK: the chosen month.
    void Button1Click();
    // Help: the Date Finder's page of the help site.
    void Button3Click();
    // That page, as the Date Finder menu's "Learn About" opens it too.
    static void OpenHelpPage();
private:
    int m_chosenMonths = 0;
};
