#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <cstddef>
#include <cstdint>

// The fuzz input in the forms the client meets outside data in.
namespace Fuzz {

QByteArray bytes(const std::uint8_t *data, std::size_t size);
// A reply body as the backend client hands it on when the reply says it is JSON: objects and
// lists as such, an empty body as null, anything else as text.
QJsonValue replyBody(const QByteArray &bytes);

} // namespace Fuzz
