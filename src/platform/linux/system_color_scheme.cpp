/*
 * Reads the desktop portal's color-scheme setting over the session D-Bus and turns it into a dark
 * or light preference, falling back on the system palette. The constructor records whether the
 * palette is dark, subscribes to SettingChanged and sends an asynchronous Read. The reply and
 * later signals both go through useSetting, and setDark emits changed only when the answer flips.
 */
#include "platform/system_color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// The portal's color-scheme values.
enum PortalColorScheme : uint { NoPreference = 0, PreferDark = 1, PreferLight = 2 };

bool paletteIsDark(const QPalette &palette)
{
    // The palette counts as dark when the window is darker than its text.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// Settings.Read wraps the value in one variant more than Settings.ReadOne and SettingChanged.
QVariant unwrapped(QVariant value)
{
    // A loop rather than one unwrap, so the doubly wrapped Read reply and the singly wrapped
    // signal value both end at the plain value.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

class PortalColorSchemeReader : public SystemColorScheme
{
    Q_OBJECT

public:
    PortalColorSchemeReader()
        : m_paletteDark(paletteIsDark(QGuiApplication::palette()))
        , m_dark(m_paletteDark)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Without a session bus the palette's answer stays for good.
        if (!bus.isConnected())
            return;
        // Subscribing before the Read means a change that happens between the two is not missed.
        bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(onSettingChanged(QString, QString, QDBusVariant)));
        readPortal(bus);
    }

    bool prefersDark() const override { return m_dark; }

private slots:
    void onSettingChanged(const QString &settingNamespace, const QString &key, const QDBusVariant &value)
    {
        if (settingNamespace == appearanceNamespace && key == colorSchemeKey)
            useSetting(value.variant());
    }

private:
    // Asynchronous, so a slow or absent portal never holds up start-up; until it answers the
    // palette decides. (Read rather than ReadOne: older portals only have Read.)
    void readPortal(const QDBusConnection &bus)
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
        call << appearanceNamespace << colorSchemeKey;
        // Parented to the reader, so a reader destroyed before the reply takes the watcher with
        // it.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
            // deleteLater rather than delete, since the watcher is still emitting.
            finished->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *finished;
            // An error, such as no portal or no such key, leaves the current answer in place.
            if (!reply.isError())
                useSetting(reply.value().variant());
        });
    }

    void useSetting(const QVariant &value)
    {
        bool understood = false;
        // A value that does not convert to a number is ignored.
        const uint scheme = unwrapped(value).toUInt(&understood);
        if (!understood)
            return;
        // NoPreference, or any number the enum lacks, falls back to the palette. For example, 2
        // gives light even on a dark palette.
        setDark(scheme == PreferDark || (scheme != PreferLight && m_paletteDark));
    }

    void setDark(bool dark)
    {
        if (dark == m_dark)
            return;
        m_dark = dark;
        emit changed();
    }

    // Read once at construction, before the app sets its own palette.
    const bool m_paletteDark;
    bool m_dark;
};

} // namespace

std::unique_ptr<SystemColorScheme> createSystemColorScheme()
{
    return std::make_unique<PortalColorSchemeReader>();
}

#include "system_color_scheme.moc"
