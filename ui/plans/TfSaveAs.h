#pragma once
// "Plan Save As": asks for the name the working plan is saved under next.

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

class TfSaveAs : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString PlanName READ GetPlanName WRITE SetPlanName)
public:
    explicit TfSaveAs(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit1 = nullptr; // old name, read only
    QLineEdit *Edit2 = nullptr; // new name
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    // The new name as typed, blanks included.
    QString GetPlanName() const;
    // Shows the name as both the old and the new name.
    void SetPlanName(const QString &name);

    void btnOkClick();

    // The saved plan a name belongs to, in any letter case: its id and its
    // name as stored. Unset, no name is taken.
    std::function<std::optional<std::pair<int, QString>>(const QString &name)> FindSavedPlan;
    // The saved plan the person agreed to replace; 0 for a new plan.
    int ReplacePlanId() const { return FReplacePlanId; }

    // Top-left corner for a dialog of the given size: centred across the
    // main window and 96 pixels below its top.
    static QPoint PositionOn(const QRect &mainWindow, const QSize &dialog);

private:
    int FReplacePlanId = 0;
};
