// Renders the program's SVG icon into the PNG sizes of an icon theme.
// Usage: render_icon SVG OUTDIR NAME SIZE...  writes OUTDIR/SIZExSIZE/apps/NAME.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Run as `render_icon app.svg icons app 16 48`, it writes icons/16x16/apps/app.png and
// icons/48x48/apps/app.png.
int main(int argc, char **argv)
{
    // A build machine has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created before argc is checked, so Qt takes its own command-line options out of argc and
    // argv first.
    QGuiApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: render_icon SVG OUTDIR NAME SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "render_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    // The sizes are handled in order. The first bad size ends the run with status 2, and the files
    // already written for earlier sizes stay.
    for (int i = 4; i < argc; ++i) {
        bool ok = false;
        const int size = QByteArray(argv[i]).toInt(&ok);
        // "48" gives 48; "48px" fails to parse; "4" and "2048" fall outside 8 to 1024.
        if (!ok || size < 8 || size > 1024) {
            std::fprintf(stderr, "render_icon: bad size \"%s\"\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // Starts fully transparent, so whatever the SVG leaves undrawn stays clear in the PNG.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, size, size));
        // Painting is ended before the image is saved.
        p.end();
        // The size fills both %2 places, so for 48 the path is OUTDIR/48x48/apps.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !image.save(file)) {
            std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
