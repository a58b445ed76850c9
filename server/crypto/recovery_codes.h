#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace obralin::server {

// Single-use codes that switch two-factor authentication off when the phone is gone.
// Each has 80 random bits ("abcd-efgh-ijkl-mnop"), so a plain SHA-256 is a safe way to store it.
namespace recovery_codes {

constexpr std::size_t count = 10;

std::vector<std::string> generate();
// The stored form of a code as the user may type it: case, spaces and hyphens do not matter.
std::string hashOf(std::string_view typed);

} // namespace recovery_codes
} // namespace obralin::server
