#pragma once

#include <memory>

class QPlatformTheme;

// While it lives, the standard keys (QKeySequence::StandardKey) are bound as on a desktop of
// the given kind, whatever the platform the tests run on: on GNOME and Xfce, for one, Refresh
// is Ctrl+R, not F5. Widgets that bind standard keys must be built while it lives.
class DesktopKeyBindings
{
public:
    enum class Desktop { Windows, Gnome };

    explicit DesktopKeyBindings(Desktop desktop);
    ~DesktopKeyBindings();
    DesktopKeyBindings(const DesktopKeyBindings &) = delete;
    DesktopKeyBindings &operator=(const DesktopKeyBindings &) = delete;

private:
    QPlatformTheme *m_platformTheme;
    std::unique_ptr<QPlatformTheme> m_theme;
};
