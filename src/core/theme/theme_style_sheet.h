#pragma once

#include "core/theme/app_theme.h"

#include <QString>

// The application stylesheet of a theme: filled text fields with rounded corners and their
// rest, focus and error borders; filled, text and outlined buttons; cards, insets, dialogs,
// title bars, dividers, menus, tool tips, scroll bars and the text styles. Widgets choose
// among the looks through the properties of theme_properties.h.
QString themeStyleSheet(const AppTheme &theme);
