/*
 * Keeps a private CA and a localhost server certificate signed by it on disk, reusing files that
 * still pass their checks. ensure locks the directory down, loads the CA or creates a new one,
 * then replaces the server key and certificate when they fail the check against that CA and the
 * clock.
 */
#include "app/tls_files.h"

#include "core/private_files.h"
#include "crypto/certificate_authority.h"
#include "crypto/pem.h"

#include <iostream>
#include <optional>

namespace obralin::server {
namespace {

using std::filesystem::perms;

// Mode 0644 for certificates; private keys get 0600 on the next line.
constexpr auto publicFile = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
constexpr auto privateFile = perms::owner_read | perms::owner_write;
// Handed to isValidUntil, so a server certificate nearing its end is replaced early.
constexpr std::chrono::hours renewalMargin{24};

std::optional<CertificateAuthority> loadAuthority(const std::filesystem::path &certificate,
                                                  const std::filesystem::path &key)
{
    try {
        // A missing or unparsable file yields nullopt, and ensure then creates a new CA.
        return CertificateAuthority::fromPem(readFile(certificate), readFile(key));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool isUsableServerCertificate(const CertificateAuthority &authority, const TlsFiles &files, const Clock &clock)
{
    try {
        const CertificateHandle certificate = certificateFromPem(readFile(files.serverCertificate));
        const KeyHandle key = privateKeyFromPem(readFile(files.serverKey));
        // A new CA fails hasIssued for the old certificate, so creating one forces a new server
        // certificate as well.
        return X509_check_private_key(certificate.get(), key.get()) == 1 && authority.hasIssued(certificate.get())
            && isValidUntil(certificate.get(), clock.now(), renewalMargin);
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

TlsFiles TlsFiles::ensure(const std::filesystem::path &directory, const Clock &clock)
{
    createPrivateDirectory(directory);
    const TlsFiles files{directory / "ca.crt", directory / "server.crt", directory / "server.key"};
    const auto caKey = directory / "ca.key";

    std::optional<CertificateAuthority> authority = loadAuthority(files.caCertificate, caKey);
    if (!authority) {
        authority = CertificateAuthority::create("Obralin local account service CA", clock.now());
        writeFileAtomically(caKey, authority->privateKeyPem(), privateFile);
        writeFileAtomically(files.caCertificate, authority->certificatePem(), publicFile);
        std::cerr << "created a new certificate authority: " << files.caCertificate.string() << std::endl;
    }
    if (!isUsableServerCertificate(*authority, files, clock)) {
        const KeyHandle key = generateKey();
        const CertificateHandle certificate =
            authority->issueServerCertificate(key.get(), {"DNS:localhost", "IP:127.0.0.1", "IP:::1"}, clock.now());
        // If the process stops between these two writes, the mismatched pair fails
        // X509_check_private_key on the next run and is issued again.
        writeFileAtomically(files.serverKey, toPem(key.get()), privateFile);
        writeFileAtomically(files.serverCertificate, toPem(certificate.get()), publicFile);
    }
    return files;
}

} // namespace obralin::server
