#pragma once

#include "crypto/primitives.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace obralin::server {

// Time-based one-time codes (RFC 6238) with HMAC-SHA-1, as authenticator apps compute them.
class Totp
{
public:
    static constexpr int defaultDigits = 6;
    static constexpr std::chrono::seconds defaultStep{30};

    explicit Totp(Bytes secret, int digits = defaultDigits, std::chrono::seconds step = defaultStep);

    // Whole seconds since the epoch: the RFC's test times reach beyond what a nanosecond clock holds.
    std::string codeAt(std::chrono::sys_seconds time) const;
    // The step whose code `code` is, among the current step and the steps just before and after
    // it (so a phone clock that is a little off still works); nullopt when it is none of theirs.
    std::optional<std::int64_t> matchingStep(std::string_view code, std::chrono::sys_seconds now) const;

private:
    std::int64_t counterAt(std::chrono::sys_seconds time) const;
    std::string codeForCounter(std::int64_t counter) const;

    Bytes secret_;
    int digits_;
    std::chrono::seconds step_;
};

} // namespace obralin::server
