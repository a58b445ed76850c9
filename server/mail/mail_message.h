#pragma once

#include "storage/link_kind.h"

#include <string>

namespace obralin::server {

// A message that carries one link for the recipient to follow.
struct MailMessage {
    LinkKind kind = LinkKind::ConfirmEmail;
    std::string to;
    std::string subject;
    std::string body;
    std::string link;
};

} // namespace obralin::server
