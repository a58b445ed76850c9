#pragma once

#include "core/scope/app_scope.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_mode.h"
#include "core/theme/theme_transition.h"

#include <QObject>

class SystemColorScheme;
class ThemeModeController;

// Keeps the application's theme on the user's theme mode and, in the device's mode, on the
// device's light or dark setting. The first theme, and the stored choice once it has been
// read, are applied at once; every later change animates.
class ThemeFollower : public QObject
{
    Q_OBJECT

public:
    ThemeFollower(ThemeModeController &modes, SystemColorScheme &device, QObject *parent = nullptr);

    // While the mode is still being read, the device's mode.
    static AppTheme themeFor(ThemeMode mode, bool devicePrefersDark);

private:
    AppTheme target() const;

    ThemeModeController &m_modes;
    SystemColorScheme &m_device;
    ThemeTransition m_transition;
};

extern const Provider<ThemeFollower> themeFollowerProvider;
