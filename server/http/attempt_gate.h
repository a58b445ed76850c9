#pragma once

#include "auth/attempt_throttle.h"
#include "http/wording.h"

#include <httplib.h>

#include <string>

namespace obralin::server {

// Counts the request as an attempt on `subject` from its peer, or refuses it with 429, a
// Retry-After header and "<refusal>. Try again in <wait>." in the asker's language.
void admitAttempt(AttemptThrottle &throttle, const std::string &subject, const httplib::Request &request, Text refusal);
// The request's secret was right: see AttemptThrottle::forgive.
void forgiveAttempt(AttemptThrottle &throttle, const std::string &subject, const httplib::Request &request);

} // namespace obralin::server
