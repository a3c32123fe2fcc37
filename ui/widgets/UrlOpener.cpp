/*
 * Sends web, mail and help addresses to a hook set by SetOpenUrlHook or else to the desktop's
 * default handler, and shows an information box when nothing took the address. The hook is one
 * function-local static shared by every call, so once set it receives all later addresses. F1
 * handling uses one event filter, owned by the application object and shared by every control.
 */
#include "ui/widgets/UrlOpener.h"

#include "base/Links.h"
#include "ui/widgets/MsgDialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QUrl>

namespace {

TOpenUrlHook &hook()
{
    static TOpenUrlHook h;
    return h;
}

bool openUrl(const QString &AUrl)
{
    // An empty address counts as handed over, so no box appears.
    if (AUrl.isEmpty())
        return true;
    if (hook())
        return hook()(AUrl);
    // The address is already percent-encoded; keep it exactly as built.
    return QDesktopServices::openUrl(QUrl::fromEncoded(AUrl.toUtf8()));
}

} // namespace

void SetOpenUrlHook(TOpenUrlHook h)
{
    hook() = std::move(h);
}

void OpenURL(const QString &AUrl)
{
    if (openUrl(AUrl))
        return;
    // Nothing opened: say so, with the address to use by hand.
    if (AUrl.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        const QString address = QUrl::fromPercentEncoding(AUrl.mid(7).section(u'?', 0, 0).toUtf8());
        KxMsgDialog(QStringLiteral("Unable to open an e-mail message: no program is set up to send e-mail.\r\n"
                                   "Please write to %1.")
                        .arg(address),
                    mkInformation);
    } else {
        KxMsgDialog(QStringLiteral("Unable to open the web page: no program is set up to open web pages.\r\n"
                                   "The address is %1")
                        .arg(QUrl::fromEncoded(AUrl.toUtf8()).toString()),
                    mkInformation);
    }
}

void ShowHelpTopic(const QObject *AControl)
{
    const QString name = AControl ? AControl->objectName() : QStringLiteral("unknown");
    if (!openUrl(HelpTopicUrl(name)))
        KxMsgDialog(QStringLiteral("Unable to open help page: no program is set up to open web pages."), mkInformation);
}

THelpKeyFilter *THelpKeyFilter::Instance()
{
    // Created on first use and parented to the application object, so it needs a live application
    // and is deleted with it.
    static THelpKeyFilter *filter = new THelpKeyFilter(QCoreApplication::instance());
    return filter;
}

bool THelpKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        ShowHelpTopic(watched);
        // Consumed here, so the control never sees the F1 press.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void HandleHelpKey(QObject *control)
{
    if (control)
        control->installEventFilter(THelpKeyFilter::Instance());
}
