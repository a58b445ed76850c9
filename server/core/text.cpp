/*
 * Byte-level string helpers for UTF-8 text: trimming and ASCII lower-casing, counting UTF-16
 * length, checking UTF-8 validity and control characters, and escaping for headers, HTML and URLs.
 */
#include "core/text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace obralin::server {
namespace {

bool isSpace(char c)
{
    // The cast keeps bytes above 0x7F from reaching isspace as negative values.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string trimmed(std::string_view text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    // The backward search stops at first, so an all-space text gives first == last and an empty
    // result.
    const auto last = std::find_if_not(text.rbegin(), std::string_view::reverse_iterator(first), isSpace).base();
    return {first, last};
}

std::string toLowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            ++units; // a lead byte starts a code point
        // An emoji, F0 9F 98 80, counts 1 for its lead byte and 1 more here, giving 2 units; é, C3
        // A9, counts 1.
        if ((byte & 0xF8) == 0xF0)
            ++units; // four-byte sequences lie outside the BMP: a surrogate pair
    }
    return units;
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1
            : (lead & 0xE0) == 0xC0            ? 2
            : (lead & 0xF0) == 0xE0            ? 3
            : (lead & 0xF8) == 0xF0            ? 4
                                               : 0;
        // A byte that cannot lead a sequence (a stray continuation such as 0x80, or 0xF8 and
        // above) fails, as does a sequence cut off by the end of the text.
        if (length == 0 || at + length > text.size())
            return false;
        // The mask keeps the lead byte's payload bits: 0x1F for 2 bytes, 0x0F for 3 and 0x07 for
        // 4.
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto continuation = static_cast<unsigned char>(text[at + i]);
            if ((continuation & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (continuation & 0x3F);
        }
        static constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 decodes to 0, which is below 0x80), values past U+10FFFF,
        // and surrogates.
        if (codePoint < smallestOfLength[length] || codePoint > 0x10FFFF
            || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

bool containsControlCharacter(std::string_view utf8)
{
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        // U+0080 to U+009F, the C1 controls, are 0xC2 0x80 to 0xC2 0x9F.
        if (byte == 0xC2 && at + 1 < utf8.size() && static_cast<unsigned char>(utf8[at + 1]) <= 0x9F)
            return true;
    }
    return false;
}

std::string headerText(std::string_view value)
{
    if (isValidUtf8(value))
        return std::string(value);
    std::string text;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // The Latin-1 byte 0xE9 (é) becomes C3 A9; every byte from 0x80 to 0xFF maps to a lead
            // byte of C2 or C3.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::string htmlEscaped(std::string_view text)
{
    std::string escaped;
    // Most text has nothing to escape, so the result is usually about the input's size.
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string percentEncoded(std::string_view text)
{
    static constexpr std::array<char, 16> hexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                                    '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Unreserved bytes are kept; a space becomes %20, and the two bytes of é become %C3%A9.
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hexDigits[byte >> 4];
            encoded += hexDigits[byte & 0x0F];
        }
    }
    return encoded;
}

} // namespace obralin::server
