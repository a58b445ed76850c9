/*
 * Collects the device facts sent to the account service. collect reads the operating system
 * through the injected reader, takes the app version from the build configuration and awaits a
 * persistent identifier, then passes each value through sanitize so it can travel in a header.
 * deviceId reads the identifier from the secure store and creates and stores a random one only
 * when none is stored yet.
 */
#include "core/device/device_info_service.h"

#include "app_config.h"
#include "core/storage/storage_keys.h"

#include <QRandomGenerator>

#include <array>

namespace {

const QString unknown = QStringLiteral("unknown");

// Header values must be printable ASCII: keep space to tilde, drop everything else.
QString sanitize(const QString &value)
{
    // For example "  Pixel 7 ü " keeps "  Pixel 7  " and trims to "Pixel 7"; a value with no
    // printable ASCII left becomes "unknown". Each UTF-16 unit is checked alone, so both halves of
    // a surrogate pair are dropped.
    QString ascii;
    ascii.reserve(value.size());
    for (const QChar unit : value) {
        if (unit.unicode() >= 32 && unit.unicode() <= 126)
            ascii.append(unit);
    }
    ascii = ascii.trimmed();
    return ascii.isEmpty() ? unknown : ascii;
}

// Four random 32-bit words make 16 bytes, written as 32 lowercase hex digits.
QString newDeviceId()
{
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words.data()), sizeof words).toHex());
}

} // namespace

const Provider<DeviceData> deviceInfoProvider("deviceInfoProvider", [](AppScope &) -> std::unique_ptr<DeviceData> {
    throw NotImplementedError("A deviceInfoProvider-t a main()-ben override-olni kell.");
});

DeviceInfoService::DeviceInfoService(std::shared_ptr<SecureStore> store, OperatingSystemReader readOperatingSystem)
    : m_store(std::move(store))
    , m_readOperatingSystem(std::move(readOperatingSystem))
{
}

QString DeviceInfoService::appVersion()
{
    return QStringLiteral("%1+%2").arg(QLatin1StringView(AppConfig::versionName),
                                       QLatin1StringView(AppConfig::buildNumber));
}

QCoro::Task<DeviceData> DeviceInfoService::collect()
{
    const QString version = appVersion();

    OperatingSystemInfo system{unknown, unknown, unknown};
    // Only std::exception is caught; on failure all three fields keep "unknown".
    try {
        system = m_readOperatingSystem();
    } catch (const std::exception &) {
    }

    const QString id = co_await deviceId();

    co_return DeviceData{
        {QStringLiteral("platform"), sanitize(system.platform)},
        {QStringLiteral("model"), sanitize(system.model)},
        {QStringLiteral("os_version"), sanitize(system.osVersion)},
        {QStringLiteral("app_version"), sanitize(version)},
        {QStringLiteral("device_id"), sanitize(id)},
    };
}

QCoro::Task<QString> DeviceInfoService::deviceId()
{
    try {
        // Any stored text is the identifier, an empty one too: it is never replaced.
        if (const std::optional<QString> stored = co_await m_store->read(StorageKeys::deviceId))
            co_return *stored;
        const QString created = newDeviceId();
        co_await m_store->write(StorageKeys::deviceId, created);
        co_return created;
    } catch (const SecureStoreError &) {
        co_return unknown;
    }
}
