#include "platform/operating_system_info.h"

#include <QSysInfo>

// Linux has no product name in the Windows sense: the distribution's pretty name (from
// os-release) stands for the model, the kernel for the version.
OperatingSystemInfo readOperatingSystemInfo()
{
    return {
        .platform = QStringLiteral("linux"),
        .model = QSysInfo::prettyProductName(),
        .osVersion = QStringLiteral("Linux ") + QSysInfo::kernelVersion(),
    };
}
