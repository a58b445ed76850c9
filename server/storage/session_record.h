#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace obralin::server {

// What a client said about the machine it signed in from.
struct DeviceDescription
{
    std::optional<std::string> model;
    std::optional<std::string> platform;
    std::optional<std::string> osVersion;
    std::optional<std::string> appVersion;
    std::optional<std::string> deviceId;
};

// One sign-in: an access token is good only while its session row exists.
struct SessionRecord
{
    std::string id;
    std::int64_t userId = 0;
    DeviceDescription device;
    std::string ipAddress;
    std::chrono::sys_seconds createdAt;
    std::chrono::sys_seconds lastSeen;
    std::chrono::sys_seconds expiresAt;
};

} // namespace obralin::server
