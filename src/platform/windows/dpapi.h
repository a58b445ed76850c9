#pragma once

#include <optional>
#include <span>
#include <vector>

namespace windows {

// The Windows data-protection API bound to the current user: only the same user on the same
// machine (or with the same roaming profile) can unprotect. No description and no extra
// entropy are mixed in, so any program of that user reads what another one wrote.
// Both return nothing when the system refuses, including for tampered or foreign input.
std::optional<std::vector<unsigned char>> protectForCurrentUser(std::span<const unsigned char> plain);
std::optional<std::vector<unsigned char>> unprotectForCurrentUser(std::span<const unsigned char> protectedBytes);

} // namespace windows
