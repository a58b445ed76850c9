#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace obralin::server {

// Single-use codes that switch two-factor authentication off when the phone is gone, each of
// 80 random bits ("abcd-efgh-ijkl-mnop"). They are stored like passwords, salted and hashed.
namespace recovery_codes {

constexpr std::size_t count = 10;
// Characters in a normalized code.
constexpr std::size_t length = 16;

std::vector<std::string> generate();
// A code as the user may type it, in the form that is hashed: case, spaces and hyphens do not matter.
std::string normalized(std::string_view typed);

} // namespace recovery_codes
} // namespace obralin::server
