/*
 * Keeps a long-lived secret key in a file created on first use with owner-only permissions.
 */
#include "app/key_file.h"

#include "core/private_files.h"
#include "core/text.h"
#include "crypto/base64_url.h"
#include "crypto/primitives.h"

#include <stdexcept>

namespace obralin::server {
namespace {

constexpr std::size_t keyBytes = 48;

} // namespace

std::string loadOrCreateKeyFile(const std::filesystem::path &path)
{
    if (!std::filesystem::exists(path)) {
        using std::filesystem::perms;
        writeFileAtomically(path, base64UrlEncode(randomBytes(keyBytes)) + "\n",
                            perms::owner_read | perms::owner_write);
    }
    // Trimming drops the newline written at creation; a file holding only white space throws
    // instead of yielding an empty key.
    std::string key = trimmed(readFile(path));
    if (key.empty())
        throw std::runtime_error("the key file " + path.string() + " is empty");
    return key;
}

} // namespace obralin::server
