/*
 * Keeps in-memory failure times per address and per peer, oldest first, under one mutex.
 * retryAfter only reads and prunes the logs. recordFailure and recordSuccess change them, and only
 * failures are logged.
 */
#include "auth/sign_in_throttle.h"

#include <algorithm>

namespace obralin::server {

SignInThrottle::SignInThrottle(const Clock &clock)
    : SignInThrottle(clock, Limits{})
{
}

SignInThrottle::SignInThrottle(const Clock &clock, Limits limits)
    : clock_(clock)
    , limits_(limits)
{
}

std::optional<std::chrono::seconds> SignInThrottle::retryAfter(const std::string &address, const std::string &peer)
{
    const std::scoped_lock lock(mutex_);
    const auto now = clock_.now();
    const auto forAddress = blockedFor(failuresByAddress_, address, limits_.failuresPerAddress, now);
    const auto forPeer = blockedFor(failuresByPeer_, peer, limits_.failuresPerPeer, now);
    // When both are blocked the longer wait wins; otherwise the result is whichever one is set, or
    // nullopt.
    if (forAddress && forPeer)
        return std::max(*forAddress, *forPeer);
    return forAddress ? forAddress : forPeer;
}

void SignInThrottle::recordFailure(const std::string &address, const std::string &peer)
{
    const std::scoped_lock lock(mutex_);
    const auto now = clock_.now();
    // Dropping stale entries here bounds memory by the failures of one window.
    forgetOldFailures(failuresByAddress_, now);
    forgetOldFailures(failuresByPeer_, now);
    // A failure is counted whether or not retryAfter allowed the attempt, so a log can grow past
    // its limit.
    failuresByAddress_[address].push_back(now);
    failuresByPeer_[peer].push_back(now);
}

void SignInThrottle::recordSuccess(const std::string &address)
{
    const std::scoped_lock lock(mutex_);
    failuresByAddress_.erase(address);
}

std::optional<std::chrono::seconds> SignInThrottle::blockedFor(FailureLog &log, const std::string &key, int limit,
                                                               Clock::TimePoint now)
{
    const auto entry = log.find(key);
    if (entry == log.end())
        return std::nullopt;
    auto &failures = entry->second;
    while (!failures.empty() && failures.front() + limits_.window <= now)
        failures.pop_front();
    if (failures.size() < static_cast<std::size_t>(limit))
        return std::nullopt;
    // The attempt is allowed again once enough failures have aged out to fall below the limit.
    const auto freedAt = failures[failures.size() - static_cast<std::size_t>(limit)] + limits_.window;
    return std::chrono::ceil<std::chrono::seconds>(freedAt - now);
}

void SignInThrottle::forgetOldFailures(FailureLog &log, Clock::TimePoint now)
{
    // Runs only when a failure is recorded; a key whose newest failure has aged out is dropped
    // whole.
    std::erase_if(log, [&](const auto &entry) { return entry.second.empty() || entry.second.back() + limits_.window <= now; });
}

} // namespace obralin::server
