/*
 * Exercises the account service end to end over HTTP through the ServiceTest fixture:
 * registration, confirmation, sign-in, autologin, renaming, password and address changes, password
 * reset and restart. Links come from the service's outbox through newestLink and are opened with
 * the client, so each test follows the mails a user would get.
 */
#include "crypto/base64_url.h"
#include "service_test.h"

#include <gtest/gtest.h>

#include <regex>

namespace obralin::testing {
namespace {

using MailKind = LocalAccountService::MailKind;

class AccountLifecycle : public ServiceTest {};

// Reads the claims of a token by base64url-decoding the text between its first and last dot, with
// no signature check. For "h.p.s" firstDot is 1 and rfind gives 3, so the substring starts at 2
// with length 1, giving "p". A failed decode yields a null json.
nlohmann::json tokenPayload(const std::string &token)
{
    const auto firstDot = token.find('.');
    const auto payload = server::base64UrlDecode(token.substr(firstDot + 1, token.rfind('.') - firstDot - 1));
    return payload ? nlohmann::json::parse(payload->begin(), payload->end()) : nlohmann::json();
}

TEST_F(AccountLifecycle, RegisterConfirmSignInAndAutologin)
{
    // The address is padded and mixed case and the name padded; the reply shows the address
    // trimmed and lowercased and the name trimmed.
    const Reply registered = client.post(
        "/auth/register", {{"email", " Anna@Obralin.hu "}, {"full_name", "  Kiss Anna "}, {"password", password}});
    ASSERT_EQ(registered.status, 201) << registered.body;
    EXPECT_EQ(registered.json.at("email"), "anna@obralin.hu");
    EXPECT_EQ(registered.json.at("full_name"), "Kiss Anna");

    const Reply unconfirmed = attemptSignIn("anna@obralin.hu", password);
    EXPECT_EQ(unconfirmed.status, 403);
    EXPECT_TRUE(unconfirmed.json.at("detail").is_string());

    const std::string link = newestLink("anna@obralin.hu", MailKind::ConfirmEmail);
    EXPECT_TRUE(link.starts_with(service.baseUrl() + "/auth/confirm-email?token=")) << link;
    EXPECT_EQ(client.open(link).status, 200);
    EXPECT_EQ(client.open(link).status, 400) << "a confirmation link works once";

    const Reply signedIn = attemptSignIn("anna@obralin.hu", password);
    ASSERT_EQ(signedIn.status, 200) << signedIn.body;
    EXPECT_EQ(signedIn.json.at("token_type"), "bearer");
    const std::string token = signedIn.json.at("access_token");
    // The payload carries a string subject, a string session id and an integer expiry.
    const nlohmann::json claims = tokenPayload(token);
    EXPECT_TRUE(claims.at("sub").is_string());
    EXPECT_TRUE(claims.at("sid").is_string());
    EXPECT_TRUE(claims.at("exp").is_number_integer());

    const Reply user = client.get("/auth/autologin", token);
    ASSERT_EQ(user.status, 200) << user.body;
    EXPECT_EQ(user.json.at("id"), registered.json.at("id"));
    EXPECT_EQ(user.json.at("email"), "anna@obralin.hu");
    EXPECT_EQ(user.json.at("full_name"), "Kiss Anna");
    EXPECT_TRUE(user.json.at("avatar_url").is_null());
    EXPECT_EQ(user.json.at("two_factor_enabled"), false);
    // created_at must be a UTC timestamp to the second ending in Z, with no fraction or offset.
    EXPECT_TRUE(std::regex_match(user.json.at("created_at").get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
}

TEST_F(AccountLifecycle, EachSignInAttemptOfAnUnconfirmedAccountSendsAWorkingLink)
{
    expectStatus(client.post("/auth/register", {{"email", "late@obralin.hu"}, {"full_name", "Late"}, {"password", password}}),
                 201);
    const std::string first = newestLink("late@obralin.hu", MailKind::ConfirmEmail);
    // A sign-in attempt on the unconfirmed account answers 403 and mails a fresh confirmation
    // link.
    EXPECT_EQ(attemptSignIn("late@obralin.hu", password).status, 403);
    const std::string second = newestLink("late@obralin.hu", MailKind::ConfirmEmail);

    // The two links differ, so the attempt made a new token rather than resending the first.
    ASSERT_NE(first, second);
    EXPECT_EQ(client.open(first).status, 400) << "only the newest link works";
    EXPECT_EQ(client.open(second).status, 200);
    EXPECT_EQ(attemptSignIn("late@obralin.hu", password).status, 200);
}

TEST_F(AccountLifecycle, AnAddressRegistersOnceWhateverItsCase)
{
    registerAndConfirm("twice@obralin.hu");
    // Differs from the registered address only in case, and still conflicts with 409.
    const Reply duplicate =
        client.post("/auth/register", {{"email", "TWICE@obralin.hu"}, {"full_name", "Other"}, {"password", password}});
    EXPECT_EQ(duplicate.status, 409);
    EXPECT_TRUE(duplicate.json.at("detail").is_string());
}

TEST_F(AccountLifecycle, WrongPasswordAndUnknownAddressLookAlike)
{
    registerAndConfirm("known@obralin.hu");
    const Reply wrongPassword = attemptSignIn("known@obralin.hu", "not the password");
    const Reply unknownAddress = attemptSignIn("nobody@obralin.hu", password);
    EXPECT_EQ(wrongPassword.status, 401);
    EXPECT_EQ(unknownAddress.status, 401);
    // Both failures answer 401 with the same body, so the reply does not tell an unknown address
    // from a wrong password.
    EXPECT_EQ(wrongPassword.json, unknownAddress.json);
    // The client shows its own wording for a 401 without a detail.
    EXPECT_EQ(wrongPassword.json, nlohmann::json::object());
}

TEST_F(AccountLifecycle, RenameTrimsTheNameAndRefusesABlankOne)
{
    const std::string token = createSignedInAccount("rename@obralin.hu");
    const Reply renamed = client.patch("/users/me", {{"full_name", "  Nagy Béla  "}}, token);
    ASSERT_EQ(renamed.status, 200) << renamed.body;
    EXPECT_EQ(renamed.json.at("full_name"), "Nagy Béla");
    EXPECT_EQ(client.get("/auth/autologin", token).json.at("full_name"), "Nagy Béla");

    const Reply blank = client.patch("/users/me", {{"full_name", "   "}}, token);
    EXPECT_EQ(blank.status, 422);
    // The detail follows the validation-error list shape, its first entry locating the fault at
    // body.full_name; the stored name is left as it was.
    EXPECT_EQ(blank.json.at("detail").at(0).at("loc"), nlohmann::json({"body", "full_name"}));
    EXPECT_EQ(client.get("/auth/autologin", token).json.at("full_name"), "Nagy Béla");
}

TEST_F(AccountLifecycle, ChangePasswordNeedsTheCurrentOneAndAnswers400NotA401)
{
    const std::string token = createSignedInAccount("pw@obralin.hu");
    // The failing cases come before the successful change, so the original password is still
    // current for the 422 case.
    EXPECT_EQ(client.post("/auth/change-password", {{"current_password", "wrong one"}, {"new_password", "a fresh new password"}},
                          token)
                  .status,
              400);
    EXPECT_EQ(client.post("/auth/change-password", {{"current_password", password}, {"new_password", "short"}}, token)
                  .status,
              422);
    EXPECT_EQ(client.post("/auth/change-password", {{"current_password", password}, {"new_password", "a fresh new password"}},
                          token)
                  .status,
              200);

    // Afterwards only the new password signs in, while the token that made the change keeps
    // working.
    EXPECT_EQ(attemptSignIn("pw@obralin.hu", password).status, 401);
    EXPECT_EQ(attemptSignIn("pw@obralin.hu", "a fresh new password").status, 200);
    EXPECT_EQ(client.get("/auth/autologin", token).status, 200) << "the session that changed it stays signed in";
}

TEST_F(AccountLifecycle, ChangeEmailTakesEffectWhenTheNewAddressConfirms)
{
    const std::string token = createSignedInAccount("old@obralin.hu");
    registerAndConfirm("taken@obralin.hu");

    EXPECT_EQ(client.post("/auth/change-email", {{"new_email", "new@obralin.hu"}, {"current_password", "wrong"}}, token)
                  .status,
              400);
    EXPECT_EQ(client.post("/auth/change-email", {{"new_email", "taken@obralin.hu"}, {"current_password", password}},
                          token)
                  .status,
              409);
    // A mixed-case new address is accepted with 202; autologin later shows it lowercased, and the
    // old address holds until the link is opened.
    EXPECT_EQ(client.post("/auth/change-email", {{"new_email", "New@Obralin.hu"}, {"current_password", password}}, token)
                  .status,
              202);
    EXPECT_EQ(client.get("/auth/autologin", token).json.at("email"), "old@obralin.hu") << "not before confirmation";

    // The confirmation link goes to the new address, and the page it opens names that address.
    const std::string link = newestLink("new@obralin.hu", MailKind::ConfirmEmailChange);
    const Reply confirmed = client.open(link);
    EXPECT_EQ(confirmed.status, 200);
    EXPECT_NE(confirmed.body.find("new@obralin.hu"), std::string::npos);

    EXPECT_EQ(client.get("/auth/autologin", token).json.at("email"), "new@obralin.hu");
    EXPECT_EQ(attemptSignIn("old@obralin.hu", password).status, 401);
    EXPECT_EQ(attemptSignIn("new@obralin.hu", password).status, 200);
}

TEST_F(AccountLifecycle, PasswordResetThroughTheOutbox)
{
    registerAndConfirm("forgot@obralin.hu");
    // Known and unknown addresses get the same 202 reply, and only the known one gets a reset
    // mail.
    const Reply unknown = client.post("/auth/forgot-password", {{"email", "nobody@obralin.hu"}});
    const Reply known = client.post("/auth/forgot-password", {{"email", "forgot@obralin.hu"}});
    EXPECT_EQ(unknown.status, 202);
    EXPECT_EQ(known.status, 202);
    EXPECT_EQ(unknown.json, known.json) << "the reply does not tell which addresses have accounts";
    EXPECT_FALSE(service.newestOutboxLink("nobody@obralin.hu", MailKind::ResetPassword));

    const std::string link = newestLink("forgot@obralin.hu", MailKind::ResetPassword);
    const Reply form = client.open(link);
    EXPECT_EQ(form.status, 200);
    // Opening the link gives a form that posts; submitForm then sends the new password to it.
    EXPECT_NE(form.body.find("<form method=\"post\""), std::string::npos);

    // The refused short password leaves the link usable, as the next submission succeeds; only the
    // successful one uses it up.
    EXPECT_EQ(client.submitForm(link, {{"password", "short"}}).status, 422);
    EXPECT_EQ(client.submitForm(link, {{"password", "brand new password"}}).status, 200);
    EXPECT_EQ(client.submitForm(link, {{"password", "another new password"}}).status, 400) << "the link works once";

    EXPECT_EQ(attemptSignIn("forgot@obralin.hu", password).status, 401);
    EXPECT_EQ(attemptSignIn("forgot@obralin.hu", "brand new password").status, 200);
}

TEST_F(AccountLifecycle, RestartKeepsAccountsAndSessions)
{
    const std::string token = createSignedInAccount("stays@obralin.hu");
    // The token issued before the restart still passes autologin and the password still signs in,
    // so both outlive the restart.
    service.restart();
    EXPECT_EQ(client.get("/auth/autologin", token).status, 200);
    EXPECT_EQ(attemptSignIn("stays@obralin.hu", password).status, 200);
}

} // namespace
} // namespace obralin::testing
