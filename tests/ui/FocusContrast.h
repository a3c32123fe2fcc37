#pragma once
// How clearly a focus indicator shows: WCAG's contrast between two pictures
// of one control, with and without the focus, around its edge.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <utility>

// WCAG's contrast ratio of two colours, 1 to 21.
inline double Contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            v /= 255;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    double l1 = luminance(a), l2 = luminance(b);
    if (l1 < l2)
        std::swap(l1, l2);
    return (l1 + 0.05) / (l2 + 0.05);
}

// How clearly a frame around a control tells two pictures of it apart: on
// each side, the strongest contrast along its outermost line of pixels; the
// weakest side counts, so an underline or text alone does not. 1 where they
// do not differ or differ in size. A focus indicator should reach 3.
inline double FrameContrast(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    const int w = a.width(), h = a.height();
    const auto side = [&](int x0, int y0, int dx, int dy, int n) {
        double most = 1;
        for (int i = 0; i < n; ++i)
            most = qMax(most, Contrast(a.pixelColor(x0 + i * dx, y0 + i * dy), b.pixelColor(x0 + i * dx, y0 + i * dy)));
        return most;
    };
    return qMin(qMin(side(0, 0, 1, 0, w), side(0, h - 1, 1, 0, w)), qMin(side(0, 0, 0, 1, h), side(w - 1, 0, 0, 1, h)));
}

// A control as it is seen: cut from its window, over whatever shows through
// it (a control's own picture leaves a clear background transparent).
inline QImage Shown(QWidget *w)
{
    return w->window()->grab(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size())).toImage();
}
