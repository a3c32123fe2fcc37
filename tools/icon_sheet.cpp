// Draws every icon list at 32 px (and the 16-px list at 16 px too) on white
// and on the dark theme's #333333, with index numbers, into one PNG.
// Usage: icon_sheet OUT.png             the lists
//        icon_sheet OUT.png A.svg ...   loose files at 16, 32 and 128 px, for drawing new ones
#include "ui/widgets/TdmImages.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

// Lays out count files as rows 140 px high, each icon at 16, 32 and 128 px, once on white at the
// left and once on dark at the right.
int previewFiles(const QString &out, int count, char **files)
{
    const int sizes[] = {16, 32, 128}, rowH = 140;
    // Each half is 216 px wide: a 10-px margin, then the 16, 32 and 128-px icons, each followed by
    // 10 px.
    QImage img(2 * (16 + 32 + 128 + 40), count * rowH, QImage::Format_ARGB32);
    QPainter p(&img);
    for (int side = 0; side < 2; ++side) {
        const int x0 = side * img.width() / 2;
        p.fillRect(x0, 0, img.width() / 2, img.height(),
                   side ? QColor(0x33, 0x33, 0x33) : QColor(Qt::white));
        for (int f = 0; f < count; ++f) {
            const QIcon icon(QString::fromLocal8Bit(files[f]));
            int x = x0 + 10;
            for (int s : sizes) {
                // Drawn 6 px below the row's top, which leaves 6 px under a 128-px icon.
                p.drawPixmap(x, f * rowH + 6, icon.pixmap(s, s));
                x += s + 10;
            }
        }
    }
    p.end();
    return img.save(out) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // With no output path, exits with 2 and writes nothing.
    if (argc < 2)
        return 2;
    if (argc > 2)
        return previewFiles(QString::fromLocal8Bit(argv[1]), argc - 2, argv + 2);
    TdmImages images;
    struct Row { const char *name; const TdmImageList *list; int size; };
    const Row rows[] = {
        {"imlSmall16 @16", &images.imlSmall16, 16}, {"imlSmall16 @32", &images.imlSmall16, 32},
        {"imlSmall32", &images.imlSmall32, 32},     {"imlLight32", &images.imlLight32, 32},
        {"SVGIconImageList1", &images.SVGIconImageList1, 32},
    };
    // Each half is 130 + 18 * 44 + 10 = 932 px: a label column, 18 cells per line and a margin.
    const int cell = 44, labelW = 130, perLine = 18, half = labelW + perLine * cell + 10;
    int lines = 0;
    // Lines per list round up: 40 icons need (40 + 17) / 18 = 3 lines.
    for (const Row &r : rows)
        lines += (r.list->count() + perLine - 1) / perLine;
    QImage img(2 * half, lines * (cell + 12) + 10, QImage::Format_ARGB32);
    QPainter p(&img);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 7));
    for (int side = 0; side < 2; ++side) {
        const bool dark = side == 1;
        const int x0 = side * half;
        p.fillRect(x0, 0, half, img.height(), dark ? QColor(0x33, 0x33, 0x33) : QColor(Qt::white));
        p.setPen(dark ? Qt::white : Qt::black);
        int y = 10;
        for (const Row &r : rows) {
            for (int i = 0; i < r.list->count(); ++i) {
                const int col = i % perLine;
                if (col == 0) {
                    // Each new line after the first moves y down one cell plus 12 px for the
                    // numbers, and the list's label is repeated at every line start.
                    if (i > 0)
                        y += cell + 12;
                    p.drawText(x0 + 6, y + cell / 2, QString::fromLatin1(r.name));
                }
                const int x = x0 + labelW + col * cell;
                // Centred in the 44-px cell: a 32-px icon sits 6 px in and a 16-px icon 14 px in.
                p.drawPixmap(x + (cell - r.size) / 2, y + (cell - r.size) / 2,
                             r.list->icon(i).pixmap(r.size, r.size));
                // The index sits in a 12-px band starting 2 px above the cell's bottom.
                p.drawText(QRect(x, y + cell - 2, cell, 12), Qt::AlignCenter, QString::number(i));
            }
            // After each list, y advances one more line so the next list starts on a fresh line,
            // matching the height counted in lines.
            y += cell + 12;
        }
    }
    p.end();
    return img.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
