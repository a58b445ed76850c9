/*
 * Gives each OpenSSL object type a unique_ptr that frees it with the matching OpenSSL function.
 * The object is therefore freed once whichever way its handle goes out of scope, including when a
 * check throws.
 */
#pragma once

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace obralin::server {

// Owning handles for the OpenSSL objects the service creates.
template<auto FreeFunction>
struct OpenSslDeleter
{
    // The call operator is a template, so one deleter type serves whatever pointer type its free
    // function takes.
    template<typename T>
    void operator()(T *object) const
    {
        FreeFunction(object);
    }
};

using BioHandle = std::unique_ptr<BIO, OpenSslDeleter<BIO_free_all>>;
using BignumHandle = std::unique_ptr<BIGNUM, OpenSslDeleter<BN_free>>;
using KeyHandle = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY_free>>;
using CertificateHandle = std::unique_ptr<X509, OpenSslDeleter<X509_free>>;
using ExtensionHandle = std::unique_ptr<X509_EXTENSION, OpenSslDeleter<X509_EXTENSION_free>>;

} // namespace obralin::server
