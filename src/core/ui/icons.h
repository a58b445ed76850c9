#pragma once

#include "core/theme/app_palette.h"
#include "core/theme/app_theme.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

// The app's icons, named by what they show and drawn from the Material Icons font
// (assets/fonts/MaterialIcons), so they are sharp at every size and screen scale.
enum class Icon : char16_t {
    AlternateEmail = 0xe0e6,
    ArrowBack = 0xe5c4,
    Badge = 0xea67,
    Camera = 0xe3b0,
    CheckCircle = 0xe86c,
    ChevronRight = 0xe5cc,
    Close = 0xe5cd,
    CloudOff = 0xe2c1,
    Computer = 0xe30a,
    Contrast = 0xeb37,
    Copy = 0xe14d,
    DarkMode = 0xe51c,
    Devices = 0xe1b1,
    DevicesOther = 0xe337,
    ErrorOutline = 0xe001,
    Key = 0xe0da,
    Language = 0xe894,
    LightMode = 0xe518,
    LockOutline = 0xe899,
    LockReset = 0xeade,
    Logout = 0xe9ba,
    Mail = 0xe158,
    MarkEmailRead = 0xf18c,
    MarkEmailUnread = 0xf18a,
    PersonOutline = 0xe7ff,
    Power = 0xe8ac,
    Refresh = 0xe5d5,
    Security = 0xe32a,
    Shield = 0xe9e0,
    Smartphone = 0xe32c,
    VerifiedUser = 0xe8e8,
    Visibility = 0xe8f4,
    VisibilityOff = 0xe8f5,
    Warning = 0xe002,
};

class Icons
{
public:
    static QString family() { return QStringLiteral("Material Icons"); }

    // The icon font at a size in logical pixels, and an icon's character in it, for labels.
    static QFont font(int pixelSize);
    static QString glyph(Icon icon);

    // An icon in one of the current theme's colours, looked up whenever it is drawn, so it
    // follows theme changes. Disabled icons are drawn at 38 % opacity.
    static QIcon icon(Icon icon, QColor AppPalette::*themeColor = &AppPalette::textMuted);
    // The same for a colour of the theme beyond its palette, such as the red of the errors.
    static QIcon icon(Icon icon, QColor AppTheme::*themeColor);
};
