#pragma once

#include <string>
#include <string_view>

namespace obralin::server {

// A message to one account: a link for the recipient to follow, or a notice.
struct MailMessage
{
    // "confirm-email", "new-device-alert", ...: the X-Obralin-Kind header, and part of the file name.
    std::string_view kind;
    std::string to;
    std::string subject;
    std::string body;
    std::string link; // empty for a notice
};

} // namespace obralin::server
