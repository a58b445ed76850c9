/*
 * Checks the headers that keep secret-bearing replies out of caches and keep the password-reset
 * page out of frames. The secrets come from a sign-in, a two-factor setup and its enabling, and
 * the page comes from the newest reset mail.
 */
#include "service_test.h"

#include <gtest/gtest.h>

#include <utility>

namespace obralin::testing {
namespace {

class SecretReplies : public ServiceTest {};

TEST_F(SecretReplies, AreNotKeptByCaches)
{
    registerAndConfirm("cached@obralin.hu");
    const Reply signedIn = attemptSignIn("cached@obralin.hu", password);
    const std::string token = signedIn.json.at("access_token");
    const Reply setup = client.post("/auth/2fa/setup", nlohmann::json(nullptr), token);
    const Reply enabled =
        client.post("/auth/2fa/enable", {{"code", LocalAccountService::totpCode(setup.json.at("secret"))}}, token);

    // Each reply runs under its own trace name, so a failure shows which secret carried a
    // cacheable header.
    for (const auto &[name, reply] : {std::pair{"token", signedIn}, {"two-factor secret", setup}, {"recovery codes", enabled}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(reply.header("Cache-Control"), "no-store");
    }
}

TEST_F(SecretReplies, ThePasswordResetPageCannotBeFramed)
{
    registerAndConfirm("framed@obralin.hu");
    expectStatus(client.post("/auth/forgot-password", {{"email", "framed@obralin.hu"}}), 202);
    // The reset link is taken from the newest ResetPassword mail for the address and opened
    // without a token.
    const Reply page = client.open(newestLink("framed@obralin.hu", LocalAccountService::MailKind::ResetPassword));
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.header("Content-Security-Policy").find("frame-ancestors 'none'"), std::string::npos);
}

} // namespace
} // namespace obralin::testing
