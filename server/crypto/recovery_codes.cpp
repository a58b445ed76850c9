/*
 * Generates recovery codes as lower-case base32 groups and reduces typed codes to the same bare
 * form. Each code comes from randomBytesPerCode random bytes, which are encoded and split into
 * hyphen-joined groups of four.
 */
#include "crypto/recovery_codes.h"

#include "core/text.h"
#include "crypto/base32.h"
#include "crypto/primitives.h"

#include <algorithm>

namespace obralin::server::recovery_codes {
namespace {

// 16 characters at 5 bits each make 80 bits, exactly 10 bytes, so the encoding ends on a whole
// character.
constexpr std::size_t randomBytesPerCode = length * 5 / 8; // base32: five bits a character
constexpr std::size_t groupLength = 4;

} // namespace

std::vector<std::string> generate()
{
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string characters = toLowerAscii(base32Encode(randomBytes(randomBytesPerCode)));
        std::string code;
        for (std::size_t at = 0; at < characters.size(); at += groupLength)
            code += (at == 0 ? "" : "-") + characters.substr(at, groupLength);
        codes.push_back(code);
    }
    return codes;
}

std::string normalized(std::string_view typed)
{
    std::string code = toLowerAscii(typed);
    std::erase_if(code, [](char c) { return c == '-' || c == ' '; });
    return code;
}

} // namespace obralin::server::recovery_codes
