/*
 * Tests TlsFiles::ensure on a fresh temporary folder with a manual clock. A later call keeps both
 * certificates byte for byte, a call late in the server certificate's life issues a new one from
 * the unchanged CA, and a corrupt server key is replaced. The fixture compares ca.crt and
 * server.crt as PEM text.
 */
#include "app/tls_files.h"
#include "core/private_files.h"
#include "crypto/certificate_authority.h"
#include "crypto/pem.h"
#include "manual_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace obralin::server {
namespace {

using namespace std::chrono_literals;
using testing::ManualClock;

class TlsFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "obralin-tls-XXXXXX").string();
        // An assertion in SetUp stops the test before it can work in a folder that does not exist.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::string serverCertificate() const { return readFile(directory / "server.crt"); }
    std::string authority() const { return readFile(directory / "ca.crt"); }

    std::filesystem::path directory;
    // A fixed start date, so that every advance below is counted from a known instant rather than
    // from the real clock.
    ManualClock clock{std::chrono::sys_days{std::chrono::year{2025} / 1 / 1}};
};

TEST_F(TlsFilesTest, LaterStartsReuseTheCertificates)
{
    // The first call creates the CA and the server certificate; the second, 30 days later, must
    // only read them.
    TlsFiles::ensure(directory, clock);
    const std::string ca = authority();
    const std::string server = serverCertificate();
    clock.advance(std::chrono::days{30});
    TlsFiles::ensure(directory, clock);
    EXPECT_EQ(authority(), ca);
    EXPECT_EQ(serverCertificate(), server);
}

TEST_F(TlsFilesTest, TheServerCertificateIsRenewedBeforeItExpiresUnderTheSameCa)
{
    const TlsFiles files = TlsFiles::ensure(directory, clock);
    const std::string ca = authority();
    const std::string server = serverCertificate();
    ASSERT_TRUE(isValidUntil(certificateFromPem(server).get(), clock.now(), std::chrono::days{800}));

    // Moves to 825 days minus 12 hours after issue, when ensure is expected to issue a new
    // certificate that again lasts 800 days from this later now.
    clock.advance(std::chrono::days{825} - 12h);
    TlsFiles::ensure(directory, clock);
    EXPECT_EQ(authority(), ca) << "clients keep trusting the same CA";
    EXPECT_NE(serverCertificate(), server);
    EXPECT_TRUE(isValidUntil(certificateFromPem(serverCertificate()).get(), clock.now(), std::chrono::days{800}));
    EXPECT_TRUE(CertificateAuthority::fromPem(ca, readFile(directory / "ca.key"))
                    .hasIssued(certificateFromPem(serverCertificate()).get()));
}

TEST_F(TlsFilesTest, ADamagedServerKeyIsReplaced)
{
    TlsFiles::ensure(directory, clock);
    const std::string server = serverCertificate();
    // Replaced with unreadable PEM; ensure must detect it and issue both a new key and a new
    // certificate.
    writeFileAtomically(directory / "server.key", "not a key", std::filesystem::perms::owner_read);
    TlsFiles::ensure(directory, clock);
    EXPECT_NE(serverCertificate(), server);
    EXPECT_NO_THROW(privateKeyFromPem(readFile(directory / "server.key")));
}

} // namespace
} // namespace obralin::server
