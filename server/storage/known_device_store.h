#pragma once

#include "storage/database.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace obralin::server {

// The devices each account has signed in from, kept after their sessions end, so that a sign-in
// from any other device stands out.
class KnownDeviceStore
{
public:
    enum class Sighting {
        FirstSignIn, // the account has no known device yet: it has just been registered
        Known,
        New, // also a device that does not identify itself: nothing tells it is a known one
    };

    explicit KnownDeviceStore(Database &database);

    // Notes a sign-in of the account from `deviceId` and tells what the device was to the account before.
    Sighting record(std::int64_t userId, const std::optional<std::string> &deviceId, std::chrono::sys_seconds now);

private:
    Database &database_;
};

} // namespace obralin::server
