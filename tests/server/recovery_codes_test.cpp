/*
 * Tests the endpoint that replaces the two-factor recovery codes, and the counts of codes that the
 * user record reports. Each test starts from a signed-in account made in SetUp and turns
 * two-factor on with the fixture's helpers. It then checks the replies from /auth/autologin,
 * /users/me and /auth/2fa/recovery-codes. Signing in with a recovery code uses it up, so the
 * "left" count falls while the "total" count stays at ten.
 */
#include "service_test.h"

#include "http/wording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace obralin::testing {
namespace {

using namespace std::chrono_literals;
using server::Language;
using server::Text;

class RecoveryCodes : public ServiceTest {
protected:
    // Every test gets its own fresh account, and `token` is the bearer token that the requests
    // below send.
    void SetUp() override { token = createSignedInAccount(email); }

    nlohmann::json user() const
    {
        // The record is fetched again on each call, so a count always reflects the latest sign-in,
        // renewal or disable.
        const Reply reply = client.get("/auth/autologin", token);
        expectStatus(reply, 200);
        return reply.json;
    }

    // The current code enabled two-factor authentication, so the next one is the one to use.
    static std::string nextCode(const std::string &secret)
    {
        // Adding 30s moves into the following time step, so the code differs from the one already
        // spent; the renewal test expects the service to accept it with 200.
        return LocalAccountService::totpCode(secret, std::chrono::system_clock::now() + 30s);
    }

    Reply renew(const nlohmann::json &code) const
    {
        // The code is passed through as raw JSON, so tests can send any shape of value, such as "
        // ", which is refused with 422 rather than 400.
        return client.post("/auth/2fa/recovery-codes", {{"code", code}}, token);
    }

    const std::string email = "recovering@obralin.hu";
    std::string token;
};

TEST_F(RecoveryCodes, TheUserRecordCountsThoseLeftWhileTwoFactorIsOn)
{
    EXPECT_FALSE(user().contains("recovery_codes_left")) << "two-factor authentication is off";
    EXPECT_FALSE(user().contains("recovery_codes_total"));

    const TwoFactorKeys keys = switchTwoFactorOn(token);
    // Turning two-factor on yields a set of ten codes.
    EXPECT_EQ(user().at("recovery_codes_left"), 10);
    EXPECT_EQ(user().at("recovery_codes_total"), 10);

    // Using one recovery code to sign in lowers "left" from 10 to 9, while "total" stays at 10.
    expectStatus(attemptSignInWithCode(email, password, keys.recoveryCodes.front()), 200);
    EXPECT_EQ(user().at("recovery_codes_left"), 9);
    // The reply to a profile change carries the same counts as the autologin record.
    const Reply renamed = client.patch("/users/me", {{"full_name", "Teszt Elek"}}, token);
    EXPECT_EQ(renamed.json.at("recovery_codes_left"), 9) << renamed.body;
    EXPECT_EQ(renamed.json.at("recovery_codes_total"), 10);

    expectStatus(client.post("/auth/2fa/disable", {{"code", keys.recoveryCodes.back()}}, token), 200);
    EXPECT_FALSE(user().contains("recovery_codes_left"));
}

TEST_F(RecoveryCodes, ANewSetReplacesTheOldOneAtOnce)
{
    const TwoFactorKeys keys = switchTwoFactorOn(token);
    // One code is spent first, so that the renewal visibly resets "left" from 9 back to 10.
    expectStatus(attemptSignInWithCode(email, password, keys.recoveryCodes.front()), 200);

    const Reply renewed = renew(nextCode(keys.secret));
    ASSERT_EQ(renewed.status, 200) << renewed.body;
    EXPECT_EQ(renewed.header("Cache-Control"), "no-store");
    const std::vector<std::string> codes = renewed.json.at("recovery_codes");
    // The set holds ten distinct codes, and none of them repeats a code from the old set.
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 10u);
    for (const std::string &code : codes)
        EXPECT_EQ(std::ranges::count(keys.recoveryCodes, code), 0) << code;
    EXPECT_EQ(user().at("recovery_codes_left"), 10);

    // The old set stops working at once, with a 401 instead of a sign-in.
    EXPECT_EQ(attemptSignInWithCode(email, password, keys.recoveryCodes.back()).status, 401) << "the old set is gone";
    EXPECT_EQ(attemptSignInWithCode(email, password, codes.front()).status, 200);
    EXPECT_EQ(user().at("recovery_codes_left"), 9);
}

TEST_F(RecoveryCodes, ANewSetNeedsACurrentCodeOfTheAuthenticatorApp)
{
    // This is checked before two-factor is on: the reply is 400 with the Hungarian TwoFactorNotOn
    // wording.
    const Reply off = renew("123456");
    EXPECT_EQ(off.status, 400) << "two-factor authentication is off";
    EXPECT_EQ(off.json, nlohmann::json({{"detail", server::wording(Text::TwoFactorNotOn, Language::Hungarian)}}));

    const TwoFactorKeys keys = switchTwoFactorOn(token);
    const std::string refused(server::wording(Text::CodeInvalid, Language::Hungarian));
    // A refused code is named both in "detail" and under errors.code.
    const nlohmann::json refusal{{"detail", refused}, {"errors", {{"code", refused}}}};
    const Reply wrong = renew(wrongCodeFor(keys.secret));
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(wrong.json, refusal);
    const Reply recovery = renew(keys.recoveryCodes.front());
    EXPECT_EQ(recovery.status, 400) << "a recovery code renews no set";
    EXPECT_EQ(recovery.json, refusal);
    EXPECT_EQ(renew(keys.enablingCode).status, 400) << "the code that enabled it is used up";
    EXPECT_EQ(renew("  ").status, 422);
    EXPECT_EQ(client.post("/auth/2fa/recovery-codes", {{"code", nextCode(keys.secret)}}).status, 401) << "no token";

    // None of the refused attempts touched the set, so an old code still signs in.
    EXPECT_EQ(user().at("recovery_codes_left"), 10) << "nothing was renewed";
    expectStatus(attemptSignInWithCode(email, password, keys.recoveryCodes.back()), 200);
}

} // namespace
} // namespace obralin::testing
