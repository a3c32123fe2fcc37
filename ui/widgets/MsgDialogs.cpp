/*
 * Shows the program's modal message boxes and turns each answer into an mr code. Every public call
 * goes through show, which gives a request to the hook when one is set, and otherwise either
 * prints to stderr or builds a KxMessageBox. KxMessageBox refuses Escape and closing unless its
 * dismissable flag is set, which happens only for the safe yes/no box and the yes/no/cancel box.
 * The message and confirmation calls differ only in the buttons they ask for and in whether No is
 * the default.
 */
#include "ui/widgets/MsgDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

// Set through SetMsgDialogHook; while it holds a function, no box is shown and no line is printed.
TMsgHook g_hook;

// Only the yes/no/cancel box may be dismissed without a button.
class KxMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool dismissable = false;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Escape is swallowed so that it does not reach QMessageBox, which would otherwise answer
        // with an escape button or close the box.
        if (e->key() == Qt::Key_Escape && !dismissable) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        if (!dismissable) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

QMessageBox::Icon iconFor(TMsgKind kind)
{
    switch (kind) {
    case mkWarning: return QMessageBox::Warning;
    case mkError: return QMessageBox::Critical;
    case mkConfirmation: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

// What the box's icon says to a screen reader, which otherwise hears an
// unnamed picture.
QString iconNameFor(TMsgKind kind)
{
    switch (kind) {
    case mkWarning: return QStringLiteral("Warning");
    case mkError: return QStringLiteral("Error");
    case mkConfirmation: return QStringLiteral("Question");
    default: return QStringLiteral("Information");
    }
}

QString titleFor(TMsgKind kind)
{
    switch (kind) {
    case mkWarning: return QStringLiteral("Warning");
    case mkError: return QStringLiteral("Error");
    case mkConfirmation: return QStringLiteral("Confirm");
    default: return QStringLiteral("Information");
    }
}

int show(const QString &rawText, TMsgKind kind, TMsgButtons buttons, bool noByDefault = false)
{
    QString text = rawText;
    // The hook, stderr and the box all get the text with lines ended by "\n" only.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (g_hook)
        return g_hook({text, kind, buttons, noByDefault});
    // A scripted run has nobody to answer: report on stderr and take the
    // default button.
    if (!qApp || qEnvironmentVariableIsSet("ORVESSA_MESSAGES_TO_STDERR")) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titleFor(kind)), qPrintable(text));
        // The answer is the default button: Ok for a plain message, No for a safe question, and
        // Yes otherwise, including yes/no/cancel.
        return buttons == mbOK ? mrOk : noByDefault ? mrNo : mrYes;
    }

    KxMessageBox box(iconFor(kind), titleFor(kind), text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // The icon is the label that carries a pixmap, and it is found after construction because the
    // box makes it itself.
    for (QLabel *label : box.findChildren<QLabel *>())
        if (!label->pixmap().isNull())
            label->setAccessibleName(iconNameFor(kind));
    switch (buttons) {
    case mbOK:
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
        break;
    case mbYesNo:
        if (noByDefault) {
            box.addButton(QMessageBox::Yes);
            QAbstractButton *no = box.addButton(QMessageBox::No);
            // addButton makes a QPushButton for a standard button, and setDefaultButton needs that
            // type.
            box.setDefaultButton(static_cast<QPushButton *>(no));
            box.setEscapeButton(no);
            box.dismissable = true;
            break;
        }
        box.setDefaultButton(box.addButton(QMessageBox::Yes));
        box.addButton(QMessageBox::No);
        // The plain yes/no box can be left only by a button, so it has no close button and no
        // escape button.
        box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
        break;
    case mbYesNoCancel:
        box.setDefaultButton(box.addButton(QMessageBox::Yes));
        box.addButton(QMessageBox::No);
        box.setEscapeButton(box.addButton(QMessageBox::Cancel));
        box.dismissable = true;
        break;
    }
    if (buttons == mbOK)
        box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    box.exec();
    auto *clicked = box.clickedButton();
    // No button was clicked when the box was closed or dismissed with Escape, so the answer is
    // what that stands for: Ok, No for a safe question, or Cancel.
    if (!clicked)
        return buttons == mbOK ? mrOk : noByDefault ? mrNo : mrCancel;
    switch (box.standardButton(clicked)) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Cancel: return mrCancel;
    // The only other standard button shown is Ok.
    default: return mrOk;
    }
}

} // namespace

void SetMsgDialogHook(TMsgHook hook)
{
    g_hook = std::move(hook);
}

void KxMsgDialog(const QString &AMessage, TMsgKind AKind)
{
    show(AMessage, AKind, mbOK);
}

void KxMsgDialogFmt(const QString &AFormat, TMsgKind AKind, const QString &AArg)
{
    QString text = AFormat;
    // Only the first "%s" is replaced, so "Cannot open %s" with "a.csv" becomes "Cannot open
    // a.csv". Without a "%s" the text is shown as it is.
    const int at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        text.replace(at, 2, AArg);
    show(text, AKind, mbOK);
}

int KxMsgDialogYN(const QString &AMessage, TMsgKind AKind)
{
    return show(AMessage, AKind, mbYesNo);
}

int KxMsgDialogYNC(const QString &AMessage, TMsgKind AKind)
{
    return show(AMessage, AKind, mbYesNoCancel);
}

int KxMsgDialogYNSafe(const QString &AMessage, TMsgKind AKind)
{
    return show(AMessage, AKind, mbYesNo, true);
}

bool AskToReplaceCustomOrder(const QString &strategy)
{
    // Any answer other than Yes, including one from the hook, counts as not switching.
    return KxMsgDialogYN(QStringLiteral("Switching to %1 replaces the order you gave your debts. "
                                        "Do you want to switch?")
                             .arg(strategy),
                         mkConfirmation)
           == mrYes;
}
