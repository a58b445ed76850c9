/*
 * Builds the service's server SSL_CTX and applies each setting in turn. The && chain stops at the
 * first call that does not return 1. A null context, a rejected cipher list, or a certificate and
 * key that cannot be loaded or do not match all end in one exception.
 */
#include "net/tls_context.h"

#include <stdexcept>

namespace obralin::server {
namespace {

// TLS 1.3 suites are all AEAD; these are the TLS 1.2 ones that are, strongest first.
constexpr const char *tls12Ciphers = "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                     "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305:"
                                     "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256";

} // namespace

TlsContext::TlsContext(const std::filesystem::path &certificateChain, const std::filesystem::path &privateKey)
    : context_(SSL_CTX_new(TLS_server_method()), &SSL_CTX_free)
{
    SSL_CTX *context = context_.get();
    const bool usable = context != nullptr && SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) == 1
        && SSL_CTX_set_cipher_list(context, tls12Ciphers) == 1
        && SSL_CTX_use_certificate_chain_file(context, certificateChain.c_str()) == 1
        && SSL_CTX_use_PrivateKey_file(context, privateKey.c_str(), SSL_FILETYPE_PEM) == 1
        && SSL_CTX_check_private_key(context) == 1;
    if (!usable)
        throw std::runtime_error("the TLS certificate in " + certificateChain.parent_path().string()
                                 + " cannot be used");
    // The server's suite order is applied once the checks above have passed.
    SSL_CTX_set_options(context, SSL_OP_CIPHER_SERVER_PREFERENCE);
}

} // namespace obralin::server
