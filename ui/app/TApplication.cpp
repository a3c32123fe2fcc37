/*
 * Names the application, gives it a proportional default font, and turns an exception thrown while
 * an event is delivered into an error box instead of ending the program.
 */
#include "ui/app/TApplication.h"

#include "ui/app/DesktopFit.h"
#include "ui/widgets/MsgDialogs.h"

#include <QFont>

#include <exception>

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Orvessa"));
    setOrganizationName(QStringLiteral("Talmaro"));
    // A system whose only sans-serif is a monospace face would draw the
    // whole window in it.
    const QString family = ProportionalFamilyFor(font());
    // An empty family leaves the default font as it was.
    if (!family.isEmpty()) {
        QFont f = font();
        f.setFamilies({family});
        setFont(f);
    }
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        KxMsgDialog(QString::fromUtf8(e.what()), mkError);
    } catch (...) {
        KxMsgDialog(QStringLiteral("An unexpected error occurred."), mkError);
    }
    // Reached only after an error box: the event counts as not handled.
    return false;
}
