#pragma once

#include <QString>

// What the account service is told about the operating system.
struct OperatingSystemInfo
{
    QString platform;
    QString model;
    QString osVersion;
};
