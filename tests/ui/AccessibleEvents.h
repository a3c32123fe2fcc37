#pragma once
// Records what the program sends to assistive technology. Qt sends its
// accessibility events only while a screen reader listens, which the
// offscreen platform never reports; the recorder switches the platform's
// accessibility on, as Qt's own accessibility tests do, and takes the
// events in place of the platform.

#include <QAccessible>
#include <QStringList>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

class AccessibleEventRecorder {
public:
    struct Event {
        QAccessible::Event type;
        QString object; // objectName of the object the event is about
        int child;
        QString name;   // the object's (or child's) name when it was sent
    };

    AccessibleEventRecorder()
    {
        s_current = this;
        if (QPlatformAccessibility *a = platform())
            a->setActive(true);
        m_previous = QAccessible::installUpdateHandler(&record);
    }
    ~AccessibleEventRecorder()
    {
        QAccessible::installUpdateHandler(m_previous);
        if (QPlatformAccessibility *a = platform())
            a->setActive(false);
        s_current = nullptr;
    }

    // False where the platform has no accessibility to switch on.
    static bool Available() { return platform() != nullptr; }

    QList<Event> events;

    QStringList names(QAccessible::Event type, const QString &object) const
    {
        QStringList out;
        for (const Event &e : events)
            if (e.type == type && e.object == object)
                out << e.name;
        return out;
    }

private:
    static QPlatformAccessibility *platform()
    {
        QPlatformIntegration *i = QGuiApplicationPrivate::platformIntegration();
        return i ? i->accessibility() : nullptr;
    }
    static void record(QAccessibleEvent *e)
    {
        if (!s_current)
            return;
        QAccessibleInterface *iface = e->accessibleInterface();
        s_current->events.append({e->type(), e->object() ? e->object()->objectName() : QString(), e->child(),
                                  iface ? iface->text(QAccessible::Name) : QString()});
    }

    static inline AccessibleEventRecorder *s_current = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
};
