#pragma once

#include "core/clock.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace obralin::server {

// Slows down password guessing: too many failed sign-ins for one address, or from one peer,
// within the window refuse further attempts until the oldest failure leaves the window.
// Kept in memory: a restart forgets it.
class SignInThrottle {
public:
    struct Limits {
        int failuresPerAddress = 5;
        // Higher, because one peer may be shared by many people (or by a whole test suite).
        int failuresPerPeer = 20;
        std::chrono::seconds window = std::chrono::minutes{15};
    };

    explicit SignInThrottle(const Clock &clock);
    SignInThrottle(const Clock &clock, Limits limits);

    // How long to wait before the next attempt; nullopt when an attempt is allowed now.
    std::optional<std::chrono::seconds> retryAfter(const std::string &address, const std::string &peer);
    void recordFailure(const std::string &address, const std::string &peer);
    // A correct password clears the address's failures; the peer's stay counted.
    void recordSuccess(const std::string &address);

private:
    using FailureLog = std::unordered_map<std::string, std::deque<Clock::TimePoint>>;

    std::optional<std::chrono::seconds> blockedFor(FailureLog &log, const std::string &key, int limit,
                                                   Clock::TimePoint now);
    void forgetOldFailures(FailureLog &log, Clock::TimePoint now);

    const Clock &clock_;
    Limits limits_;
    std::mutex mutex_;
    FailureLog failuresByAddress_;
    FailureLog failuresByPeer_;
};

} // namespace obralin::server
