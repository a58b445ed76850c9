#pragma once

#include "auth/attempt_throttle.h"

#include <httplib.h>

#include <string>
#include <string_view>

namespace obralin::server {

// Counts the request as an attempt on `subject` from its peer, or refuses it with 429, a
// Retry-After header and "<refusal>. Try again in <wait>."
void admitAttempt(AttemptThrottle &throttle, const std::string &subject, const httplib::Request &request,
                  std::string_view refusal);
// The request's secret was right: see AttemptThrottle::forgive.
void forgiveAttempt(AttemptThrottle &throttle, const std::string &subject, const httplib::Request &request);

} // namespace obralin::server
