/*
 * Stores the chosen theme as an integer property on the application object, and applies it by
 * setting the palette and loading that theme's style sheet. Current reads the property back and
 * treats anything but tsDark, or a missing application, as light.
 */
#include "ui/widgets/Theme.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QVariant>

namespace {
constexpr const char *kProperty = "orvessaTheme";

QPalette DarkPalette()
{
    QPalette p;
    const QColor window(0x2B, 0x2B, 0x2B), base(0x3A, 0x3A, 0x3A), text(0xE6, 0xE6, 0xE6);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x36, 0x3B, 0x40));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, base);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x3D, 0x6E, 0x99));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x8A, 0x8A));
    // setColor without a group sets every group, so the disabled greys are set after that and
    // override it only for disabled widgets.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7A, 0x7A, 0x7A));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7A, 0x7A, 0x7A));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7A, 0x7A, 0x7A));
    return p;
}

} // namespace

TkxThemeStyle Theme::Current()
{
    if (!QCoreApplication::instance())
        return tsLight;
    // An unset property reads as 0 through toInt, which falls to tsLight unless tsDark is 0.
    return QCoreApplication::instance()->property(kProperty).toInt() == tsDark ? tsDark : tsLight;
}

void Theme::Set(TkxThemeStyle style)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->setProperty(kProperty, int(style));
}

std::uint32_t Theme::LabelColor()
{
    return IsDark() ? 0xFFA9A9A9u : 0xFF696969u;
}

void Theme::Apply(TkxThemeStyle style)
{
    // Set comes first, so anything that calls Current while the palette and style sheet change
    // already sees the new theme.
    Set(style);
    QFile f(TAppinfo::GetStylePath(style));
    // Indicators (radio dots, check marks) follow the palette, which the
    // style sheet cannot reach.
    QApplication::setPalette(style == tsDark ? DarkPalette() : QApplication::style()->standardPalette());
    // A missing or unreadable style file leaves the plain default look.
    qApp->setStyleSheet(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
}
