#pragma once
// Finds text that a widget tree cannot show whole: labels, buttons, tabs,
// grid headers and cells, combo and spin boxes. A text may be shorter than
// its value only when it is elided with "…" and the full value is in a
// tooltip.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QStringList>
#include <QTabBar>
#include <QTableView>

namespace fitcheck {

inline QString where(const QWidget *w)
{
    QString path;
    for (const QObject *o = w; o; o = o->parent()) {
        if (!o->objectName().isEmpty()) {
            path = o->objectName() + (path.isEmpty() ? QString() : QStringLiteral("/") + path);
            if (o->isWidgetType() && static_cast<const QWidget *>(o)->isWindow())
                break;
        }
    }
    return path.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : path;
}

inline bool shown(const QWidget *w)
{
    return w->isVisible() && w->width() > 0 && w->height() > 0;
}

// One line of text wider than `room`, not elided with a tooltip.
inline bool cut(const QFontMetrics &fm, const QString &text, int room, const QString &toolTip)
{
    if (fm.horizontalAdvance(text) <= room)
        return false;
    return !(text.endsWith(QChar(0x2026)) && !toolTip.isEmpty());
}

inline void checkLabel(const QLabel *l, QStringList &faults)
{
    if (l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
        return;
    const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics fm = l->fontMetrics();
    int indent = l->indent();
    if (indent < 0)
        indent = l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const int room = r.width() - ((l->alignment() & (Qt::AlignLeft | Qt::AlignRight)) ? indent : 0);
    // A label with a buddy shows its mnemonic marks as underlines, not as text.
    QString text = l->text();
    if (l->buddy()) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (cut(fm, line, room, l->toolTip()))
            faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(where(l), line).arg(fm.horizontalAdvance(line)).arg(room);
    }
    const int lines = int(l->text().count(QLatin1Char('\n'))) + 1;
    if (fm.height() * lines > r.height() + 1)
        faults << QStringLiteral("%1: \"%2\" needs %3 px high, has %4").arg(where(l), l->text()).arg(fm.height() * lines).arg(r.height());
}

inline void checkHeader(const QHeaderView *h, const QTableView *t, QStringList &faults)
{
    if (!shown(h) || !t->model())
        return;
    const QAbstractItemModel *m = t->model();
    const QFontMetrics fm(h->font());
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
            continue;
        const QString text = m->headerData(i, Qt::Horizontal).toString();
        if (text.isEmpty())
            continue;
        // The header draws its text inside a margin each side and a line.
        const int room = h->sectionSize(i) - 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) - 2;
        if (cut(fm, text, room, m->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString()))
            faults << QStringLiteral("%1 header %2: \"%3\" needs %4 px, has %5").arg(where(t)).arg(i).arg(text).arg(fm.horizontalAdvance(text)).arg(room);
    }
    if (fm.height() > h->height())
        faults << QStringLiteral("%1 header: %2 px high, text needs %3").arg(where(t)).arg(h->height()).arg(fm.height());
}

inline void checkCells(const QTableView *t, QStringList &faults)
{
    const QAbstractItemModel *m = t->model();
    if (!m)
        return;
    const QFontMetrics fm(t->font());
    for (int r = 0; r < m->rowCount(); ++r) {
        if (t->isRowHidden(r))
            continue;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex cell = m->index(r, c);
            const QString text = cell.data().toString();
            if (t->isColumnHidden(c) || text.isEmpty())
                continue;
            const QString toolTip = cell.data(Qt::ToolTipRole).toString();
            const int room = t->columnWidth(c) - 6;
            if (cut(fm, text, room, toolTip) && toolTip.isEmpty())
                faults << QStringLiteral("%1 cell %2,%3: \"%4\" needs %5 px, has %6").arg(where(t)).arg(r).arg(c).arg(text).arg(fm.horizontalAdvance(text)).arg(room);
        }
        if (fm.height() > t->rowHeight(r)) {
            faults << QStringLiteral("%1 row %2: %3 px high, text needs %4").arg(where(t)).arg(r).arg(t->rowHeight(r)).arg(fm.height());
        }
    }
}

// The part of `w` hidden by its parents, in its own coordinates. Inside a
// scroll area only what the scrolled content hides counts: scrolling shows
// what lies outside the viewport.
inline QRegion hiddenPart(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        const auto *area = qobject_cast<const QScrollArea *>(p->parentWidget());
        if (!area || area->viewport() != p)
            continue;
        QRect shown = w->rect();
        QPoint offset;
        for (const QWidget *c = w; c->parentWidget() != p; c = c->parentWidget()) {
            offset += c->pos();
            shown &= c->parentWidget()->rect().translated(-offset);
        }
        return QRegion(w->rect()).subtracted(shown);
    }
    return QRegion(w->rect()).subtracted(w->visibleRegion());
}

inline void collectLaidOut(const QLayout *l, QList<const QWidget *> &out)
{
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem *item = l->itemAt(i);
        if (const QWidget *w = item->widget()) {
            if (shown(w))
                out << w;
        } else if (const QLayout *inner = item->layout()) {
            collectLaidOut(inner, out);
        }
    }
}

// Widgets of one layout that lie over each other: the layout had less room
// than they need, as in a window squeezed below its least size.
inline void checkOverlaps(const QWidget *w, QStringList &faults)
{
    if (!w->layout())
        return;
    QList<const QWidget *> items;
    collectLaidOut(w->layout(), items);
    for (int i = 0; i < items.size(); ++i)
        for (int j = i + 1; j < items.size(); ++j)
            if (items[i]->geometry().intersects(items[j]->geometry()))
                faults << QStringLiteral("%1 and %2 overlap").arg(where(items[i]), where(items[j]));
}

// Faults of every shown widget in `root`'s tree.
inline QStringList faults(const QWidget *root)
{
    QStringList out;
    auto all = root->findChildren<QWidget *>();
    all.prepend(const_cast<QWidget *>(root));
    for (const QWidget *w : all) {
        if (!shown(w))
            continue;
        // A control whose parent or the window cuts part of it off.
        const bool control = qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
                             || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w);
        checkOverlaps(w, out);
        if (control && !w->isWindow()) {
            const QRegion hidden = hiddenPart(w);
            if (!hidden.isEmpty())
                out << QStringLiteral("%1: %2x%3 px of it are cut off").arg(where(w)).arg(hidden.boundingRect().width()).arg(hidden.boundingRect().height());
        }
        if (auto *l = qobject_cast<const QLabel *>(w)) {
            checkLabel(l, out);
        } else if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
            if (!b->text().isEmpty() && (b->width() < b->minimumSizeHint().width() || b->height() < b->minimumSizeHint().height()))
                out << QStringLiteral("%1: \"%2\" is %3x%4, needs %5x%6").arg(where(b), b->text()).arg(b->width()).arg(b->height())
                           .arg(b->minimumSizeHint().width()).arg(b->minimumSizeHint().height());
        } else if (auto *tb = qobject_cast<const QTabBar *>(w)) {
            const QFontMetrics fm(tb->font());
            for (int i = 0; i < tb->count(); ++i) {
                if (!tb->isTabVisible(i))
                    continue;
                if (tb->tabRect(i).width() < fm.horizontalAdvance(tb->tabText(i)) + 8 || tb->tabRect(i).height() < fm.height())
                    out << QStringLiteral("%1 tab \"%2\" is %3 px wide").arg(where(tb), tb->tabText(i)).arg(tb->tabRect(i).width());
            }
        } else if (auto *t = qobject_cast<const QTableView *>(w)) {
            checkHeader(t->horizontalHeader(), t, out);
            checkCells(t, out);
        } else if (auto *sb = qobject_cast<const QAbstractSpinBox *>(w)) {
            // A number or date box shows its value whole; longer typing scrolls.
            const QLineEdit *le = sb->findChild<QLineEdit *>();
            const QFontMetrics fm(le->font());
            if (le && fm.horizontalAdvance(le->text()) > le->width() - 4)
                out << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(where(w), le->text()).arg(fm.horizontalAdvance(le->text())).arg(le->width() - 4);
            if (le && fm.height() > le->height())
                out << QStringLiteral("%1: %2 px high, text needs %3").arg(where(w)).arg(le->height()).arg(fm.height());
        } else if (qobject_cast<const QComboBox *>(w)) {
            // A combo box shows its longest item.
            const QSize need = w->minimumSizeHint();
            if (w->width() < need.width() || w->height() < need.height())
                out << QStringLiteral("%1 is %2x%3, needs %4x%5").arg(where(w)).arg(w->width()).arg(w->height()).arg(need.width()).arg(need.height());
        }
    }
    return out;
}

} // namespace fitcheck
