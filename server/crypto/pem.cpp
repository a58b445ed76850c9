/*
 * Converts certificates and private keys to and from PEM text through OpenSSL memory BIOs. The
 * writers fill a growing memory BIO and copy its contents out, and the readers wrap the given
 * string in a read-only BIO. Every failure throws a runtime_error with OpenSSL's latest error
 * text.
 */
#include "crypto/pem.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <stdexcept>

namespace obralin::server {
namespace {

void check(bool success, const char *what)
{
    if (!success)
        throw std::runtime_error(std::string("PEM ") + what + " failed: " + ERR_error_string(ERR_get_error(), nullptr));
}

std::string bioText(BIO *bio)
{
    char *data = nullptr;
    // BIO_get_mem_data points data into the BIO's own buffer without copying, so the string must
    // be built before the BIO is freed.
    const long length = BIO_get_mem_data(bio, &data);
    return {data, static_cast<std::size_t>(length)};
}

BioHandle readBio(const std::string &pem)
{
    // The read-only BIO refers to pem's characters rather than copying them, so pem must outlive
    // it.
    BioHandle bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    check(bio != nullptr, "allocation");
    return bio;
}

} // namespace

std::string toPem(X509 *certificate)
{
    BioHandle bio(BIO_new(BIO_s_mem()));
    check(bio && PEM_write_bio_X509(bio.get(), certificate) == 1, "encoding");
    return bioText(bio.get());
}

std::string toPem(EVP_PKEY *privateKey)
{
    BioHandle bio(BIO_new(BIO_s_mem()));
    // The null cipher and password arguments write the key unencrypted.
    check(bio && PEM_write_bio_PrivateKey(bio.get(), privateKey, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "encoding");
    return bioText(bio.get());
}

CertificateHandle certificateFromPem(const std::string &pem)
{
    // The BIO from readBio() is a temporary that lives until the end of this statement, after the
    // read.
    CertificateHandle certificate(PEM_read_bio_X509(readBio(pem).get(), nullptr, nullptr, nullptr));
    check(certificate != nullptr, "certificate decoding");
    return certificate;
}

KeyHandle privateKeyFromPem(const std::string &pem)
{
    KeyHandle key(PEM_read_bio_PrivateKey(readBio(pem).get(), nullptr, nullptr, nullptr));
    check(key != nullptr, "key decoding");
    return key;
}

} // namespace obralin::server
