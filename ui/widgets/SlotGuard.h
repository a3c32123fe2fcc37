#pragma once
// Slots run inside Qt's signal machinery, which an exception must never
// leave. A slot body goes through Guarded: an error becomes the error box
// right where it happened and the program carries on.

#include "ui/widgets/MsgDialogs.h"

#include <exception>
#include <utility>

template <class Body>
void Guarded(Body &&body)
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception &e) {
        KxMsgDialog(QString::fromUtf8(e.what()), mkError);
    } catch (...) {
        KxMsgDialog(QStringLiteral("An unexpected error occurred."), mkError);
    }
}

// A member function as a slot that runs through Guarded; connect it in place
// of the plain member pointer.
template <class Obj, class... Args>
auto GuardedSlot(Obj *obj, void (Obj::*method)(Args...))
{
    return [obj, method](Args... args) { Guarded([&] { (obj->*method)(args...); }); };
}
