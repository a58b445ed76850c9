/*
 * Computes time-based one-time codes. The time is divided into steps, the step number is signed
 * with HMAC-SHA1 under the secret, and a 31-bit slice of the MAC is reduced to the wanted number
 * of decimal digits. matchingStep() accepts the step before, at or after now and returns the
 * number of whichever step matched.
 */
#include "crypto/totp.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace obralin::server {

Totp::Totp(Bytes secret, int digits, std::chrono::seconds step)
    : secret_(std::move(secret))
    , digits_(digits)
    , step_(step)
{
    // Six to nine digits keep 10 to the power of digits within a uint32 and below the 31-bit
    // slice.
    if (digits_ < 6 || digits_ > 9 || step_.count() <= 0)
        throw std::invalid_argument("unsupported one-time code parameters");
}

std::string Totp::codeAt(std::chrono::sys_seconds time) const
{
    return codeForCounter(counterAt(time));
}

std::optional<std::int64_t> Totp::matchingStep(std::string_view code, std::chrono::sys_seconds now) const
{
    const std::int64_t counter = counterAt(now);
    std::optional<std::int64_t> match;
    // Every neighbour is compared, so the time taken does not tell which one matched.
    for (std::int64_t offset = -1; offset <= 1; ++offset)
        if (constantTimeEquals(asBytes(codeForCounter(counter + offset)), asBytes(code)))
            match = counter + offset;
    return match;
}

std::int64_t Totp::counterAt(std::chrono::sys_seconds time) const
{
    // Whole steps since the epoch: with a 30-second step, 59 seconds gives counter 1.
    return time.time_since_epoch() / step_;
}

std::string Totp::codeForCounter(std::int64_t counter) const
{
    std::array<unsigned char, 8> message{};
    auto value = static_cast<std::uint64_t>(counter);
    // Writes the counter big-endian, starting from the last byte: counter 1 gives seven zero bytes
    // and then 0x01.
    for (auto byte = message.rbegin(); byte != message.rend(); ++byte, value >>= 8)
        *byte = static_cast<unsigned char>(value & 0xFF);

    const Bytes mac = hmacSha1(secret_, message);
    // The low four bits of the last of the 20 MAC bytes choose where four bytes are read. Even the
    // largest offset, 15, reads only up to byte 18.
    const std::size_t offset = mac.back() & 0x0F;
    // The top bit is masked off, so the value fits in 31 bits.
    const std::uint32_t truncated = (static_cast<std::uint32_t>(mac[offset] & 0x7F) << 24)
        | (static_cast<std::uint32_t>(mac[offset + 1]) << 16) | (static_cast<std::uint32_t>(mac[offset + 2]) << 8)
        | static_cast<std::uint32_t>(mac[offset + 3]);

    std::uint32_t modulus = 1;
    for (int i = 0; i < digits_; ++i)
        modulus *= 10;
    std::string code = std::to_string(truncated % modulus);
    // Pads with zeros on the left: a remainder of 4321 with six digits becomes "004321".
    return std::string(static_cast<std::size_t>(digits_) - code.size(), '0') + code;
}

} // namespace obralin::server
