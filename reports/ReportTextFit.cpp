/*
 * Makes a report text fit its cell, measuring every text in millimetres on a one-pixel image set
 * to 1200 dpi. FitReportText changes an object's font size and text once, against ReportTextBox,
 * the cell less its padding. ReportFontOn measures again on the actual device when drawing, and
 * steps the font down further where pixel rounding widens the text.
 */
#include "reports/ReportTextFit.h"

#include <QFontMetricsF>
#include <QImage>

namespace {

// Text is measured at the PDF's resolution, where glyphs keep their design
// widths; the safety margin covers rounding in low-resolution previews.
constexpr double kMeasureDpi = 1200;
constexpr double kDotsPerMm = kMeasureDpi / 25.4;
// A text fits only if its width plus 2% stays within the box.
constexpr double kSlack = 1.02;

const QImage &measureDevice()
{
    // Built once on first use. Dots per metre are 1200 / 0.0254, about 47244.
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return i;
    }();
    return img;
}

} // namespace

QFont ReportFont(const TReportObject &o)
{
    QFont f(o.fontFamily);
    f.setPointSizeF(o.fontSize);
    f.setBold(o.bold);
    f.setUnderline(o.underline);
    return f;
}

QFont ReportFontOn(const TReportObject &o, const QPaintDevice *device)
{
    QFont f = ReportFont(o);
    if (o.text.isEmpty())
        return f;
    const QRectF box = ReportTextBox(o);
    // The box in device pixels: a 20 mm box at 96 dpi is about 75.6 px.
    const double width = box.width() * device->logicalDpiX() / 25.4, height = box.height() * device->logicalDpiY() / 25.4;
    // At most 40 steps of 0.25 point, so no more than 10 points smaller, and never once the size
    // is at or below 1 point.
    for (int i = 0; i < 40 && f.pointSizeF() > 1; ++i) {
        const QFontMetricsF fm(f, device);
        if (fm.horizontalAdvance(o.text) <= width && fm.height() <= height)
            break;
        f.setPointSizeF(f.pointSizeF() - 0.25);
    }
    return f;
}

QRectF ReportTextBox(const TReportObject &o)
{
    return o.rect.adjusted(kReportTextPadX, kReportTextPadY, -kReportTextPadX, -kReportTextPadY);
}

QSizeF ReportTextSizeMm(const QFont &font, const QString &text)
{
    const QFontMetricsF fm(font, &measureDevice());
    return QSizeF(fm.horizontalAdvance(text), fm.height()) / kDotsPerMm;
}

void FitReportText(TReportObject &o)
{
    if (o.kind != TReportObject::Text || o.text.isEmpty())
        return;
    const QSizeF room = ReportTextBox(o).size();
    auto fits = [&](const QString &text) {
        const QSizeF s = ReportTextSizeMm(ReportFont(o), text);
        return s.width() * kSlack <= room.width() && s.height() <= room.height();
    };
    if (fits(o.text))
        return;
    if (o.fit == TTextFit::Shrink) {
        // Steps of 0.5 point that never go below minFontSize; the 1e-9 absorbs floating error.
        // From 10 with a minimum of 8, it tries 9.5, 9, 8.5 and 8.
        while (o.fontSize - 0.5 >= o.minFontSize - 1e-9 && !fits(o.text))
            o.fontSize -= 0.5;
        if (fits(o.text))
            return;
    }
    // Too tall even at the smallest size: the floor gives way.
    while (o.fontSize > 1 && ReportTextSizeMm(ReportFont(o), o.text).height() > room.height())
        o.fontSize -= 0.5;
    const QFontMetricsF fm(ReportFont(o), &measureDevice());
    // The elision width is the room less the slack, in dots, so the shortened text also passes the
    // 2% test.
    o.text = fm.elidedText(o.text, Qt::ElideRight, room.width() / kSlack * kDotsPerMm);
}
