#pragma once

#include <chrono>

namespace obralin::server {

// Source of the current time. Everything whose outcome depends on the time (token expiry,
// one-time codes, link expiry, sign-in throttling) asks a Clock, so tests can move time at will.
class Clock
{
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

} // namespace obralin::server
