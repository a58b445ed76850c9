#include "http/attempt_gate.h"

#include "core/ip_address.h"
#include "http/api_error.h"

namespace obralin::server {
namespace {

std::string describeWait(std::chrono::seconds wait)
{
    if (wait < std::chrono::minutes{1})
        return std::to_string(wait.count()) + (wait.count() == 1 ? " second" : " seconds");
    const auto minutes = std::chrono::ceil<std::chrono::minutes>(wait).count();
    return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

} // namespace

void admitAttempt(AttemptThrottle &throttle, const std::string &subject, const httplib::Request &request,
                  std::string_view refusal)
{
    if (const auto wait = throttle.admit(subject, peerAddress(request)))
        throw ApiError(429, std::string(refusal) + ". Try again in " + describeWait(*wait) + ".",
                       {{"Retry-After", std::to_string(wait->count())}});
}

void forgiveAttempt(AttemptThrottle &throttle, const std::string &subject, const httplib::Request &request)
{
    throttle.forgive(subject, peerAddress(request));
}

} // namespace obralin::server
