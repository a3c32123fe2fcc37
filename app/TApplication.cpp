/*
 * Wraps each event delivery of the Qt application in a handler, so an exception thrown from an
 * event handler or slot is shown in an error dialog instead of ending the process.
 */
#include "app/TApplication.h"

#include "widgets/MsgDialogs.h"

#include <exception>

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Orvessa"));
    setOrganizationName(QStringLiteral("Talmaro"));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        KxMsgDialog(QString::fromUtf8(e.what()), 1);
    } catch (...) {
        KxMsgDialog(QStringLiteral("An unexpected error occurred."), 1);
    }
    // Reached only after a caught exception; the event then counts as not handled.
    return false;
}
