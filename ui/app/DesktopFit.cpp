/*
 * Provides two helpers for fitting the program to the desktop it runs on. FitOnScreens compares
 * how much of the framed window each screen shows and picks the best. It then lowers the minimum
 * and the size to what fits inside that screen less the frame, and clamps the position into it.
 * ProportionalFamilyFor checks whether the font actually resolves to a fixed-pitch face, and if so
 * picks a proportional family, trying a short list of common ones first.
 */
#include "ui/app/DesktopFit.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>

TWindowPlacement FitOnScreens(const QRect &AWanted, const QMargins &AFrame, const QSize &AMinimum,
                              const QList<QRect> &AScreens)
{
    if (AScreens.isEmpty())
        return {AWanted, AMinimum};
    const QRect framed = AWanted.marginsAdded(AFrame);
    QRect screen = AScreens.front();
    // Only a positive overlap replaces the first screen, so a window that shows on no screen goes
    // to the first one.
    qint64 best = 0;
    for (const QRect &s : AScreens) {
        const QRect shown = s.intersected(framed);
        const qint64 area = shown.isEmpty() ? 0 : qint64(shown.width()) * shown.height();
        if (area > best) {
            best = area;
            screen = s;
        }
    }
    const QRect room = screen.marginsRemoved(AFrame);
    // The minimum never exceeds the room but is at least 1×1, so it stays usable on a tiny or
    // empty area.
    const QSize minimum = AMinimum.boundedTo(room.size()).expandedTo(QSize(1, 1));
    // The last expandedTo keeps the size at least the minimum when the room is smaller than 1×1.
    const QSize size = AWanted.size().expandedTo(minimum).boundedTo(room.size()).expandedTo(minimum);
    // The upper bound is kept at or above left so the clamp has a valid range. With room 0..1919
    // and width 800, x is clamped to 0..1120.
    const int x = std::clamp(AWanted.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int y = std::clamp(AWanted.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    return {QRect(QPoint(x, y), size), minimum};
}

QString ProportionalFamilyFor(const QFont &AFont)
{
    // Asks QFontInfo, so it checks the face actually matched, not the family that was requested.
    if (!QFontInfo(AFont).fixedPitch())
        return {};
    // The usual desktop faces first, then whatever proportional face there is.
    const QStringList families = QFontDatabase::families();
    for (const char *name : {"DejaVu Sans", "Noto Sans", "Cantarell", "Liberation Sans", "FreeSans"}) {
        const QString f = QString::fromLatin1(name);
        if (families.contains(f) && !QFontDatabase::isFixedPitch(f))
            return f;
    }
    for (const QString &f : families) {
        // Private families and families without Latin script are skipped.
        if (!QFontDatabase::isFixedPitch(f) && !QFontDatabase::isPrivateFamily(f)
            && QFontDatabase::writingSystems(f).contains(QFontDatabase::Latin))
            return f;
    }
    return {};
}
