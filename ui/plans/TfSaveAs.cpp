/*
 * Asks a new name for the plan being worked on and shows its current name beside it, read-only.
 * The caller passes the name to SetPlanName before showing the dialog and reads GetPlanName after
 * accept. OK refuses a blank name and the old name. When a saved plan already has the new name, OK
 * asks whether to replace it and leaves that plan's id in FReplacePlanId, which is 0 when no plan
 * is replaced.
 */
#include "ui/plans/TfSaveAs.h"

#include "store/TPlanSession.h"
#include "ui/widgets/MsgDialogs.h"
#include "ui/widgets/TdmImages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Plan names are stored in a 50-character field.
constexpr int PlanNameMaxLength = 50;
}

TfSaveAs::TfSaveAs(const TPlanSession &session, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("fSaveAs"));
    setWindowTitle(QStringLiteral("Plan Save As"));

    lblOldName = new QLabel(QStringLiteral("Old Name:"), this);
    lblOldName->setObjectName(QStringLiteral("lblOldName"));
    lblNewName = new QLabel(QStringLiteral("New Name:"), this);
    lblNewName->setObjectName(QStringLiteral("lblNewName"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    // Only shows the old name; it takes no input and no focus.
    Edit1->setEnabled(false);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Typing stops at the stored field's length, so a name can never be longer than the field
    // holds.
    Edit2->setMaxLength(PlanNameMaxLength);
    lblOldName->setBuddy(Edit1);
    lblNewName->setBuddy(Edit2);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    if (TdmImages::Exists()) {
        btnOk->setIcon(TdmImages::Instance().SVGIconImageList1.icon(TdmImages::SvgOk));
        btnCancel->setIcon(TdmImages::Instance().SVGIconImageList1.icon(TdmImages::SvgCancel));
    }
    connect(btnOk, &QPushButton::clicked, this, &TfSaveAs::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(lblOldName, Edit1);
    form->addRow(lblNewName, Edit2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(form);
    layout->addSpacing(16);
    layout->addStretch(1);
    layout->addLayout(buttons);

    setMinimumWidth(420);
    Edit2->setFocus();
}

QString TfSaveAs::GetPlanName() const
{
    return Edit2->text();
}

void TfSaveAs::SetPlanName(const QString &name)
{
    Edit1->setText(name);
    Edit2->setText(name);
}

void TfSaveAs::btnOkClick()
{
    const QString newName = Edit2->text().trimmed();
    if (newName.isEmpty()) {
        KxMsgDialog(QStringLiteral("Sorry, we can't accept a blank value.\r\nPlease enter a value and try again."), mkError);
        Edit2->setFocus();
        return;
    }
    // Both sides are trimmed, so the same name with other spaces around it still counts as
    // unchanged.
    if (newName == Edit1->text().trimmed()) {
        KxMsgDialog(QStringLiteral("Sorry, the New Name matches the Old Name.\r\nPlease change the New Name and try again."), mkError);
        Edit2->setFocus();
        return;
    }
    // Two saved plans of one name cannot be told apart in the list or by
    // name; the person replaces the other one or picks another name.
    FReplacePlanId = 0;
    // Reset just above, so a replace agreed to on an earlier OK does not carry over to a name no
    // plan has; taken holds the other plan's id and its stored name, which the question quotes.
    if (const auto taken = m_session.SavedPlanNamed(newName)) {
        if (KxMsgDialogYN(QStringLiteral("A saved plan is already named \"%1\".\r\n"
                                         "Do you want to replace it with this plan?")
                              .arg(taken->second),
                          mkConfirmation)
            != mrYes) {
            // On No the dialog stays open with the name selected for retyping.
            Edit2->setFocus();
            Edit2->selectAll();
            return;
        }
        FReplacePlanId = taken->first;
    }
    accept();
}

QPoint TfSaveAs::PositionOn(const QRect &mainWindow, const QSize &dialog)
{
    // Centred across the main window and 96 pixels below its top: a window 1000 wide at left 100
    // with a dialog 420 wide gives left 100 + 290 = 390.
    return {mainWindow.left() + (mainWindow.width() - dialog.width()) / 2, mainWindow.top() + 96};
}
