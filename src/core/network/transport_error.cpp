/*
 * Keeps the kind and any reply beside the runtime_error's message.
 */
#include "core/network/transport_error.h"

TransportError::TransportError(Kind kind, const QString &description, std::optional<ApiReply> reply)
    : std::runtime_error(description.toStdString())
    , m_kind(kind)
    , m_reply(std::move(reply))
{
}
