/*
 * Builds and uses a private certificate authority with OpenSSL. create() makes a self-signed CA
 * certificate and key, fromPem() reloads such a pair, and issueServerCertificate() signs a server
 * certificate for a given key with the CA's key. Every certificate starts from newCertificate(),
 * which sets the version, a random serial, the validity window, the subject name and the public
 * key. Callers then add the issuer and the extensions, and they sign last, since any later change
 * would invalidate the signature. Each OpenSSL failure becomes a runtime_error carrying the
 * library's most recent error text.
 */
#include "crypto/certificate_authority.h"

#include "core/timestamps.h"
#include "crypto/pem.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <numeric>
#include <stdexcept>

namespace obralin::server {
namespace {

using namespace std::chrono_literals;

// 3650 days, about ten years, for the CA itself.
constexpr auto authorityValidity = std::chrono::days{3650};
// Long enough not to bother a developer, short enough for clients that cap certificate lifetimes.
constexpr auto serverValidity = std::chrono::days{825};

// ERR_get_error takes the oldest queued OpenSSL error of this thread and removes it from the
// queue.
void check(bool success, const char *what)
{
    if (!success)
        throw std::runtime_error(std::string("TLS certificate setup failed: ") + what + ": "
                                 + ERR_error_string(ERR_get_error(), nullptr));
}

void setValidity(X509 *certificate, CertificateAuthority::TimePoint now, std::chrono::seconds validity)
{
    // A little slack before now, so a certificate made a moment ago is not "not yet valid" elsewhere.
    check(ASN1_TIME_set(X509_getm_notBefore(certificate), toUnixSeconds(now - 1h)) != nullptr, "notBefore");
    // Both bounds go through whole Unix seconds, so sub-second parts of now are dropped. With
    // serverValidity, notAfter falls 825 days after now.
    check(ASN1_TIME_set(X509_getm_notAfter(certificate), toUnixSeconds(now + validity)) != nullptr, "notAfter");
}

// 127 random bits give a non-negative serial of at most 16 bytes. TOP_ANY and BOTTOM_ANY force no
// bit at either end.
void setRandomSerial(X509 *certificate)
{
    BignumHandle serial(BN_new());
    check(serial && BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1, "serial");
    check(BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate)) != nullptr, "serial");
}

// Length -1 makes OpenSSL read the text up to its NUL. Location -1 appends the entry, and set 0
// starts a new RDN.
void setCommonName(X509_NAME *name, const std::string &commonName)
{
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char *>(commonName.c_str()), -1, -1, 0)
              == 1,
          "common name");
}

void addExtension(X509 *certificate, X509 *issuer, int nid, const std::string &value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Both issuer and subject are given so that the values "hash" and "keyid:always" can read the
    // keys they need. Without a config database only inline values work.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    ExtensionHandle extension(X509V3_EXT_nconf_nid(nullptr, &context, nid, value.c_str()));
    check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "extension");
}

// Returns an unsigned version 3 certificate (2 counts from zero) that has no issuer and no
// extensions yet.
CertificateHandle newCertificate(EVP_PKEY *subjectKey, const std::string &commonName,
                                 CertificateAuthority::TimePoint now, std::chrono::seconds validity)
{
    CertificateHandle certificate(X509_new());
    check(certificate != nullptr, "allocation");
    check(X509_set_version(certificate.get(), 2) == 1, "version");
    setRandomSerial(certificate.get());
    setValidity(certificate.get(), now, validity);
    setCommonName(X509_get_subject_name(certificate.get()), commonName);
    check(X509_set_pubkey(certificate.get(), subjectKey) == 1, "public key");
    return certificate;
}

} // namespace

CertificateAuthority::CertificateAuthority(CertificateHandle certificate, KeyHandle key)
    : certificate_(std::move(certificate))
    , key_(std::move(key))
{
}

// Self-signed: the issuer name is the certificate's own subject, and the extensions use the
// certificate as its own issuer. pathlen:0 lets it sign end-entity certificates but no further
// CAs.
CertificateAuthority CertificateAuthority::create(const std::string &commonName, TimePoint now)
{
    KeyHandle key = generateKey();
    CertificateHandle certificate = newCertificate(key.get(), commonName, now, authorityValidity);
    check(X509_set_issuer_name(certificate.get(), X509_get_subject_name(certificate.get())) == 1, "issuer");
    addExtension(certificate.get(), certificate.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    addExtension(certificate.get(), certificate.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(certificate.get(), certificate.get(), NID_subject_key_identifier, "hash");
    check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signature");
    return {std::move(certificate), std::move(key)};
}

CertificateAuthority CertificateAuthority::fromPem(const std::string &certificatePem, const std::string &privateKeyPem)
{
    CertificateHandle certificate = certificateFromPem(certificatePem);
    KeyHandle key = privateKeyFromPem(privateKeyPem);
    // A key that does not belong to the certificate's public key throws here instead of producing
    // certificates nobody can verify.
    check(X509_check_private_key(certificate.get(), key.get()) == 1, "the CA key does not match its certificate");
    return {std::move(certificate), std::move(key)};
}

CertificateHandle CertificateAuthority::issueServerCertificate(EVP_PKEY *serverKey,
                                                               const std::vector<std::string> &subjectAltNames,
                                                               TimePoint now) const
{
    // The subject name is always localhost; the hosts actually covered come from the subject
    // alternative names added below.
    CertificateHandle certificate = newCertificate(serverKey, "localhost", now, serverValidity);
    check(X509_set_issuer_name(certificate.get(), X509_get_subject_name(certificate_.get())) == 1, "issuer");
    const std::string altNames =
        std::accumulate(std::next(subjectAltNames.begin()), subjectAltNames.end(), subjectAltNames.front(),
                        [](const std::string &joined, const std::string &name) { return joined + "," + name; });
    addExtension(certificate.get(), certificate_.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(certificate.get(), certificate_.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(certificate.get(), certificate_.get(), NID_ext_key_usage, "serverAuth");
    addExtension(certificate.get(), certificate_.get(), NID_subject_alt_name, altNames);
    addExtension(certificate.get(), certificate_.get(), NID_subject_key_identifier, "hash");
    addExtension(certificate.get(), certificate_.get(), NID_authority_key_identifier, "keyid:always");
    check(X509_sign(certificate.get(), key_.get(), EVP_sha256()) > 0, "signature");
    return certificate;
}

bool CertificateAuthority::hasIssued(X509 *certificate) const
{
    // Both tests must pass: X509_check_issued matches names and key identifiers, and X509_verify
    // checks the signature against the CA key. So a certificate from another CA with the same name
    // fails the second test.
    return X509_check_issued(certificate_.get(), certificate) == X509_V_OK && X509_verify(certificate, key_.get()) == 1;
}

std::string CertificateAuthority::certificatePem() const
{
    return toPem(certificate_.get());
}

std::string CertificateAuthority::privateKeyPem() const
{
    return toPem(key_.get());
}

KeyHandle generateKey()
{
    KeyHandle key(EVP_EC_gen("P-256"));
    // EVP_EC_gen returns null on failure, which check turns into a throw.
    check(key != nullptr, "key generation");
    return key;
}

bool isValidUntil(X509 *certificate, CertificateAuthority::TimePoint now, std::chrono::seconds margin)
{
    std::time_t limit = toUnixSeconds(now + margin);
    std::time_t current = toUnixSeconds(now);
    // notBefore must lie before now, and notAfter after now plus margin. With a margin of 30 days,
    // a certificate that expires in 20 days is rejected. X509_cmp_time returns 0 on a parse error,
    // which also yields false.
    return X509_cmp_time(X509_get0_notBefore(certificate), &current) < 0
        && X509_cmp_time(X509_get0_notAfter(certificate), &limit) > 0;
}

} // namespace obralin::server
