// Access tokens as the service checks them on every request.
//
// Input: a token as it stands when the first byte is even. Otherwise the rest is a header and a
// payload, split at the first line break, each written into a token signed with the service's
// key, so the fuzzer reaches what lies behind the signature check. Checking never throws, and a
// token it accepts names claims that a token issued for them carries unchanged.

#include "fuzz_expect.h"

#include "crypto/base64_url.h"
#include "crypto/jwt_codec.h"
#include "crypto/primitives.h"

#include <cstddef>
#include <cstdint>

using namespace obralin::server;

namespace {

const std::string signingKey = "fuzzing-signing-key";

std::string segment(std::string_view json)
{
    const std::string encoded = base64UrlEncode(asBytes(json));
    const std::optional<Bytes> decoded = base64UrlDecode(encoded);
    FUZZ_EXPECT(decoded && std::string_view(reinterpret_cast<const char *>(decoded->data()), decoded->size()) == json);
    return encoded;
}

std::string signedToken(std::string_view header, std::string_view payload)
{
    const std::string signingInput = segment(header) + "." + segment(payload);
    return signingInput + "." + base64UrlEncode(hmacSha256(asBytes(signingKey), asBytes(signingInput)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    std::string token(rest);
    if (data[0] % 2 == 1) {
        const std::size_t lineBreak = rest.find('\n');
        token = lineBreak == std::string_view::npos ? signedToken(rest, "{}")
                                                    : signedToken(rest.substr(0, lineBreak), rest.substr(lineBreak + 1));
    }

    const JwtCodec codec(signingKey);
    // Any fixed time will do: the expiry check is one comparison against it.
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    const std::optional<TokenClaims> claims = codec.verify(token, now);
    if (!claims)
        return 0;
    const std::optional<TokenClaims> reissued = codec.verify(codec.issue(*claims), now);
    FUZZ_EXPECT(reissued && reissued->userId == claims->userId && reissued->sessionId == claims->sessionId
                && reissued->issuedAt == claims->issuedAt && reissued->expiresAt == claims->expiresAt);
    return 0;
}
