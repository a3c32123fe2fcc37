/*
 * Gives screen readers one accessible child per visible tab of a tab bar, with its name, tooltip,
 * state and a press action, and makes keyboard and wheel navigation in a tab widget pass over
 * hidden or disabled tabs. InstallTabBarAccessible registers a factory once; the factory builds
 * TTabBarAccessible for each QTabBar, which creates TTabAccessible interfaces lazily by tab index,
 * registers them with QAccessible and deletes them when it is destroyed. SkipHiddenTabs installs a
 * filter that takes over arrow, Ctrl+Tab, Ctrl+PageUp/PageDown and wheel steps. SizeToPageInFront
 * lets the tab widget size to one page alone while that page is current.
 */
#include "ui/widgets/HiddenTabs.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <QWheelEvent>

namespace {

class TTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TTabAccessible(QTabBar *bar, int index) : m_bar(bar), m_index(index) {}

    // The index is fixed at creation; the interface turns invalid once the bar is gone or has
    // fewer tabs than the index.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    // A tab has no object of its own; it is found through the bar and its index.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_bar.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name)
            return QString(m_bar->tabText(m_index)).remove(u'&');
        if (t == QAccessible::Description)
            return m_bar->tabToolTip(m_index);
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = m_bar->tabRect(m_index);
        // tabRect is in the bar's coordinates; accessibility wants screen coordinates.
        return QRect(m_bar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        const bool current = m_bar->currentIndex() == m_index;
        s.selectable = true;
        s.selected = current;
        s.focusable = true;
        // Focused only when the tab is current and the bar itself has the keyboard focus.
        s.focused = current && m_bar->hasFocus();
        s.disabled = !m_bar->isTabEnabled(m_index) || !m_bar->isEnabled();
        s.invisible = !m_bar->isTabVisible(m_index) || !m_bar->isVisible();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || !m_bar->isTabEnabled(m_index))
            return {};
        return {pressAction()};
    }
    void doAction(const QString &name) override
    {
        // Pressing a disabled or hidden tab does nothing, matching actionNames offering no action
        // for a disabled one.
        if (name == pressAction() && isValid() && m_bar->isTabEnabled(m_index) && m_bar->isTabVisible(m_index))
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    int index() const { return m_index; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

// The visible tabs first, then the bar's own child widgets (its scroll
// buttons), as Qt orders them.
class TTabBarAccessible : public QAccessibleWidget {
public:
    explicit TTabBarAccessible(QTabBar *bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}

    // The bar is read by the name of its tab widget, else by its current tab.
    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !s.isEmpty())
            return s;
        if (auto *tabs = qobject_cast<QTabWidget *>(bar()->parentWidget()))
            s = tabs->accessibleName();
        return s.isEmpty() ? QString(bar()->tabText(bar()->currentIndex())).remove(u'&') : s;
    }
    ~TTabBarAccessible() override
    {
        // The tab interfaces were registered by id in tab(), so they are deleted here.
        for (QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Visible tabs come first, then the widget's own children. With 4 tabs, one hidden, and 2
    // scroll buttons, the count is 3 + 2 = 5 and child(3) is the widget's child 0.
    int childCount() const override { return int(shownTabs().size()) + QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int i) const override
    {
        const QList<int> shown = shownTabs();
        if (i < 0)
            return nullptr;
        if (i < shown.size())
            return tab(shown.at(i));
        return QAccessibleWidget::child(i - int(shown.size()));
    }
    int indexOfChild(const QAccessibleInterface *c) const override
    {
        const QList<int> shown = shownTabs();
        for (int i = 0; i < shown.size(); ++i)
            if (m_tabs.contains(shown.at(i)) && QAccessible::accessibleInterface(m_tabs.value(shown.at(i))) == c)
                return i;
        const int own = QAccessibleWidget::indexOfChild(c);
        // The widget's own children are shifted past the shown tabs, as in child().
        return own < 0 ? -1 : own + int(shown.size());
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Screen coordinates, as rect() gives; the first visible child containing the point wins.
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *c = child(i);
            if (c && !c->state().invisible && c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }

private:
    QTabBar *bar() const { return static_cast<QTabBar *>(object()); }
    QList<int> shownTabs() const
    {
        QList<int> out;
        for (int i = 0; i < bar()->count(); ++i)
            if (bar()->isTabVisible(i))
                out << i;
        return out;
    }
    QAccessibleInterface *tab(int index) const
    {
        // Reuses the registered interface for this index; otherwise a new one is created and
        // registered, and QAccessible then holds it under the stored id.
        if (const auto it = m_tabs.constFind(index); it != m_tabs.cend())
            return QAccessible::accessibleInterface(*it);
        auto *iface = new TTabAccessible(bar(), index);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }

    // Mutable because interfaces are created inside the const accessors.
    mutable QHash<int, QAccessible::Id> m_tabs;
};

QAccessibleInterface *tabBarFactory(const QString &key, QObject *object)
{
    // Answers only for the QTabBar key; returning nullptr leaves every other class to other
    // factories and Qt's defaults.
    if (key == QLatin1String("QTabBar"))
        if (auto *bar = qobject_cast<QTabBar *>(object))
            return new TTabBarAccessible(bar);
    return nullptr;
}

// The next tab a person can choose from `from` in direction `step`, or -1.
int NextReachable(const QTabWidget *tabs, int from, int step, bool wrap)
{
    const int n = tabs->count();
    // Tries at most n - 1 other tabs, so it returns -1 with one tab or none. With wrap, from 0 and
    // step -1 in 5 tabs it tries 4, then 3; without wrap it stops at the first end.
    for (int k = 1; k < n; ++k) {
        int i = from + k * step;
        if (wrap)
            i = ((i % n) + n) % n;
        else if (i < 0 || i >= n)
            return -1;
        if (tabs->isTabVisible(i) && tabs->isTabEnabled(i))
            return i;
    }
    return -1;
}

class THiddenTabSkipper : public QObject {
public:
    explicit THiddenTabSkipper(QTabWidget *tabs) : QObject(tabs), m_tabs(tabs) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        int step = 0;
        bool wrap = false;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The keypad flag is dropped so keypad arrows count as plain arrows.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            const bool onBar = watched == m_tabs->tabBar();
            const bool rtl = m_tabs->layoutDirection() == Qt::RightToLeft;
            // Arrows act only on the bar itself and without modifiers; right-to-left reverses Left
            // and Right but not Up and Down.
            if (onBar && mods == Qt::NoModifier && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up))
                step = rtl && key->key() == Qt::Key_Left ? 1 : -1;
            else if (onBar && mods == Qt::NoModifier && (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down))
                step = rtl && key->key() == Qt::Key_Right ? -1 : 1;
            else if ((key->key() == Qt::Key_Tab && mods == Qt::ControlModifier)
                     || (key->key() == Qt::Key_PageDown && mods == Qt::ControlModifier))
                step = 1, wrap = key->key() == Qt::Key_Tab;
            else if ((key->key() == Qt::Key_Backtab && mods == (Qt::ControlModifier | Qt::ShiftModifier))
                     || (key->key() == Qt::Key_PageUp && mods == Qt::ControlModifier))
                step = -1, wrap = key->key() == Qt::Key_Backtab;
        } else if (event->type() == QEvent::Wheel && watched == m_tabs->tabBar()) {
            const QPoint d = static_cast<QWheelEvent *>(event)->angleDelta();
            // The larger axis decides; a turn up or to the left (positive) goes to the previous
            // tab.
            const int delta = qAbs(d.y()) >= qAbs(d.x()) ? d.y() : d.x();
            step = delta > 0 ? -1 : delta < 0 ? 1 : 0;
        }
        if (step == 0)
            return QObject::eventFilter(watched, event);
        const int next = NextReachable(m_tabs, m_tabs->currentIndex(), step, wrap);
        if (next >= 0)
            m_tabs->setCurrentIndex(next);
        // Consumed even when no tab is reachable, so Qt's own handling never lands on a hidden or
        // disabled tab.
        event->accept();
        return true;
    }

private:
    // The filter is a child of this tab widget, so it never outlives it.
    QTabWidget *m_tabs;
};

} // namespace

void SkipHiddenTabs(QTabWidget *tabs)
{
    // One filter on both the tab widget and its bar, so key presses reaching either are checked;
    // it is deleted with the tab widget.
    auto *skipper = new THiddenTabSkipper(tabs);
    tabs->installEventFilter(skipper);
    tabs->tabBar()->installEventFilter(skipper);
}

void InstallTabBarAccessible()
{
    // The factory is installed only once however often this is called.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(tabBarFactory);
}

void SizeToPageInFront(QTabWidget *tabs, QWidget *page)
{
    const auto apply = [tabs, page](int current) {
        // Other pages are ignored for sizing only while page is current; otherwise every page uses
        // its own policy again.
        const bool alone = tabs->widget(current) == page;
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *p = tabs->widget(i);
            // A page keeps its own policy for when it counts again.
            if (!p->property("ownSizePolicy").isValid())
                p->setProperty("ownSizePolicy", QVariant::fromValue(p->sizePolicy()));
            p->setSizePolicy(!alone || p == page ? p->property("ownSizePolicy").value<QSizePolicy>()
                                                 : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
        }
        // The layouts above keep the sizes they worked out; they must ask again.
        for (QWidget *w = tabs->widget(current); w; w = w->parentWidget())
            if (w->layout())
                w->layout()->invalidate();
        // The tab widget's own size hint changes with the policies, so it asks its parent to lay
        // it out again.
        tabs->updateGeometry();
    };
    // Reapplied on each tab change; the connection ends with the tab widget.
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, apply);
    // Applied now as well, since currentChanged fires only on later changes.
    apply(tabs->currentIndex());
}
