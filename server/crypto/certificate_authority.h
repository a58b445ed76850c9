#pragma once

#include "crypto/openssl_handles.h"

#include <chrono>
#include <string>
#include <vector>

namespace obralin::server {

// A private certificate authority that signs the service's own TLS certificate, so that a client
// can trust the service through one CA file and keep verification on.
class CertificateAuthority
{
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static CertificateAuthority create(const std::string &commonName, TimePoint now);
    // Throws when the files are missing, unreadable or do not belong together.
    static CertificateAuthority fromPem(const std::string &certificatePem, const std::string &privateKeyPem);

    // `subjectAltNames` in OpenSSL's notation, e.g. {"DNS:localhost", "IP:127.0.0.1"}.
    CertificateHandle issueServerCertificate(EVP_PKEY *serverKey, const std::vector<std::string> &subjectAltNames,
                                             TimePoint now) const;
    bool hasIssued(X509 *certificate) const;

    std::string certificatePem() const;
    std::string privateKeyPem() const;

private:
    CertificateAuthority(CertificateHandle certificate, KeyHandle key);

    CertificateHandle certificate_;
    KeyHandle key_;
};

// A new P-256 key: small, fast to make, and accepted by every TLS stack the client may use.
KeyHandle generateKey();
// True when the certificate is valid now and still `margin` after `now`.
bool isValidUntil(X509 *certificate, CertificateAuthority::TimePoint now, std::chrono::seconds margin);

} // namespace obralin::server
