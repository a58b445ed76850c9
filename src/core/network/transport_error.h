#pragma once

#include "core/network/api_reply.h"

#include <QString>

#include <optional>
#include <stdexcept>

// A request to the account service that did not end in a 2xx reply. ApiException turns it
// into what the user is shown.
class TransportError : public std::runtime_error
{
public:
    enum class Kind {
        ConnectionTimeout,
        ReceiveTimeout,
        BadCertificate,
        // A reply with a status outside 200-299; the only kind that carries the reply.
        BadStatus,
        Cancelled,
        ConnectionFailed,
        Other,
    };

    TransportError(Kind kind, const QString &description, std::optional<ApiReply> reply = std::nullopt);

    Kind kind() const { return m_kind; }
    const std::optional<ApiReply> &reply() const { return m_reply; }

private:
    Kind m_kind;
    std::optional<ApiReply> m_reply;
};
