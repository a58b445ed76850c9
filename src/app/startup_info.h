#pragma once

#include "core/device/device_data.h"

#include <QCoroTask>
#include <QString>

// The two facts about the machine that start-up gathers before anything is shown.
struct StartupInfo
{
    DeviceData device;
    QString ipAddress = QStringLiteral("0.0.0.0");

    // Waits for both lookups, which run at the same time. Each falls back on its own; should
    // one fail all the same, the failure is written to the debug log and both fall back.
    static QCoro::Task<StartupInfo> collect(QCoro::Task<DeviceData> device, QCoro::Task<QString> ipAddress);
};
