/*
 * Hashes and verifies passwords with libsodium's Argon2id, running each hash and each verification
 * through the hashing lane so that only the lane's width run at once. The constructor hashes 32
 * random bytes into a hash that verifyWithoutAccount() checks against. This spends a real
 * verification's time when there is no account.
 */
#include "crypto/password_hasher.h"

#include "crypto/primitives.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace obralin::server {

PasswordHasher::PasswordHasher()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    const Bytes secret = randomBytes(32);
    unmatchableHash_ = computeHash(std::string_view(reinterpret_cast<const char *>(secret.data()), secret.size()));
}

std::string PasswordHasher::hash(std::string_view password) const
{
    return lane_.run([&] { return computeHash(password); });
}

bool PasswordHasher::verify(std::string_view hash, std::string_view password) const
{
    // Copied because crypto_pwhash_str_verify reads a NUL-terminated string, which a string_view
    // need not be.
    const std::string terminated(hash);
    return lane_.run(
        [&] { return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0; });
}

bool PasswordHasher::verifyWithoutAccount(std::string_view password) const
{
    // The result is ignored: the call only spends the same lane wait and hashing time as a real
    // check.
    verify(unmatchableHash_, password);
    return false;
}

std::string PasswordHasher::computeHash(std::string_view password) const
{
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str_alg(hash.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("password hashing ran out of memory");
    // The string is built up to the first NUL, which drops the unused rest of the fixed buffer.
    return hash.data();
}

} // namespace obralin::server
