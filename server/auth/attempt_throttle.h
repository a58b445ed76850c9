#pragma once

#include "core/clock.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace obralin::server {

// Slows down guessing a secret: too many attempts on one subject (an address, an account), or
// from one peer, within the window refuse further attempts until the oldest leaves the window.
// Kept in memory: a restart forgets it.
class AttemptThrottle
{
public:
    struct Limits
    {
        int attemptsPerSubject = 5;
        // Higher, because one peer may be shared by many people (or by a whole test suite).
        int attemptsPerPeer = 20;
        std::chrono::seconds window = std::chrono::minutes{15};
    };

    explicit AttemptThrottle(const Clock &clock);
    AttemptThrottle(const Clock &clock, Limits limits);

    // Counts an attempt before its secret is checked, so that simultaneous guesses cannot all
    // slip in under the limit. nullopt lets it go ahead; otherwise it is not counted, and the
    // result is how long to wait before the next one.
    std::optional<std::chrono::seconds> admit(const std::string &subject, const std::string &peer);
    // The secret was right: the subject's attempts are forgotten, and this one no longer counts
    // against the peer (its earlier failures do).
    void forgive(const std::string &subject, const std::string &peer);

private:
    using AttemptLog = std::unordered_map<std::string, std::deque<Clock::TimePoint>>;

    std::optional<std::chrono::seconds> blockedFor(AttemptLog &log, const std::string &key, int limit,
                                                   Clock::TimePoint now);
    void forgetOldAttempts(AttemptLog &log, Clock::TimePoint now);

    const Clock &clock_;
    Limits limits_;
    std::mutex mutex_;
    AttemptLog attemptsBySubject_;
    AttemptLog attemptsByPeer_;
};

} // namespace obralin::server
