#include "desktop_key_bindings.h"

#include <QVariant>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>

namespace {

// The platform's own theme but for its keyboard scheme, from which Qt takes the bindings.
class KeyboardSchemeTheme : public QPlatformTheme
{
public:
    KeyboardSchemeTheme(const QPlatformTheme *platform, KeyboardSchemes scheme)
        : m_platform(platform)
        , m_scheme(scheme)
    {
    }

    QVariant themeHint(ThemeHint hint) const override
    {
        return hint == KeyboardScheme ? QVariant(int(m_scheme)) : m_platform->themeHint(hint);
    }
    const QPalette *palette(Palette type) const override { return m_platform->palette(type); }
    const QFont *font(Font type) const override { return m_platform->font(type); }

private:
    const QPlatformTheme *m_platform;
    KeyboardSchemes m_scheme;
};

} // namespace

DesktopKeyBindings::DesktopKeyBindings(Desktop desktop)
    : m_platformTheme(QGuiApplicationPrivate::platform_theme)
    , m_theme(std::make_unique<KeyboardSchemeTheme>(m_platformTheme, desktop == Desktop::Gnome
                                                                          ? QPlatformTheme::GnomeKeyboardScheme
                                                                          : QPlatformTheme::WindowsKeyboardScheme))
{
    // Qt has no public way to choose the theme once the application runs.
    QGuiApplicationPrivate::platform_theme = m_theme.get();
}

DesktopKeyBindings::~DesktopKeyBindings()
{
    QGuiApplicationPrivate::platform_theme = m_platformTheme;
}
