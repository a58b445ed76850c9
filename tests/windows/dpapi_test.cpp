/*
 * Checks the current-user protect and unprotect pair in three groups that share one Checks, whose
 * finish result becomes the exit code. Each input in a table must seal to bytes that differ from
 * it and unseal back to exactly it. The sealed store file must not contain the token's text. Every
 * damaged, shortened, empty or never-sealed input must be refused with an empty optional.
 */
#include "platform/windows/dpapi.h"

#include "checks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The index is cast to unsigned char, which wraps every 256, so 64 KiB holds each of the 256
// values exactly 256 times; for example, index 257 becomes 1.
Bytes everyByteValue(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

// What the client keeps: one JSON object holding every key, with non-ASCII text in it.
const Bytes storeFile = bytesOf(R"({"access_token":"eyJhbGciOiJIUzI1NiJ9.e30.c2ln","locale_code":"hu",)"
                                R"("auth_user":"{\"full_name\":\")" "\xc5\x90z \xc5\xb0rs" R"(\"}"})");

void roundTripsRestoreTheInput(Checks &checks)
{
    const struct
    {
        const char *name;
        Bytes plain;
    } cases[] = {
        {"a single zero byte", Bytes{0}},
        {"an empty JSON object", bytesOf("{}")},
        {"a store file", storeFile},
        {"64 KiB of every byte value", everyByteValue(64 * 1024)},
    };
    for (const auto &test : cases) {
        const std::optional<Bytes> sealed = windows::protectForCurrentUser(test.plain);
        checks.expect(sealed.has_value(), std::string("protect ") + test.name);
        // A failed protect has already been counted, so the case's remaining checks are skipped
        // rather than reading an empty optional.
        if (!sealed)
            continue;
        checks.expect(*sealed != test.plain, std::string("protected differs from plain: ") + test.name);
        checks.expect(windows::unprotectForCurrentUser(*sealed) == test.plain, std::string("round trip ") + test.name);
    }
}

void protectedStoreShowsNothingInTheClear(Checks &checks)
{
    const std::optional<Bytes> sealed = windows::protectForCurrentUser(storeFile);
    const std::string_view token = "eyJhbGciOiJIUzI1NiJ9";
    // An empty optional fails the check through the short circuit. The search returns an empty
    // range only when the token's bytes appear nowhere in the sealed data.
    checks.expect(sealed && std::ranges::search(*sealed, token).empty(), "the token is not readable in the protected bytes");
}

void tamperedInputIsRefused(Checks &checks)
{
    const std::optional<Bytes> sealed = windows::protectForCurrentUser(storeFile);
    checks.expect(sealed.has_value(), "protect the store file");
    if (!sealed)
        return;
    // Each call copies the sealed bytes and flips the lowest bit of one of them, so every case
    // stays independent of the others and of sealed itself.
    const auto flipped = [&](std::size_t at) {
        Bytes bytes = *sealed;
        bytes[at] ^= 0x01;
        return bytes;
    };
    const struct
    {
        const char *name;
        Bytes input;
    } cases[] = {
        {"first byte flipped", flipped(0)},
        {"middle byte flipped", flipped(sealed->size() / 2)},
        {"last byte flipped", flipped(sealed->size() - 1)},
        {"last byte cut off", Bytes(sealed->begin(), sealed->end() - 1)},
        {"only the first half", Bytes(sealed->begin(), sealed->begin() + static_cast<std::ptrdiff_t>(sealed->size() / 2))},
        {"nothing at all", Bytes{}},
        {"plain text that was never protected", storeFile},
    };
    // Every entry, including a plain input that was never sealed, must come back as an empty
    // optional rather than as some bytes.
    for (const auto &test : cases)
        checks.expect(!windows::unprotectForCurrentUser(test.input).has_value(), test.name);
}

} // namespace

int main()
{
    Checks checks;
    roundTripsRestoreTheInput(checks);
    protectedStoreShowsNothingInTheClear(checks);
    tamperedInputIsRefused(checks);
    return checks.finish();
}
