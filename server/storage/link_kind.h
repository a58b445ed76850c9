#pragma once

#include <chrono>
#include <string_view>

namespace obralin::server {

// The purposes of the one-time links the service mails.
enum class LinkKind { ConfirmEmail, ResetPassword, ConfirmEmailChange };

// "confirm-email", "reset-password", "confirm-email-change": used in the database, the outbox and the URL paths.
constexpr std::string_view nameOf(LinkKind kind)
{
    switch (kind) {
    case LinkKind::ConfirmEmail:
        return "confirm-email";
    case LinkKind::ResetPassword:
        return "reset-password";
    case LinkKind::ConfirmEmailChange:
        return "confirm-email-change";
    }
    return {};
}

constexpr std::chrono::seconds lifetimeOf(LinkKind kind)
{
    using namespace std::chrono_literals;
    switch (kind) {
    case LinkKind::ConfirmEmail:
        return 48h;
    case LinkKind::ResetPassword:
        return 1h;
    case LinkKind::ConfirmEmailChange:
        return 24h;
    }
    return {};
}

} // namespace obralin::server
