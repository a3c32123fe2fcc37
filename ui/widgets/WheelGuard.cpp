/*
 * Stops wheel turns from changing combo and spin boxes that lack keyboard focus. GuardBoxWheel
 * finds the boxes under a root and skips those inside item views. It gives each remaining box a
 * focus policy and one shared filter, owned by the application object, that turns the wheel away
 * while the box is unfocused.
 */
#include "ui/widgets/WheelGuard.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

class TBoxWheelFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel) {
            const auto *box = qobject_cast<QWidget *>(watched);
            if (box && !box->hasFocus()) {
                // Ignored, so the application hands it on to the parent.
                event->ignore();
                // Returning true keeps the box itself from acting on the turn.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

TBoxWheelFilter *boxWheelFilter()
{
    static TBoxWheelFilter *filter = new TBoxWheelFilter(QCoreApplication::instance());
    return filter;
}

bool insideItemView(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

void guard(QWidget *box)
{
    if (insideItemView(box))
        return;
    // StrongFocus takes focus by tab or click but not by wheel, so a turn cannot first focus the
    // box and then change it.
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(boxWheelFilter());
}

} // namespace

void GuardBoxWheel(QWidget *root)
{
    if (!root)
        return;
    // findChildren leaves out root itself, so root is tested on its own.
    if (qobject_cast<QComboBox *>(root) || qobject_cast<QAbstractSpinBox *>(root))
        guard(root);
    for (QComboBox *box : root->findChildren<QComboBox *>())
        guard(box);
    for (QAbstractSpinBox *box : root->findChildren<QAbstractSpinBox *>())
        guard(box);
}
