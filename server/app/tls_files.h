#pragma once

#include "core/clock.h"

#include <filesystem>

namespace obralin::server {

// The service's TLS material in <data-dir>/tls: a private CA (ca.crt, ca.key) and the server
// certificate it signed for localhost, 127.0.0.1 and ::1 (server.crt, server.key).
struct TlsFiles
{
    std::filesystem::path caCertificate;
    std::filesystem::path serverCertificate;
    std::filesystem::path serverKey;

    // Reuses what is there; creates the CA when it is missing or broken, and a new server
    // certificate when it is missing, broken, not signed by the CA or about to expire.
    static TlsFiles ensure(const std::filesystem::path &directory, const Clock &clock);
};

} // namespace obralin::server
