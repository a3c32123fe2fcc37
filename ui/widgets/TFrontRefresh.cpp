#include "ui/widgets/TFrontRefresh.h"

#include <QEvent>
#include <QWidget>

TFrontRefresh::TFrontRefresh(QWidget *view)
    : QObject(view), m_view(view)
{
    watchAncestors();
}

bool TFrontRefresh::InFront() const
{
    if (!m_view->isEnabled())
        return false;
    if (m_view->isWindow())
        return m_view->isVisible();
    // The window may not be shown yet (tests, start-up); a tab behind
    // another is hidden explicitly by its tab widget.
    for (const QWidget *w = m_view; w && !w->isWindow(); w = w->parentWidget())
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    return true;
}

void TFrontRefresh::Changed()
{
    m_stale = true;
    refreshIfDue();
}

void TFrontRefresh::refreshIfDue()
{
    if (!m_stale || !InFront())
        return;
    // Stale again if the refresh fails; the view then says so.
    m_stale = false;
    emit due();
}

void TFrontRefresh::watchAncestors()
{
    for (const QPointer<QWidget> &w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    m_watched.clear();
    for (QWidget *w = m_view; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched << w;
        if (w->isWindow())
            break;
    }
}

bool TFrontRefresh::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        // Placed in a tab of the window: its ancestors decide from now on.
        watchAncestors();
        refreshIfDue();
        break;
    // After the tab widget has shown the page, as its own window shows it.
    case QEvent::ShowToParent:
        refreshIfDue();
        break;
    case QEvent::Show:
        if (watched == m_view && m_view->isWindow())
            refreshIfDue();
        break;
    case QEvent::EnabledChange:
        if (watched == m_view)
            refreshIfDue();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
