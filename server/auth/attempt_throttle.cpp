/*
 * Keeps two in-memory logs, one per subject and one per peer, each mapping a key to the times of
 * its recent attempts, oldest first. admit checks both logs under one lock and records only the
 * attempts it admits. forgive takes an attempt back after a correct secret.
 */
#include "auth/attempt_throttle.h"

#include <algorithm>

namespace obralin::server {

AttemptThrottle::AttemptThrottle(const Clock &clock)
    : AttemptThrottle(clock, Limits{})
{
}

AttemptThrottle::AttemptThrottle(const Clock &clock, Limits limits)
    : clock_(clock)
    , limits_(limits)
{
}

std::optional<std::chrono::seconds> AttemptThrottle::admit(const std::string &subject, const std::string &peer)
{
    const std::scoped_lock lock(mutex_);
    const auto now = clock_.now();
    const auto forSubject = blockedFor(attemptsBySubject_, subject, limits_.attemptsPerSubject, now);
    const auto forPeer = blockedFor(attemptsByPeer_, peer, limits_.attemptsPerPeer, now);
    // Blocked by either one: the wait is the later of the two, so 120 s for the subject and 30 s
    // for the peer give 120 s.
    if (forSubject || forPeer)
        return std::max(forSubject.value_or(std::chrono::seconds{0}), forPeer.value_or(std::chrono::seconds{0}));
    // Dropping stale entries here bounds memory by the attempts of one window.
    forgetOldAttempts(attemptsBySubject_, now);
    forgetOldAttempts(attemptsByPeer_, now);
    attemptsBySubject_[subject].push_back(now);
    attemptsByPeer_[peer].push_back(now);
    return std::nullopt;
}

void AttemptThrottle::forgive(const std::string &subject, const std::string &peer)
{
    const std::scoped_lock lock(mutex_);
    attemptsBySubject_.erase(subject);
    const auto entry = attemptsByPeer_.find(peer);
    if (entry != attemptsByPeer_.end() && !entry->second.empty())
        entry->second.pop_back();
}

std::optional<std::chrono::seconds> AttemptThrottle::blockedFor(AttemptLog &log, const std::string &key, int limit,
                                                                Clock::TimePoint now)
{
    const auto entry = log.find(key);
    if (entry == log.end())
        return std::nullopt;
    auto &attempts = entry->second;
    // Only the key being looked up is pruned here; other keys wait for forgetOldAttempts.
    while (!attempts.empty() && attempts.front() + limits_.window <= now)
        attempts.pop_front();
    if (attempts.size() < static_cast<std::size_t>(limit))
        return std::nullopt;
    // The attempt is allowed again once enough attempts have aged out to fall below the limit.
    const auto freedAt = attempts[attempts.size() - static_cast<std::size_t>(limit)] + limits_.window;
    // Example: limit 5, a 15-minute window, attempts at minutes 0 to 4, and now at minute 5:
    // freedAt is minute 15, so the wait is 600 s. ceil turns a 9.2 s remainder into 10 s.
    return std::chrono::ceil<std::chrono::seconds>(freedAt - now);
}

void AttemptThrottle::forgetOldAttempts(AttemptLog &log, Clock::TimePoint now)
{
    // A key goes once its newest attempt has left the window, since all of its older ones have
    // left too.
    std::erase_if(
        log, [&](const auto &entry) { return entry.second.empty() || entry.second.back() + limits_.window <= now; });
}

} // namespace obralin::server
