#pragma once
// What a panel asks of the window that hosts it: only what a window can do.
// Everything about the plan goes through the plan session. A panel tested on
// its own gets a small stand-in.

#include <QString>

class TMainHost {
public:
    virtual ~TMainHost() = default;
    // One line in the developer log; with includeModified a second line
    // "Modified = True|False".
    virtual void Log(const QString &AValue, bool IncludeModified) = 0;
    virtual void SetDebtsTabActive() = 0;
};
