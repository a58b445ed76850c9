/*
 * Describes this machine from its CurrentVersion registry values. The product name, corrected by
 * build number, becomes the model, and DisplayVersion becomes the OS version.
 */
#include "platform/operating_system_info.h"

#include "platform/windows/windows_product_name.h"
#include "platform/windows/windows_registry.h"

#include <stdexcept>

OperatingSystemInfo readOperatingSystemInfo()
{
    const std::optional<unsigned long> build = windows::readCurrentBuildNumber();
    // A build number that is missing or is not a plain run of digits ends the call here.
    if (!build)
        throw std::runtime_error("the Windows build number is not readable");
    // A missing ProductName or DisplayVersion reads as empty, which gives an empty model or an OS
    // version of just "Windows ".
    const std::string productName =
        windows::productNameForBuild(windows::readCurrentVersionString(L"ProductName"), *build);
    const std::string displayVersion = windows::readCurrentVersionString(L"DisplayVersion");
    return {
        .platform = QStringLiteral("windows"),
        .model = QString::fromStdString(productName),
        .osVersion = QStringLiteral("Windows ") + QString::fromStdString(displayVersion),
    };
}
