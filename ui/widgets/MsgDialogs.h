#pragma once
// The program's only modal message boxes. Answers: 6 Yes, 7 No, 2 Cancel.

#include <QString>

#include <functional>

// What a box is about: its icon, title and the name a screen reader gives it.
enum TMsgKind { mkWarning = 0, mkError = 1, mkInformation = 2, mkConfirmation = 3 };

enum TMsgButtons { mbOK, mbYesNo, mbYesNoCancel };

constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrCancel = 2;
constexpr int mrOk = 1;

struct TMsgRequest {
    QString text;
    TMsgKind kind;
    TMsgButtons buttons;
    // An irreversible step: No is the default, and Escape or closing the box
    // answers No.
    bool noByDefault = false;
};

// Tests (and a headless run) answer the boxes here instead of a person.
// When set, it receives every box and returns the answer code.
using TMsgHook = std::function<int(const TMsgRequest &)>;
void SetMsgDialogHook(TMsgHook hook);

void KxMsgDialog(const QString &AMessage, TMsgKind AKind);
void KxMsgDialogFmt(const QString &AFormat, TMsgKind AKind, const QString &AArg);
int KxMsgDialogYN(const QString &AMessage, TMsgKind AKind);
int KxMsgDialogYNC(const QString &AMessage, TMsgKind AKind);
// A question before something that cannot be undone: one Enter or Escape
// keeps everything; only Yes goes on.
int KxMsgDialogYNSafe(const QString &AMessage, TMsgKind AKind);

// The kind as its number, for the callers not moved to TMsgKind yet (the
// plan chooser); anything but 0, 1 and 3 is information.
inline void KxMsgDialog(const QString &AMessage, int AKind) { KxMsgDialog(AMessage, TMsgKind(AKind)); }
inline int KxMsgDialogYNSafe(const QString &AMessage, int AKind) { return KxMsgDialogYNSafe(AMessage, TMsgKind(AKind)); }

// The one question before a strategy replaces a hand-made debt order, asked
// wherever the strategy can be changed: true to go on.
bool AskToReplaceCustomOrder(const QString &strategy);
