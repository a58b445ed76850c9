#pragma once

#include "crypto/openssl_handles.h"

#include <string>

namespace obralin::server {

// PEM text of certificates and unencrypted private keys. Decoding throws on malformed input.
std::string toPem(X509 *certificate);
std::string toPem(EVP_PKEY *privateKey);
CertificateHandle certificateFromPem(const std::string &pem);
KeyHandle privateKeyFromPem(const std::string &pem);

} // namespace obralin::server
