/*
 * Checks Totp against a fixed table of times and eight-digit codes for one ASCII secret, and
 * checks that six-digit codes are the last six digits. It also checks that matchingStep accepts
 * only the current step and one step on each side, and refuses codes of the wrong length. Base32
 * is tested for a round trip of the same secret, for case and spaces, and for a bad character.
 */
#include "crypto/base32.h"
#include "crypto/totp.h"

#include <gtest/gtest.h>

#include <string>

namespace obralin::server {
namespace {

using namespace std::chrono_literals;

// The 20 ASCII bytes are used as the key directly, with no decoding.
const std::string rfcSecret = "12345678901234567890";

Bytes bytesOf(const std::string &text)
{
    return {text.begin(), text.end()};
}

std::chrono::sys_seconds at(std::int64_t unixSeconds)
{
    return std::chrono::sys_seconds{std::chrono::seconds{unixSeconds}};
}

struct Vector {
    std::int64_t time;
    std::string code;
};

// Lets gtest name a failing case by its time alone.
void PrintTo(const Vector &vector, std::ostream *stream)
{
    *stream << "T=" << vector.time;
}

// RFC 6238, appendix B, the SHA-1 column.
class TotpRfcVectors : public ::testing::TestWithParam<Vector> {};

TEST_P(TotpRfcVectors, GivesTheEightDigitCodeOfTheRfc)
{
    EXPECT_EQ(Totp(bytesOf(rfcSecret), 8).codeAt(at(GetParam().time)), GetParam().code);
}

TEST_P(TotpRfcVectors, SixDigitCodeIsTheTailOfTheEightDigitOne)
{
    // The one-argument constructor gives six digits, the same as the last six of the eight-digit
    // code.
    EXPECT_EQ(Totp(bytesOf(rfcSecret)).codeAt(at(GetParam().time)), GetParam().code.substr(2));
}

INSTANTIATE_TEST_SUITE_P(Rfc6238, TotpRfcVectors,
                         ::testing::Values(Vector{59, "94287082"}, Vector{1111111109, "07081804"},
                                           Vector{1111111111, "14050471"}, Vector{1234567890, "89005924"},
                                           Vector{2000000000, "69279037"}, Vector{20000000000, "65353130"}),
                         [](const auto &info) { return "T" + std::to_string(info.param.time); });

TEST(Totp, AcceptsTheNeighbouringStepsOnly)
{
    const Totp totp(bytesOf(rfcSecret));
    const auto now = at(1111111111);
    // With 30-second steps, 1111111111 / 30 = 37037037.
    const std::int64_t step = 1111111111 / 30;
    EXPECT_EQ(totp.matchingStep(totp.codeAt(now), now), step);
    EXPECT_EQ(totp.matchingStep(totp.codeAt(now - 30s), now), step - 1);
    EXPECT_EQ(totp.matchingStep(totp.codeAt(now + 30s), now), step + 1);
    // Two steps away on either side is refused.
    EXPECT_EQ(totp.matchingStep(totp.codeAt(now - 60s), now), std::nullopt);
    EXPECT_EQ(totp.matchingStep(totp.codeAt(now + 60s), now), std::nullopt);
}

TEST(Totp, RejectsCodesOfOtherShapes)
{
    const Totp totp(bytesOf(rfcSecret));
    const auto now = at(59);
    const std::string code = totp.codeAt(now);
    EXPECT_EQ(totp.matchingStep("", now), std::nullopt);
    // Seven digits and five digits are both refused.
    EXPECT_EQ(totp.matchingStep(code + "0", now), std::nullopt);
    EXPECT_EQ(totp.matchingStep(code.substr(1), now), std::nullopt);
    // An eight-digit code of the same secret and time is refused by a six-digit Totp.
    EXPECT_EQ(totp.matchingStep(Totp(bytesOf(rfcSecret), 8).codeAt(now), now), std::nullopt);
}

TEST(Base32, RoundTripsTheRfcSecret)
{
    const std::string encoded = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
    EXPECT_EQ(base32Encode(bytesOf(rfcSecret)), encoded);
    EXPECT_EQ(base32Decode(encoded), bytesOf(rfcSecret));
    // Lowercase letters and spaces between groups decode the same way.
    EXPECT_EQ(base32Decode("gezd gnbv gy3t qojq gezd gnbv gy3t qojq"), bytesOf(rfcSecret));
    // Holds a '1', which is not a base32 letter, and must give nullopt.
    EXPECT_EQ(base32Decode("GEZDGNBVG1"), std::nullopt);
}

} // namespace
} // namespace obralin::server
