#pragma once
// The colour the style sheets give a focused box, for the parts of the pages
// that draw their own focus frame.

#include "ui/widgets/Theme.h"

#include <QColor>

inline QColor FocusColor()
{
    return Theme::IsDark() ? QColor(0x5C, 0x9B, 0xD1) : QColor(0x3B, 0x82, 0xC4);
}
