#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The fuzz input in the forms the client meets outside data in.
namespace Fuzz {

QByteArray bytes(const std::uint8_t *data, std::size_t size);

} // namespace Fuzz
