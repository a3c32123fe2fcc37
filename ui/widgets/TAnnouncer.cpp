#include "ui/widgets/TAnnouncer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

#include <utility>

namespace {

// The role is what makes it heard: Qt sends the showing state of any widget,
// and Orca speaks it only for a notification.
QAccessibleInterface *announcerAccessible(const QString &key, QObject *object)
{
    if (key == QLatin1String("TAnnouncer") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

TAnnouncer::TAnnouncer(QWidget *parent)
    : QWidget(parent)
{
    static const bool installed = (QAccessible::installFactory(&announcerAccessible), true);
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    // Hidden until it has something to say: a window shown with it would
    // make an empty notification heard.
    setVisible(false);
    window()->installEventFilter(this);
}

TAnnouncer::Hold::~Hold()
{
    if (--m_a.m_holds == 0)
        m_a.Schedule();
}

void TAnnouncer::Say(const QString &text)
{
    if (text.isEmpty())
        return;
    m_pending = text;
    Schedule();
}

void TAnnouncer::Schedule()
{
    if (m_holds > 0 || m_pending.isEmpty() || m_scheduled)
        return;
    m_scheduled = true;
    // After the command's own return to the event loop: the steps of one
    // change reach the window more than once.
    QMetaObject::invokeMethod(this, &TAnnouncer::Deliver, Qt::QueuedConnection);
}

void TAnnouncer::Deliver()
{
    m_scheduled = false;
    if (m_holds > 0 || m_pending.isEmpty())
        return;
    QWidget *w = window();
    // A window coming back from a dialog is announced by the screen reader
    // first; the outcome waits for it, and is not cut short by it.
    if (w->isVisible() && !w->isActiveWindow())
        return;
    m_said = std::exchange(m_pending, QString());
    setVisible(false);
    setAccessibleName(m_said);
    // Becoming showing is what is spoken; a hidden window says nothing.
    if (w->isVisible())
        setVisible(true);
}

bool TAnnouncer::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == window() && e->type() == QEvent::WindowActivate)
        Schedule();
    return QWidget::eventFilter(watched, e);
}
