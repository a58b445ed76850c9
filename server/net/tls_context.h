#pragma once

#include <openssl/ssl.h>

#include <filesystem>
#include <memory>

namespace obralin::server {

// The service's TLS settings: TLS 1.2 at least, only AEAD cipher suites with forward secrecy,
// in the service's order of preference rather than the client's.
class TlsContext
{
public:
    // Throws std::runtime_error when the certificate or key cannot be used.
    TlsContext(const std::filesystem::path &certificateChain, const std::filesystem::path &privateKey);

    SSL_CTX *get() const { return context_.get(); }

private:
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
};

} // namespace obralin::server
