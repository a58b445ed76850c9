/*
 * Puts the attempt throttle in front of a route. A refused attempt becomes a 429 ApiError whose
 * detail is worded only when it is answered, in the asker's language, and a right secret clears
 * the count for the subject and peer address.
 */
#include "http/attempt_gate.h"

#include "core/ip_address.h"
#include "http/api_error.h"

namespace obralin::server {
namespace {

std::string describeWait(std::chrono::seconds wait, Language language)
{
    // Under a minute the wait is given in seconds; from a minute on it is given in whole minutes
    // rounded up, so 90 s reads as 2 minutes.
    if (wait < std::chrono::minutes{1}) {
        const auto seconds = wait.count();
        return wording(seconds == 1 ? Text::WaitSecond : Text::WaitSeconds, language, {std::to_string(seconds)});
    }
    const auto minutes = std::chrono::ceil<std::chrono::minutes>(wait).count();
    return wording(minutes == 1 ? Text::WaitMinute : Text::WaitMinutes, language, {std::to_string(minutes)});
}

} // namespace

void admitAttempt(AttemptThrottle &throttle, const std::string &subject, const httplib::Request &request, Text refusal)
{
    if (const auto wait = throttle.admit(subject, peerAddress(request)))
        throw ApiError(
            429,
            [refusal, wait = *wait](Language language) {
                return wording(Text::TryAgainIn, language, {wording(refusal, language), describeWait(wait, language)});
            },
            {{"Retry-After", std::to_string(wait->count())}});
}

void forgiveAttempt(AttemptThrottle &throttle, const std::string &subject, const httplib::Request &request)
{
    throttle.forgive(subject, peerAddress(request));
}

} // namespace obralin::server
