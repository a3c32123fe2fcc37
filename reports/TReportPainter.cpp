#include "reports/TReportPainter.h"

#include "base/Folders.h"

#include "reports/ReportTextFit.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace {

constexpr double kDoubleGap = 0.5;  // mm between the two strokes of a double line
constexpr double kPxPerMm = 96 / 25.4;

void paintFrame(QPainter &p, const TReportObject &o)
{
    if (!o.frames)
        return;
    QPen pen(o.frameColor, o.frameStyle == TFrameStyle::Double ? std::min(o.frameWidth, 0.2) : o.frameWidth);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF r = o.rect;
    const bool dbl = o.frameStyle == TFrameStyle::Double;
    auto line = [&](QPointF a, QPointF b, QPointF normal) {
        if (dbl) {
            p.drawLine(a - normal * kDoubleGap / 2, b - normal * kDoubleGap / 2);
            p.drawLine(a + normal * kDoubleGap / 2, b + normal * kDoubleGap / 2);
        } else {
            p.drawLine(a, b);
        }
    };
    if (o.frames & Qt::TopEdge)
        line(r.topLeft(), r.topRight(), {0, 1});
    if (o.frames & Qt::BottomEdge)
        line(r.bottomLeft(), r.bottomRight(), {0, 1});
    if (o.frames & Qt::LeftEdge)
        line(r.topLeft(), r.bottomLeft(), {1, 0});
    if (o.frames & Qt::RightEdge)
        line(r.topRight(), r.bottomRight(), {1, 0});
}

QRectF toPx(const QRectF &mm)
{
    return QRectF(mm.topLeft() * kPxPerMm, mm.size() * kPxPerMm);
}

} // namespace

void TReportPainter::PaintPage(QPainter &p, const TReportPage &page, double dotsPerMm)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform base = p.transform();
    const QTransform mm = QTransform::fromScale(dotsPerMm, dotsPerMm) * base;
    // Chart painting works in 96-dpi pixels, the unit its margins are made for.
    const QTransform px = QTransform::fromScale(dotsPerMm / kPxPerMm, dotsPerMm / kPxPerMm) * base;
    for (const TReportObject &o : page.objects) {
        p.setTransform(mm);
        switch (o.kind) {
        case TReportObject::Text: {
            if (o.fill.isValid())
                p.fillRect(o.rect, o.fill);
            paintFrame(p, o);
            if (o.text.isEmpty())
                break;
            // Text at its real point size in device dots, so that glyphs are
            // hinted for the device and not scaled with the page.
            const QRectF box = mm.mapRect(ReportTextBox(o));
            p.setTransform(base);
            p.setFont(ReportFontOn(o, p.device()));
            p.setPen(o.textColor);
            p.drawText(box, int(o.align) | Qt::TextSingleLine, o.text);
            break;
        }
        case TReportObject::Picture:
            if (!o.picture.isNull())
                p.drawImage(o.rect, o.picture);
            break;
        case TReportObject::RoundRect:
            p.setPen(o.frames ? QPen(o.frameColor, o.frameWidth) : QPen(Qt::NoPen));
            p.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
            p.drawRoundedRect(o.rect, o.radius, o.radius);
            break;
        case TReportObject::Donut:
            p.setTransform(px);
            PaintDonut(p, toPx(o.rect), o.chart, o.donutStyle);
            break;
        case TReportObject::BarChart:
            p.setTransform(px);
            PaintBarChart(p, toPx(o.rect), o.chart, o.barStyle);
            break;
        case TReportObject::LineChart:
            p.setTransform(px);
            PaintLineChart(p, toPx(o.rect), o.lineChart, o.lineStyle);
            break;
        case TReportObject::ProgressChart:
            p.setTransform(px);
            PaintProgressChart(p, toPx(o.rect), o.progressChart, o.progressStyle);
            break;
        }
    }
    p.restore();
}

void TReportPainter::PaintAll(QPainter &p, QPagedPaintDevice &device, const TReportDocument &doc)
{
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            device.newPage();
        PaintPage(p, doc.pages[i], dotsPerMm);
    }
}

QImage TReportPainter::RenderPage(const TReportDocument &doc, int page, const QSize &pixels)
{
    QImage img(pixels, QImage::Format_RGB32);
    img.fill(Qt::white);
    const double dotsPerMm = pixels.width() / doc.paperSizeMm().width();
    // Point sizes resolve against the picture's resolution.
    img.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    img.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    QPainter p(&img);
    PaintPage(p, doc.pages.at(page), dotsPerMm);
    return img;
}

bool TReportPainter::WritePdf(const TReportDocument &doc, const QString &path, const QString &title, QString *error)
{
    RemoveStaleTemporaries(path);
    // Written beside the target and renamed over it once complete, so a
    // failed export never leaves a damaged file where a good one was.
    QSaveFile file(path);
    int lastErrno = 0;
    auto fail = [&] {
        if (error) {
            *error = lastErrno != 0 ? QString::fromLocal8Bit(std::strerror(lastErrno)) : file.errorString();
            if (!QFileInfo(QFileInfo(path).path()).isDir())
                *error = QStringLiteral("The folder does not exist.");
        }
        file.cancelWriting();
        return false;
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
    {
        lastErrno = errno;
        return fail();
    }
    QPdfWriter w(&file);
    w.setResolution(1200);
    w.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);  // the newest Qt 6.4 writes
    w.setTitle(title);
    w.setCreator(QStringLiteral("Orvessa"));
    w.setPageLayout(doc.pageLayout());
    QPainter p;
    if (!p.begin(&w))
        return fail();
    PaintAll(p, w, doc);
    errno = 0;
    const bool painted = p.end();
    lastErrno = errno;
    if (!painted || file.error() != QFileDevice::NoError)
        return fail();
    // A 1.6 file uses nothing 1.7 lacks, so it is declared 1.7: only the
    // header changes, the byte offsets stay.
    if (!file.seek(0) || file.write("%PDF-1.7", 8) != 8)
        return fail();
    // The buffer is written here, where a full disk can still be noticed:
    // commit() would rename a file whose last write failed.
    errno = 0;
    const bool flushed = file.flush();
    lastErrno = errno;
    if (!flushed || file.error() != QFileDevice::NoError)
        return fail();
    errno = 0;
    if (!file.commit()) {
        lastErrno = errno;
        return fail();
    }
    return true;
}
