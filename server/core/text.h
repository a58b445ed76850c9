#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace obralin::server {

std::string trimmed(std::string_view text);
std::string toLowerAscii(std::string_view text);
// Length as the client counts it: UTF-16 code units of valid UTF-8 text.
std::size_t utf16Length(std::string_view utf8);
bool isValidUtf8(std::string_view text);
// Whether valid UTF-8 text holds a control character: C0 (NUL, CR, LF, ESC...), DEL or C1.
bool containsControlCharacter(std::string_view utf8);
// A header value as UTF-8 text: unchanged when it is valid UTF-8 already, else its bytes read as
// ISO-8859-1, the encoding HTTP once gave header values (so a Latin-1 "Café" stays "Café").
std::string headerText(std::string_view value);
std::string htmlEscaped(std::string_view text);
// Percent-encodes every byte except the unreserved characters of RFC 3986.
std::string percentEncoded(std::string_view text);

} // namespace obralin::server
