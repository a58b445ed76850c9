/*
 * Checks the shape of an address in one pass. The local part before the first "@" is checked
 * against its character set, then the domain is checked label by label.
 */
#include "http/email_address.h"

#include <algorithm>

namespace obralin::server {
namespace {

// ASCII only, whatever the locale: the form's rule knows no other letters.
bool isWordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isLocalPartCharacter(char c)
{
    return isWordCharacter(c) || c == '.' || c == '+' || c == '-';
}

bool isLabelCharacter(char c)
{
    return isWordCharacter(c) || c == '-';
}

} // namespace

bool looksLikeEmailAddress(std::string_view text)
{
    if (text.size() > maximumEmailLength)
        return false;
    const std::size_t at = text.find('@');
    // An empty local part fails. Any later "@" falls into the domain, where it is not a label
    // character, so it fails there.
    if (at == std::string_view::npos || at == 0 || !std::ranges::all_of(text.substr(0, at), isLocalPartCharacter))
        return false;

    std::size_t labelsBeforeTheLast = 0;
    std::size_t labelLength = 0;
    for (const char c : text.substr(at + 1)) {
        if (c == '.') {
            if (labelLength == 0)
                return false;
            ++labelsBeforeTheLast;
            labelLength = 0;
        } else if (isLabelCharacter(c)) {
            ++labelLength;
        } else {
            return false;
        }
    }
    return labelsBeforeTheLast > 0 && labelLength >= 2;
}

} // namespace obralin::server
