#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace obralin::server {

std::string trimmed(std::string_view text);
std::string toLowerAscii(std::string_view text);
// Length as the client counts it: UTF-16 code units of valid UTF-8 text.
std::size_t utf16Length(std::string_view utf8);
std::string htmlEscaped(std::string_view text);
// Percent-encodes every byte except the unreserved characters of RFC 3986.
std::string percentEncoded(std::string_view text);

} // namespace obralin::server
