#pragma once
// "Plan Save As": asks for the name the working plan is saved under next.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TPlanSession;

class TfSaveAs : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString PlanName READ GetPlanName WRITE SetPlanName)
public:
    // A name that `session` has saved already is replaced only when the
    // person agrees.
    explicit TfSaveAs(const TPlanSession &session, QWidget *parent = nullptr);

    QLabel *lblOldName = nullptr;
    QLabel *lblNewName = nullptr;
    QLineEdit *Edit1 = nullptr; // the old name, read only
    QLineEdit *Edit2 = nullptr; // the new name, as typed
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    // The new name as typed, blanks included.
    QString GetPlanName() const;
    // Shows the name as both the old and the new name.
    void SetPlanName(const QString &name);

    void btnOkClick();

    // The saved plan the person agreed to replace; 0 for a new plan.
    int ReplacePlanId() const { return FReplacePlanId; }

    // Top-left corner for a dialog of the given size: centred across the
    // main window and 96 pixels below its top.
    static QPoint PositionOn(const QRect &mainWindow, const QSize &dialog);

private:
    const TPlanSession &m_session;
    int FReplacePlanId = 0;
};
