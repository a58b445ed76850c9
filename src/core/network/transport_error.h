#pragma once

#include "core/network/api_reply.h"

#include <QString>

#include <optional>
#include <stdexcept>

// How a request to the account service failed to end in a 2xx reply. ApiClient throws the
// ApiException made from it, which keeps it.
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
