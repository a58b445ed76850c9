#pragma once

#include <cstddef>
#include <string_view>

namespace obralin::server {

// The longest address a mail path carries (RFC 5321).
constexpr std::size_t maximumEmailLength = 254;

// Whether text has the shape the client's form asks of an address: a local part of ASCII letters,
// digits and "_.+-"; an "@"; then two or more labels of letters, digits, "_" and "-" joined by
// single dots, the last at least two long. Nothing more is asked of the local part, so dots may
// lead, trail or repeat there. One pass over the text, however long or odd it is.
bool looksLikeEmailAddress(std::string_view text);

} // namespace obralin::server
