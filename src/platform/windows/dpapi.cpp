#include "platform/windows/dpapi.h"

#ifndef NOMINMAX
#define NOMINMAX // keeps std::numeric_limits<>::max() usable
#endif
#include <windows.h>
#include <dpapi.h>

#include <limits>
#include <memory>

namespace windows {

namespace {

struct LocalMemoryDeleter
{
    void operator()(BYTE *memory) const { LocalFree(memory); }
};

// DPAPI hands its output over in memory that the caller releases with LocalFree.
using LocalBytes = std::unique_ptr<BYTE, LocalMemoryDeleter>;

enum class Direction { Protect, Unprotect };

std::optional<std::vector<unsigned char>> transform(std::span<const unsigned char> input, Direction direction)
{
    if (input.size() > std::numeric_limits<DWORD>::max())
        return std::nullopt;
    // The API takes a non-const pointer but only reads the input.
    DATA_BLOB in{static_cast<DWORD>(input.size()), const_cast<BYTE *>(input.data())};
    DATA_BLOB out{};
    const BOOL done = direction == Direction::Protect
        ? CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)
        : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
    if (!done)
        return std::nullopt;
    const LocalBytes owned(out.pbData);
    std::vector<unsigned char> bytes(out.pbData, out.pbData + out.cbData);
    // Leave no copy of a recovered secret behind in freed memory.
    if (direction == Direction::Unprotect)
        SecureZeroMemory(out.pbData, out.cbData);
    return bytes;
}

} // namespace

std::optional<std::vector<unsigned char>> protectForCurrentUser(std::span<const unsigned char> plain)
{
    return transform(plain, Direction::Protect);
}

std::optional<std::vector<unsigned char>> unprotectForCurrentUser(std::span<const unsigned char> protectedBytes)
{
    return transform(protectedBytes, Direction::Unprotect);
}

} // namespace windows
