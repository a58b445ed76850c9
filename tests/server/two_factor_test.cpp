/*
 * Exercises the two-factor endpoints through a signed-in test account: setup hands out a pending
 * secret, enable switches it on with a current code and returns recovery codes, and disable
 * switches it off with either kind of code. beginSetup must come before enableWith, since enable
 * checks its code against the pending secret. isEnabled reads the flag from the autologin reply.
 * Codes are computed locally with LocalAccountService::totpCode from the same secret, so the tests
 * depend on the clock only through the current time step.
 */
#include "service_test.h"

#include "storage/sqlite_connection.h"

#include <gtest/gtest.h>

#include <set>

namespace obralin::testing {
namespace {

using namespace std::chrono_literals;

class TwoFactor : public ServiceTest {
protected:
    // Each test starts from a fresh account and sends its token with every request below.
    void SetUp() override { token = createSignedInAccount("otp.user@obralin.hu"); }

    std::string beginSetup()
    {
        const Reply setup = client.post("/auth/2fa/setup", nlohmann::json(nullptr), token);
        expectStatus(setup, 200);
        return setup.json.at("secret");
    }

    // Returns the recovery codes.
    std::vector<std::string> enableWith(const std::string &secret)
    {
        const Reply enabled = client.post("/auth/2fa/enable", {{"code", LocalAccountService::totpCode(secret)}}, token);
        expectStatus(enabled, 200);
        return enabled.json.at("recovery_codes");
    }

    bool isEnabled() { return client.get("/auth/autologin", token).json.at("two_factor_enabled"); }

    std::string token;
};

TEST_F(TwoFactor, SetupGivesASecretAndItsOtpauthUri)
{
    const Reply setup = client.post("/auth/2fa/setup", nlohmann::json(nullptr), token);
    ASSERT_EQ(setup.status, 200) << setup.body;
    const std::string secret = setup.json.at("secret");
    // Base32 carries 5 bits per character, so 32 characters hold the 160 bits.
    EXPECT_EQ(secret.size(), 32u) << "160 bits in base32";
    // The @ of the address appears percent-encoded as %40 in the label.
    EXPECT_EQ(setup.json.at("otpauth_uri"),
              "otpauth://totp/Obralin:otp.user%40obralin.hu?secret=" + secret + "&issuer=Obralin");
    EXPECT_FALSE(isEnabled()) << "setup alone changes nothing";
}

TEST_F(TwoFactor, EnableNeedsACurrentCodeOfThePendingSecret)
{
    EXPECT_EQ(client.post("/auth/2fa/enable", {{"code", "123456"}}, token).status, 400) << "no setup yet";
    const std::string secret = beginSetup();
    // Whichever fixed code differs from the current one, so the refusal cannot come from a lucky
    // match.
    const std::string wrongCode = LocalAccountService::totpCode(secret) == "000000" ? "111111" : "000000";
    EXPECT_EQ(client.post("/auth/2fa/enable", {{"code", wrongCode}}, token).status, 400);
    EXPECT_FALSE(isEnabled());

    const std::vector<std::string> codes = enableWith(secret);
    EXPECT_EQ(codes.size(), 10u);
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());
    EXPECT_TRUE(isEnabled());
    EXPECT_EQ(client.post("/auth/2fa/setup", nlohmann::json(nullptr), token).status, 400) << "already on";
}

TEST_F(TwoFactor, DisableWithARecoveryCodeThatThenNoLongerWorks)
{
    const std::vector<std::string> firstCodes = enableWith(beginSetup());
    // Shaped like a recovery code but never issued, so it is refused and the flag stays on.
    EXPECT_EQ(client.post("/auth/2fa/disable", {{"code", "aaaa-bbbb-cccc-dddd"}}, token).status, 400);
    EXPECT_TRUE(isEnabled());

    EXPECT_EQ(client.post("/auth/2fa/disable", {{"code", firstCodes.front()}}, token).status, 200);
    EXPECT_FALSE(isEnabled());

    enableWith(beginSetup());
    // back() rather than front(), which was already spent, so the refusal can only come from the
    // new setup replacing the old codes.
    EXPECT_EQ(client.post("/auth/2fa/disable", {{"code", firstCodes.back()}}, token).status, 400)
        << "codes of an earlier setup are gone";
}

TEST_F(TwoFactor, DisableWithACurrentCode)
{
    const std::string secret = beginSetup();
    enableWith(secret);
    // The code of the next 30-second step, which the service is expected to accept as within its
    // window.
    const std::string nextCode = LocalAccountService::totpCode(secret, std::chrono::system_clock::now() + 30s);
    EXPECT_EQ(client.post("/auth/2fa/disable", {{"code", nextCode}}, token).status, 200);
    EXPECT_FALSE(isEnabled());
    EXPECT_EQ(client.post("/auth/2fa/disable", {{"code", LocalAccountService::totpCode(secret)}}, token).status, 400)
        << "nothing left to switch off";
}

TEST_F(TwoFactor, EachOneTimeCodeWorksOnce)
{
    const std::string secret = beginSetup();
    const std::string code = LocalAccountService::totpCode(secret);
    expectStatus(client.post("/auth/2fa/enable", {{"code", code}}, token), 200);

    EXPECT_EQ(client.post("/auth/2fa/disable", {{"code", code}}, token).status, 400) << "the code that enabled it";
    // The step before the enabling one is refused even though its age alone fits the window, so a
    // code must be newer than the last one accepted.
    const std::string previousCode = LocalAccountService::totpCode(secret, std::chrono::system_clock::now() - 30s);
    EXPECT_EQ(client.post("/auth/2fa/disable", {{"code", previousCode}}, token).status, 400)
        << "nor an older one, though still within the window";
    EXPECT_TRUE(isEnabled());
}

TEST_F(TwoFactor, RecoveryCodesAreStoredSaltedAndSlowlyHashed)
{
    const std::vector<std::string> codes = enableWith(beginSetup());
    // Opens the service's database file directly, since no endpoint returns the stored hashes.
    server::SqliteConnection database(service.dataDir() / "obralin.sqlite3");
    auto row = database.query("SELECT code_hash FROM recovery_codes");
    std::set<std::string> hashes;
    while (row.step()) {
        const std::string hash = row.text(0);
        EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
        hashes.insert(hash);
    }
    // As many distinct values as codes shows each code got its own row and salt; a plaintext code
    // would not carry the argon2id prefix.
    EXPECT_EQ(hashes.size(), codes.size());
}

} // namespace
} // namespace obralin::testing
