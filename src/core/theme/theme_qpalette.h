#pragma once

#include "core/theme/app_theme.h"

#include <QPalette>

// The theme as a complete Qt palette: every colour role in the active, inactive and disabled
// groups, so nothing falls back to the platform's colours.
QPalette themeQPalette(const AppTheme &theme);
