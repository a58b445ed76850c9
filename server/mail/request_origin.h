#pragma once

#include "storage/session_record.h"

#include <optional>
#include <string>

namespace obralin::server {

// Where a sign-in or a change to an account came from, as a notice to the account names it.
struct RequestOrigin
{
    std::optional<std::string> device;   // the model, or a browser's User-Agent
    std::optional<std::string> platform; // with its version when known
    std::string address;

    // The device and address a session signed in with.
    static RequestOrigin of(const SessionRecord &session);
};

} // namespace obralin::server
