/*
 * Seals and opens data with libsodium's secretbox under a key derived from the configured text.
 * seal() puts a fresh random nonce in front of the ciphertext and its authentication tag, then
 * base64url-encodes the whole. open() splits these apart again, so each sealed text carries its
 * own nonce.
 */
#include "crypto/secret_box.h"

#include "crypto/base64_url.h"

#include <sodium.h>

#include <stdexcept>

namespace obralin::server {

SecretBox::SecretBox(std::string_view keyText)
    : key_(crypto_secretbox_KEYBYTES)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    if (keyText.empty())
        throw std::invalid_argument("the encryption key is empty");
    // crypto_generichash without a key writes exactly crypto_secretbox_KEYBYTES bytes, and the
    // same text always yields the same key.
    crypto_generichash(key_.data(), key_.size(), asBytes(keyText).data(), keyText.size(), nullptr, 0);
}

std::string SecretBox::seal(std::span<const unsigned char> plaintext) const
{
    // The nonce comes first, and the buffer then grows to hold the tag and ciphertext after it
    // while the nonce bytes stay in place.
    Bytes sealed = randomBytes(crypto_secretbox_NONCEBYTES);
    sealed.resize(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plaintext.size());
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES, plaintext.data(), plaintext.size(),
                          sealed.data(), key_.data());
    return base64UrlEncode(sealed);
}

std::optional<Bytes> SecretBox::open(std::string_view sealedText) const
{
    const auto sealed = base64UrlDecode(sealedText);
    // Anything shorter than nonce plus tag cannot hold a message, not even an empty one. It is
    // refused before the size subtraction below could wrap.
    if (!sealed || sealed->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    Bytes plaintext(sealed->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES);
    if (crypto_secretbox_open_easy(plaintext.data(), sealed->data() + crypto_secretbox_NONCEBYTES,
                                   sealed->size() - crypto_secretbox_NONCEBYTES, sealed->data(), key_.data())
        != 0)
        return std::nullopt;
    return plaintext;
}

} // namespace obralin::server
