#pragma once

#include <filesystem>
#include <string>

namespace obralin::server {

// Reads a secret key kept as text in a file readable by its owner only; on first use the file is
// created with 48 random bytes in base64url. The key is the file's text without trailing white space.
std::string loadOrCreateKeyFile(const std::filesystem::path &path);

} // namespace obralin::server
