#pragma once

#include "core/device/device_data.h"
#include "core/device/operating_system_info.h"
#include "core/scope/app_scope.h"
#include "core/storage/secure_store.h"

#include <QCoroTask>

#include <functional>
#include <memory>

// Gathers, once at start-up, what every request tells the account service about this
// machine: platform, model, system version, app version and a persistent random identifier.
class DeviceInfoService
{
public:
    using OperatingSystemReader = std::function<OperatingSystemInfo()>;

    // The reader throws std::runtime_error when the system's facts cannot be read.
    DeviceInfoService(std::shared_ptr<SecureStore> store, OperatingSystemReader readOperatingSystem);

    // Never fails: whatever cannot be found is "unknown".
    QCoro::Task<DeviceData> collect();

    // The app's version name and build number, as "1.0.0+1".
    static QString appVersion();

private:
    QCoro::Task<QString> deviceId();

    std::shared_ptr<SecureStore> m_store;
    OperatingSystemReader m_readOperatingSystem;
};

// Has no default: start-up provides it.
extern const Provider<DeviceData> deviceInfoProvider;
