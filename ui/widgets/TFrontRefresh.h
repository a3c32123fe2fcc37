#pragma once
// When a view that shows the session's values refreshes: at once while it
// is in front, else once when it comes forward after a change. A view
// behind another tab computes nothing.

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

class TFrontRefresh : public QObject {
    Q_OBJECT
public:
    explicit TFrontRefresh(QWidget *view);

    // The values changed: `due` now when the view is in front, else later.
    void Changed();
    // The view shows nothing current (cleared, or a refresh failed): `due`
    // once it is in front again.
    void MarkStale() { m_stale = true; }
    // The view shows what is current already (nothing to compute).
    void MarkCurrent() { m_stale = false; }
    // Its tab is the current one and enabled, in a window shown or to be
    // shown; a view that is its own window must be shown.
    bool InFront() const;

signals:
    // Refresh now; the view is in front.
    void due();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchAncestors();
    void refreshIfDue();

    QWidget *m_view;
    QList<QPointer<QWidget>> m_watched;
    bool m_stale = true;
};
