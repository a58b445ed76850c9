/*
 * Tests the JSON Web Token codec. A token it issues verifies with the same key until it expires,
 * and its payload carries sub, sid and exp. Tokens that are signed with another key, altered,
 * unsigned or malformed are refused, and so are those whose alg is not text. signedToken signs
 * with the same HMAC-SHA256 key, so only the header or payload can cause a refusal. A far expiry
 * must be compared without overflow.
 */
#include "crypto/base64_url.h"
#include "crypto/jwt_codec.h"
#include "crypto/primitives.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace obralin::server {
namespace {

using namespace std::chrono_literals;

// One hour of validity puts exp at 1,700,003,600, as the payload test expects.
const std::chrono::sys_seconds issued{std::chrono::seconds{1'700'000'000}};
const TokenClaims claims{42, "session-1", issued, issued + 1h};

std::string segment(const nlohmann::json &value)
{
    return base64UrlEncode(asBytes(value.dump()));
}

TEST(JwtCodec, VerifiesItsOwnTokenUntilItExpires)
{
    const JwtCodec codec("a secret of the service");
    const std::string token = codec.issue(claims);

    const auto verified = codec.verify(token, issued + 1h - 1s);
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->userId, 42);
    EXPECT_EQ(verified->sessionId, "session-1");
    EXPECT_EQ(verified->expiresAt, claims.expiresAt);
    // At exactly issued + 1h the token is refused, so expiry is exclusive; one second earlier it
    // still verifies.
    EXPECT_FALSE(codec.verify(token, issued + 1h));
}

TEST(JwtCodec, PayloadHasTheClaimsTheClientReads)
{
    const std::string token = JwtCodec("secret").issue(claims);
    const auto firstDot = token.find('.');
    // The payload is the middle segment, between the first and the last dot.
    const auto payload = base64UrlDecode(token.substr(firstDot + 1, token.rfind('.') - firstDot - 1));
    ASSERT_TRUE(payload);
    const auto json = nlohmann::json::parse(payload->begin(), payload->end());
    EXPECT_EQ(json.at("sub"), "42");
    EXPECT_EQ(json.at("sid"), "session-1");
    EXPECT_EQ(json.at("exp"), 1'700'003'600);
}

TEST(JwtCodec, RejectsTokensItDidNotSign)
{
    const JwtCodec codec("secret");
    const std::string token = codec.issue(claims);
    const std::string header = token.substr(0, token.find('.'));
    const std::string signature = token.substr(token.rfind('.') + 1);
    const nlohmann::json otherUser{{"sub", "43"}, {"sid", "session-1"}, {"iat", 1'700'000'000}, {"exp", 1'700'003'600}};

    EXPECT_FALSE(JwtCodec("another secret").verify(token, issued));
    // The original signature over a payload naming user 43 must not verify.
    EXPECT_FALSE(codec.verify(header + "." + segment(otherUser) + "." + signature, issued));
    // An unsigned token with alg none and an empty signature segment is refused.
    EXPECT_FALSE(codec.verify(segment({{"alg", "none"}}) + "." + segment(otherUser) + ".", issued));
    EXPECT_FALSE(codec.verify("not a token", issued));
    EXPECT_FALSE(codec.verify("..", issued));
}

// Signed with the service's own key, so only the header's and payload's content can refuse it.
std::string signedToken(const std::string &key, const nlohmann::json &header, const nlohmann::json &payload)
{
    const std::string signingInput = segment(header) + "." + segment(payload);
    return signingInput + "." + base64UrlEncode(hmacSha256(asBytes(key), asBytes(signingInput)));
}

TEST(JwtCodec, RefusesASignedTokenWhoseAlgorithmIsNoText)
{
    const std::string key = "secret";
    const nlohmann::json payload{{"sub", "42"}, {"sid", "session-1"}, {"iat", 1'700'000'000}, {"exp", 1'700'003'600}};
    // A number, an array and null in place of the alg text are each refused, though the signature
    // is correct.
    for (const nlohmann::json &algorithm : {nlohmann::json(256), nlohmann::json::array({"HS256"}), nlohmann::json(nullptr)}) {
        const std::string token = signedToken(key, {{"alg", algorithm}, {"typ", "JWT"}}, payload);
        EXPECT_FALSE(JwtCodec(key).verify(token, issued)) << algorithm.dump();
    }
}

// An expiry beyond what the clock holds in nanoseconds (after 2262) is compared without overflow.
TEST(JwtCodec, ComparesAFarExpiryWithoutOverflow)
{
    const std::string key = "secret";
    const nlohmann::json header{{"alg", "HS256"}, {"typ", "JWT"}};
    // The first expiry lies past the clock's nanosecond range and the second is the int64 maximum;
    // both must verify and come back unchanged in seconds.
    for (const std::int64_t expiry : {std::int64_t{17'020'003'600}, std::numeric_limits<std::int64_t>::max()}) {
        const nlohmann::json payload{{"sub", "42"}, {"sid", "session-1"}, {"iat", 1'700'000'000}, {"exp", expiry}};
        const auto verified = JwtCodec(key).verify(signedToken(key, header, payload), issued);
        ASSERT_TRUE(verified) << expiry;
        EXPECT_EQ(verified->expiresAt.time_since_epoch().count(), expiry);
    }
    // The smallest int64 expiry must be refused as expired.
    const nlohmann::json longExpired{{"sub", "42"}, {"sid", "session-1"}, {"iat", 0}, {"exp", std::numeric_limits<std::int64_t>::min()}};
    EXPECT_FALSE(JwtCodec(key).verify(signedToken(key, header, longExpired), issued));
}

} // namespace
} // namespace obralin::server
