#pragma once

#include <QString>

// What the account service is told about the operating system.
struct OperatingSystemInfo
{
    QString platform;
    QString model;
    QString osVersion;
};

// Reads the running system's facts; throws std::runtime_error when they cannot be read.
OperatingSystemInfo readOperatingSystemInfo();
