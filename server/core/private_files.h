#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace obralin::server {

// Replaces `path` with `content` through a temporary file and a rename, so a reader never sees
// a half-written file. `permissions` apply from the first byte on: secrets are never readable by others.
void writeFileAtomically(const std::filesystem::path &path, std::string_view content,
                         std::filesystem::perms permissions);
std::string readFile(const std::filesystem::path &path);
// Creates the folder (and its parents) when it does not exist yet, and makes it and what is in it
// readable by the owner only.
void createPrivateDirectory(const std::filesystem::path &path);

} // namespace obralin::server
