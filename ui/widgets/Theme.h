#pragma once
// The theme the windows draw with. The main window sets it from the
// preferences; every other window reads it when it is built. It is kept on
// the application object, so it lives and dies with the application.

#include "settings/TAppinfo.h"

#include <cstdint>

namespace Theme {
TkxThemeStyle Current();
void Set(TkxThemeStyle style);
inline bool IsDark() { return Current() == tsDark; }
// The muted text of captions and hints, readable on either background.
std::uint32_t LabelColor();
// Sets the theme and gives the whole application its style file and palette.
void Apply(TkxThemeStyle style);
} // namespace Theme
