#pragma once

#include "core/device/operating_system_info.h"

// Reads the running system's facts; throws std::runtime_error when they cannot be read.
OperatingSystemInfo readOperatingSystemInfo();
