/*
 * Checks which TLS handshakes a default-started local account service accepts, opening a new raw
 * connection per case and verifying against the service's CA. Cases offer an old version, a newer
 * version with only CBC suites, one AEAD suite, or default settings. A second test offers two AEAD
 * suites and expects the service's own preference to decide.
 */
#include "raw_connection.h"

#include "local_account_service.h"

#include <gtest/gtest.h>

namespace obralin::testing {
namespace {

struct Offer {
    const char *name;
    RawConnection::TlsSettings settings;
    bool accepted;
};

TEST(TlsPolicy, OnlyTls12AndAboveWithAeadSuites)
{
    const LocalAccountService service;
    const Offer offers[] = {
        {"TLS 1.1", {TLS1_1_VERSION, ""}, false},
        {"TLS 1.2 with CBC suites only", {TLS1_2_VERSION, "ECDHE-ECDSA-AES128-SHA256:ECDHE-ECDSA-AES256-SHA"}, false},
        {"TLS 1.2 with an AEAD suite", {TLS1_2_VERSION, "ECDHE-ECDSA-AES128-GCM-SHA256"}, true},
        {"TLS 1.3", {}, true},
    };
    for (const Offer &offer : offers) {
        SCOPED_TRACE(offer.name);
        RawConnection connection(service.port());
        EXPECT_EQ(connection.startTls(service.caCertificatePath(), offer.settings), offer.accepted);
    }
}

TEST(TlsPolicy, TheServicesOrderOfPreferenceWins)
{
    const LocalAccountService service;
    RawConnection connection(service.port());
    ASSERT_TRUE(connection.startTls(service.caCertificatePath(),
                                    {TLS1_2_VERSION, "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384"}));
    // The client listed AES128 first, so getting AES256 shows that the server's order decided.
    EXPECT_EQ(connection.cipher(), "ECDHE-ECDSA-AES256-GCM-SHA384");
}

} // namespace
} // namespace obralin::testing
