/*
 * Provides the widgets the about boxes are built from, plus two free helpers. TRectangle paints an
 * optional fill and an optional one-pixel left edge, and repaints whenever either colour is set.
 * TLinkLabel behaves as a clickable link: mouse, keyboard and the accessibility press action all
 * end in its clicked signal, and every change of hover or focus rebuilds its own style sheet. The
 * first label created installs an accessibility factory, so screen readers see each label as a
 * Link with a press action. CenterOnMainWindow positions a box from its current size, and CssColor
 * turns a colour into a style sheet value.
 */
#include "ui/app/AboutWidgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

TRectangle::TRectangle(QWidget *parent)
    : QWidget(parent)
{
}

void TRectangle::SetFill(const QColor &c)
{
    m_fill = c;
    // Schedules a repaint so the new colour shows.
    update();
}

void TRectangle::SetLeftEdge(const QColor &c)
{
    m_leftEdge = c;
    update();
}

void TRectangle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Nothing is filled at zero alpha, so with the default transparent fill nothing is drawn.
    if (m_fill.alpha() > 0)
        p.fillRect(rect(), m_fill);
    // A default-constructed QColor is invalid, so by default no edge is drawn. Otherwise one
    // column at x = 0 is filled over the full height.
    if (m_leftEdge.isValid() && m_leftEdge.alpha() > 0)
        p.fillRect(QRect(0, 0, 1, height()), m_leftEdge);
}

namespace {

class TLinkLabelAccessible : public QAccessibleWidget {
public:
    explicit TLinkLabelAccessible(TLinkLabel *l) : QAccessibleWidget(l, QAccessible::Link) {}

    // The label's own text and tooltip are used only where the base class gives an empty string.
    QString text(QAccessible::Text t) const override
    {
        const QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            return label()->text();
        if (t == QAccessible::Description && s.isEmpty())
            return label()->toolTip();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            label()->Activate();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The static_cast holds because linkFactory creates this object only for a TLinkLabel.
    TLinkLabel *label() const { return static_cast<TLinkLabel *>(widget()); }
};

QAccessibleInterface *linkFactory(const QString &key, QObject *object)
{
    // Qt passes the class name as the key. Returning nullptr for anything else leaves other
    // widgets to their usual interfaces.
    if (key == QLatin1String("TLinkLabel"))
        if (auto *l = qobject_cast<TLinkLabel *>(object))
            return new TLinkLabelAccessible(l);
    return nullptr;
}

} // namespace

TLinkLabel::TLinkLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // A function-local static is initialised once, so the factory is installed when the first
    // label is built, and never again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(linkFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ApplyLook();
}

void TLinkLabel::SetColors(const QColor &normal, const QColor &hover)
{
    m_normal = normal;
    m_hover = hover;
    ApplyLook();
}

// A widget's own style sheet wins over the application's, so colour and
// underline hold whatever theme is loaded. The focus shows as a frame in the
// link's colour too, an underline alone being easy to miss; the frame is
// always there, clear without the focus, so nothing moves.
void TLinkLabel::ApplyLook()
{
    // For example, with the default blue, no hover and no focus: "color: rgba(0, 0, 255, 255);
    // text-decoration: none; background: transparent; border: 1px solid transparent;".
    setStyleSheet(QStringLiteral("color: %1; text-decoration: %2; background: transparent; border: 1px solid %3;")
                      .arg(CssColor(CurrentColor()),
                           m_hovered || hasFocus() ? QStringLiteral("underline") : QStringLiteral("none"),
                           hasFocus() ? CssColor(CurrentColor()) : QStringLiteral("transparent")));
}

void TLinkLabel::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    ApplyLook();
    QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent *event)
{
    m_hovered = false;
    ApplyLook();
    QLabel::leaveEvent(event);
}

// Taken here so the press does not reach the box behind (the compact box
// closes on a click anywhere else).
void TLinkLabel::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are left unaccepted, so those presses go on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside the label counts, so pressing and then dragging out cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TLinkLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad modifier is masked out so the keypad Enter key works. A combination such as
    // Shift+Space falls through to QLabel.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        // A repeat is still accepted, so it goes no further, but holding the key clicks only once.
        if (!event->isAutoRepeat())
            emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

// The underline shows where the keyboard is.
void TLinkLabel::focusInEvent(QFocusEvent *event)
{
    // hasFocus() already reports the new state here, which is what ApplyLook reads.
    QLabel::focusInEvent(event);
    ApplyLook();
}

void TLinkLabel::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    ApplyLook();
}

void CenterOnMainWindow(QWidget *box)
{
    if (!box)
        return;
    QRect area;
    // The first visible main window in topLevelWidgets() order is used, never the box itself.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != box && w->isVisible() && qobject_cast<QMainWindow *>(w)) {
            area = w->frameGeometry();
            break;
        }
    if (area.isEmpty()) {
        if (const QScreen *s = QGuiApplication::primaryScreen())
            area = s->availableGeometry();
        else
            return;
    }
    // Relies on the box's current size. For example, a 1000×800 area at 0,0 has its centre at
    // 499,399, so a 400×300 box moves to 299,249.
    box->move(area.center() - QPoint(box->width() / 2, box->height() / 2));
}

QString CssColor(const QColor &c)
{
    // For example, QColor(255, 0, 0, 128) becomes "rgba(255, 0, 0, 128)".
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}
