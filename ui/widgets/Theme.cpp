#include "ui/widgets/Theme.h"

#include <QCoreApplication>
#include <QVariant>

namespace {
constexpr const char *kProperty = "orvessaTheme";
}

TkxThemeStyle Theme::Current()
{
    if (!QCoreApplication::instance())
        return tsLight;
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
