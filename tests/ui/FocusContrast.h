#pragma once
// How clearly a focus indicator shows: WCAG's contrast between two pictures
// of one control, with and without the focus, along its edge.

#include <QColor>
#include <QImage>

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

// The strongest contrast between two pictures of the same size along their
// edge, three pixels deep, clear of any text; 1 where they do not differ. A
// focus indicator should reach 3.
inline double EdgeContrast(const QImage &a, const QImage &b)
{
    double most = 1;
    if (a.size() != b.size())
        return most;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qMin(qMin(x, y), qMin(a.width() - 1 - x, a.height() - 1 - y)) < 3)
                most = qMax(most, Contrast(a.pixelColor(x, y), b.pixelColor(x, y)));
    return most;
}
