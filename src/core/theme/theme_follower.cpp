/*
 * Drives a ThemeTransition from two sources, the user's stored mode and the device's scheme, and
 * recomputes the target from both whenever either signals. The constructor jumps to the first
 * target. A device change always animates; a mode change animates unless it is the first one and
 * no choice had been read when the follower was built.
 */
#include "core/theme/theme_follower.h"

#include "core/theme/system_color_scheme_provider.h"
#include "core/theme/theme_mode_controller.h"

ThemeFollower::ThemeFollower(ThemeModeController &modes, SystemColorScheme &device, QObject *parent)
    : QObject(parent)
    , m_modes(modes)
    , m_device(device)
{
    m_transition.jumpTo(target());
    connect(&m_device, &SystemColorScheme::changed, this, [this] { m_transition.animateTo(target()); });
    // hadChoice is captured once and is mutable, so only the first stateChanged after starting
    // without a value can jump. Every later one animates.
    connect(&m_modes, &ThemeModeController::stateChanged, this,
            [this, hadChoice = m_modes.state().hasValue()]() mutable {
                // The stored choice arriving at start-up is no change the user should watch.
                if (hadChoice)
                    m_transition.animateTo(target());
                else
                    m_transition.jumpTo(target());
                hadChoice = true;
            });
}

AppTheme ThemeFollower::themeFor(ThemeMode mode, bool devicePrefersDark)
{
    // Only Dark, or System on a dark device, gives the dark theme. Light, and System on a light
    // device, give the light theme.
    const bool dark = mode == ThemeMode::Dark || (mode == ThemeMode::System && devicePrefersDark);
    return dark ? AppTheme::dark() : AppTheme::light();
}

AppTheme ThemeFollower::target() const
{
    // An unread mode counts as System, so the device decides until the stored choice arrives.
    return themeFor(m_modes.state().currentValue().value_or(ThemeMode::System), m_device.prefersDark());
}

const Provider<ThemeFollower> themeFollowerProvider("themeFollowerProvider", [](AppScope &scope) {
    SystemColorScheme &device = scope.read(systemColorSchemeProvider);
    return std::make_unique<ThemeFollower>(scope.read(themeModeControllerProvider), device);
});
