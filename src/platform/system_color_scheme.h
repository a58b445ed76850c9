#pragma once

#include "core/theme/system_color_scheme.h"

#include <memory>

// Windows: the personalisation setting AppsUseLightTheme, re-read when Windows announces a
// changed setting. Linux: the desktop portal's colour scheme when a portal answers and states a
// preference, else whether the system palette is dark. Create it before the app sets its own
// palette, which would hide the system's.
std::unique_ptr<SystemColorScheme> createSystemColorScheme();
