/*
 * Encodes and checks compact JSON Web Tokens signed with HMAC-SHA256 under a shared secret.
 * issue() base64url-encodes the header and payload JSON and appends the signature of the two
 * joined by a dot. verify() recomputes that signature first and only then decodes and checks the
 * JSON, so input that is not signed with the secret is never parsed. Both go through signature(),
 * so a token verifies only when its first two segments are byte for byte what was signed.
 */
#include "crypto/jwt_codec.h"

#include "crypto/base64_url.h"
#include "crypto/primitives.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>

namespace obralin::server {
namespace {

std::string encodeSegment(const nlohmann::json &value)
{
    return base64UrlEncode(asBytes(value.dump()));
}

std::optional<nlohmann::json> decodeSegment(std::string_view segment)
{
    const auto bytes = base64UrlDecode(segment);
    if (!bytes)
        return std::nullopt;
    // With exceptions off, bad JSON parses to a discarded value. That value fails the object test,
    // as does any valid JSON that is not an object.
    auto value = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!value.is_object())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseUserId(const nlohmann::json &subject)
{
    if (!subject.is_string())
        return std::nullopt;
    const auto &text = subject.get_ref<const std::string &>();
    std::int64_t id = 0;
    // The whole string must be a decimal int64: "42" gives 42, while "42x", "" or an out-of-range
    // number give nullopt.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return id;
}

} // namespace

JwtCodec::JwtCodec(std::string secret)
    : secret_(std::move(secret))
{
    if (secret_.empty())
        throw std::invalid_argument("the token signing secret is empty");
}

std::string JwtCodec::issue(const TokenClaims &claims) const
{
    // sub is written as a decimal string, which parseUserId() reads back. iat and exp are written
    // as integer seconds since the epoch.
    const std::string signingInput = encodeSegment({{"alg", "HS256"}, {"typ", "JWT"}}) + "."
        + encodeSegment({{"sub", std::to_string(claims.userId)},
                         {"sid", claims.sessionId},
                         {"iat", claims.issuedAt.time_since_epoch().count()},
                         {"exp", claims.expiresAt.time_since_epoch().count()}});
    return signingInput + "." + signature(signingInput);
}

std::optional<TokenClaims> JwtCodec::verify(std::string_view token, std::chrono::system_clock::time_point now) const
{
    // The first dot ends the header and the last dot starts the signature, so everything between
    // them is the payload. A token with fewer than two dots is refused. Extra dots inside the
    // payload fail base64url decoding later.
    const auto firstDot = token.find('.');
    const auto lastDot = token.rfind('.');
    if (firstDot == std::string_view::npos || firstDot == lastDot)
        return std::nullopt;
    const std::string_view signingInput = token.substr(0, lastDot);
    // The encoded forms are compared in constant time. The encoding is unpadded and deterministic,
    // so a genuine token's last segment equals the recomputed one exactly.
    if (!constantTimeEquals(asBytes(signature(signingInput)), asBytes(token.substr(lastDot + 1))))
        return std::nullopt;

    const auto header = decodeSegment(token.substr(0, firstDot));
    const auto payload = decodeSegment(token.substr(firstDot + 1, lastDot - firstDot - 1));
    if (!header || !payload)
        return std::nullopt;
    // Looked at before it is read: a member of another type would throw.
    const auto algorithm = header->find("alg");
    // Only HS256 is accepted, so a header naming any other algorithm is refused even when the
    // signature matched.
    if (algorithm == header->end() || !algorithm->is_string() || algorithm->get<std::string>() != "HS256")
        return std::nullopt;
    // value() gives null for a missing sub, which parseUserId() refuses like any other non-string.
    const auto userId = parseUserId(payload->value("sub", nlohmann::json{}));
    const auto sessionId = payload->find("sid");
    const auto issuedAt = payload->find("iat");
    const auto expiresAt = payload->find("exp");
    // iat must be present and an integer, although it is never compared with now.
    if (!userId || sessionId == payload->end() || !sessionId->is_string() || expiresAt == payload->end()
        || !expiresAt->is_number_integer() || issuedAt == payload->end() || !issuedAt->is_number_integer())
        return std::nullopt;

    TokenClaims claims{*userId, sessionId->get<std::string>(),
                       std::chrono::sys_seconds{std::chrono::seconds{issuedAt->get<std::int64_t>()}},
                       std::chrono::sys_seconds{std::chrono::seconds{expiresAt->get<std::int64_t>()}}};
    // Compared in whole seconds: a far expiry (the year 2500 and beyond) does not fit the clock's
    // nanoseconds, and converting it would overflow.
    if (std::chrono::floor<std::chrono::seconds>(now) >= claims.expiresAt)
        return std::nullopt;
    return claims;
}

std::string JwtCodec::signature(std::string_view signingInput) const
{
    // The raw HMAC is 32 bytes, which base64url without padding turns into 43 characters.
    return base64UrlEncode(hmacSha256(asBytes(secret_), asBytes(signingInput)));
}

} // namespace obralin::server
