/*
 * Checks the password policy both directly, through server::refusalOf with an account's address
 * and name, and end to end through registration, password change and the reset form. A refusal
 * carries a reason and, for guessable passwords, an estimator hint; the service words both with
 * server::wording in the language the client asks for. JSON replies put that wording as the single
 * 422 issue on the password field, while the reset form answers with HTML that shows the form
 * again.
 */
#include "service_test.h"

#include "auth/password_policy.h"
#include "http/wording.h"

#include <gtest/gtest.h>

#include <optional>

namespace obralin::testing {
namespace {

using server::Language;
using server::Text;

struct PasswordCase {
    const char *name;
    std::string password;
    std::optional<Text> refusal; // nullopt: accepted
    // Expected only when refused, and even then absent for a too-short password.
    std::optional<Text> hint;
};

TEST(PasswordPolicy, RefusesShortAndEasilyGuessedPasswordsWithWhatMakesThemSo)
{
    const PasswordCase cases[] = {
        {"seven characters", "Xk9#mQ2", Text::PasswordTooShort, std::nullopt},
        {"seven letters of two bytes each", "árvíztű", Text::PasswordTooShort, std::nullopt},
        {"a common password", "password1", Text::PasswordEasilyGuessed, Text::HintCommonWords},
        {"a common password in leetspeak", "P@ssw0rd!", Text::PasswordEasilyGuessed, Text::HintCommonWords},
        {"a row of keys", "asdfghjkl;", Text::PasswordEasilyGuessed, Text::HintKeyboardRows},
        {"a sequence", "abcdefgh1234", Text::PasswordEasilyGuessed, Text::HintSequences},
        {"a repeat", "abcabcabcabc", Text::PasswordEasilyGuessed, Text::HintRepeats},
        {"a date", "1990-01-01", Text::PasswordEasilyGuessed, Text::HintDates},
        {"the account's own address", "anna.kiss@example.hu", Text::PasswordEasilyGuessed, Text::HintPersonalWords},
        {"the account's name", "kissanna", Text::PasswordEasilyGuessed, Text::HintPersonalWords},
        // The estimator reads up to a NUL: what follows cannot make a weak start strong.
        {"a common password before a NUL", std::string("password\0Xk9#mQ2$vL", 19), Text::PasswordEasilyGuessed,
         Text::HintCommonWords},
        {"two uncommon words", "correct horse", std::nullopt, std::nullopt},
        {"words and digits", "Titkos-jelszo-123", std::nullopt, std::nullopt},
        {"a Hungarian phrase", "zúzmara kocsonya felhő", std::nullopt, std::nullopt},
    };
    for (const PasswordCase &row : cases) {
        SCOPED_TRACE(row.name);
        // The second argument is the account's address and full name, which the estimator treats
        // as personal words.
        const auto refusal = server::refusalOf(row.password, {"anna.kiss@example.hu", "Kiss Anna"});
        // An ASSERT failure ends the whole test, so *row.refusal is only read once both sides
        // agree a refusal exists.
        ASSERT_EQ(refusal.has_value(), row.refusal.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->reason, *row.refusal);
            EXPECT_EQ(refusal->hint, row.hint);
        }
    }
}

TEST(PasswordPolicy, TheAccountsOwnAddressAndNameCountOnlyForThatAccount)
{
    // The same address passes for another account and is refused for its own.
    EXPECT_FALSE(server::refusalOf("anna.kiss@example.hu", {"bela@example.hu", "Szabó Béla"}));
    EXPECT_TRUE(server::refusalOf("anna.kiss@example.hu", {"anna.kiss@example.hu", "Kiss Anna"}));
    EXPECT_FALSE(server::refusalOf("szabóbéla", {"anna.kiss@example.hu", "Kiss Anna"}));
    // Words with accented letters from the name must match as well.
    EXPECT_TRUE(server::refusalOf("szabóbéla", {"bela@example.hu", "Szabó Béla"})) << "words of more than ASCII";
}

class WeakPasswords : public ServiceTest {
protected:
    // The one 422 issue about `member`, worded in English.
    static void expectRefusal(const Reply &reply, const std::string &member, Text hint)
    {
        // A failed ASSERT here returns only from this helper; the calling test goes on.
        ASSERT_EQ(reply.status, 422) << reply.body;
        const std::string expected = server::wording(Text::PasswordEasilyGuessed, hint, Language::English);
        // The whole detail array is compared, so any extra issue fails the check.
        EXPECT_EQ(reply.json.at("detail"),
                  nlohmann::json::array({{{"loc", {"body", member}}, {"msg", expected}, {"type", "value_error"}}}));
    }

    // Every request from this client asks for English, matching the wording built with
    // Language::English.
    const ServiceClient english{service, {{"Accept-Language", "en"}}};
};

TEST_F(WeakPasswords, RegistrationRefusesThemWithTheEstimatorsHint)
{
    expectRefusal(english.post("/auth/register",
                               {{"email", "weak@obralin.hu"}, {"full_name", "Teszt Elek"}, {"password", "password1"}}),
                  "password", Text::HintCommonWords);
    const nlohmann::json ownName{{"email", "kiss.anna@obralin.hu"}, {"full_name", "Kiss Anna"}, {"password", "kissanna"}};
    // The full name without its space, caught as personal words.
    expectRefusal(english.post("/auth/register", ownName), "password", Text::HintPersonalWords);
    // No confirmation mail in the outbox means the refused registration made no account.
    EXPECT_FALSE(service.newestOutboxLink("weak@obralin.hu", LocalAccountService::MailKind::ConfirmEmail))
        << "no account was made";
}

TEST_F(WeakPasswords, APasswordChangeRefusesThemAndKeepsTheOldPassword)
{
    const std::string token = createSignedInAccount("changer@obralin.hu");
    expectRefusal(english.post("/auth/change-password",
                               {{"current_password", password}, {"new_password", "asdfghjkl;"}}, token),
                  "new_password", Text::HintKeyboardRows);
    expectRefusal(english.post("/auth/change-password",
                               {{"current_password", password}, {"new_password", "changer@obralin.hu"}}, token),
                  "new_password", Text::HintPersonalWords);
    // The fixture's password still signs in, so neither refusal changed it.
    EXPECT_EQ(attemptSignIn("changer@obralin.hu", password).status, 200);
}

TEST_F(WeakPasswords, TheResetFormRefusesThemAndItsLinkStillWorks)
{
    registerAndConfirm("resetter@obralin.hu");
    expectStatus(client.post("/auth/forgot-password", {{"email", "resetter@obralin.hu"}}), 202);
    const std::string link = newestLink("resetter@obralin.hu", LocalAccountService::MailKind::ResetPassword);

    // Posts through the link from the reset mail; no signed-in token is involved.
    const Reply refused = english.submitForm(link, {{"password", "abcdefgh1234"}});
    EXPECT_EQ(refused.status, 422);
    EXPECT_NE(refused.body.find(server::wording(Text::PasswordEasilyGuessed, Text::HintSequences, Language::English)),
              std::string::npos)
        << refused.body;
    EXPECT_NE(refused.body.find("<form method=\"post\""), std::string::npos) << "the form again, to try another";

    const ServiceClient hungarianBrowser(service, {{"Accept-Language", "hu"}});
    // Seven characters: refused as too short, with no hint, worded in Hungarian.
    const Reply hungarian = hungarianBrowser.submitForm(link, {{"password", "1234567"}});
    EXPECT_EQ(hungarian.status, 422);
    EXPECT_NE(hungarian.body.find(server::wording(Text::PasswordTooShort, Language::Hungarian)), std::string::npos)
        << hungarian.body;

    // After two refusals the same link still takes a good password, so a refusal does not spend
    // the link.
    EXPECT_EQ(client.submitForm(link, {{"password", "silver kettle morning"}}).status, 200);
    EXPECT_EQ(attemptSignIn("resetter@obralin.hu", "silver kettle morning").status, 200);
}

} // namespace
} // namespace obralin::testing
