#pragma once
// Gives marked widgets an accessibility interface of our own. Qt asks its
// factories once per widget and keeps the answer, so a widget asked about
// before it was marked keeps Qt's interface unless that one is dropped.

#include <QAccessible>
#include <QObject>

template <typename Ours>
void MarkForAccessible(QObject *object, const char *marker, QAccessible::InterfaceFactory factory)
{
    // One factory per kind of interface, installed on first use.
    static const bool installed = [factory] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    object->setProperty(marker, true);
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(object);
    if (made && !dynamic_cast<Ours *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
