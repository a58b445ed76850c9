#include "platform/system_color_scheme.h"

#include "platform/windows/windows_registry.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>

#include <windows.h>

namespace {

// Windows' own default, light apps, when the user never chose.
bool registryPrefersDark()
{
    return !windows::appsUseLightTheme().value_or(true);
}

// Windows announces a changed personalisation setting to every top-level window with
// WM_SETTINGCHANGE; re-reading one registry value on each of them is cheaper than telling
// the kinds of change apart.
class RegistryColorScheme : public SystemColorScheme, private QAbstractNativeEventFilter
{
public:
    RegistryColorScheme()
        : m_dark(registryPrefersDark())
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~RegistryColorScheme() override
    {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    bool prefersDark() const override { return m_dark; }

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType == "windows_generic_MSG" && static_cast<const MSG *>(message)->message == WM_SETTINGCHANGE) {
            const bool dark = registryPrefersDark();
            if (dark != m_dark) {
                m_dark = dark;
                emit changed();
            }
        }
        return false;
    }

    bool m_dark;
};

} // namespace

std::unique_ptr<SystemColorScheme> createSystemColorScheme()
{
    return std::make_unique<RegistryColorScheme>();
}
