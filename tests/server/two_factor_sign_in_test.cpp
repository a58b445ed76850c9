/*
 * Drives sign-in on a running service with two accounts: a plain one, and one with two-factor
 * switched on. Each table row names the account, the password, the kind of code and the expected
 * outcome. SetUp keeps the account's secret and recovery codes and the code for the following
 * 30-second step. attempt signs in with or without a code. A second test spends wrong codes on
 * both the disable endpoint and sign-in until the account is throttled.
 */
#include "service_test.h"

#include "http/wording.h"

#include <gtest/gtest.h>

namespace obralin::testing {
namespace {

using namespace std::chrono_literals;
using server::Language;
using server::Text;

enum class Account { WithoutTwoFactor, WithTwoFactor };
enum class Code { None, NotAText, Wrong, NextOneTime, FirstRecovery };
enum class Outcome { SignedIn, PasswordRefused, CodeNeeded, CodeRefused };

struct SignInStep {
    const char *name;
    Account account;
    bool rightPassword;
    Code code;
    Outcome outcome;
};

class TwoFactorSignIn : public ServiceTest {
protected:
    void SetUp() override
    {
        registerAndConfirm(plainEmail);
        token = createSignedInAccount(protectedEmail);
        keys = switchTwoFactorOn(token);
        // Taken once: a step that begins during the test must not turn a replay into a fresh code.
        nextCode = LocalAccountService::totpCode(keys.secret, std::chrono::system_clock::now() + 30s);
    }

    nlohmann::json codeFor(Code code) const
    {
        switch (code) {
        // Never sent: attempt signs in without a code for Code::None.
        case Code::None: return nullptr;
        // A JSON number rather than a string; the service must treat it as no code at all.
        case Code::NotAText: return 123456;
        case Code::Wrong: return wrongCodeFor(keys.secret);
        case Code::NextOneTime: return nextCode;
        case Code::FirstRecovery: return keys.recoveryCodes.front();
        }
        // Reached only by an enum value outside the listed ones.
        throw std::logic_error("no such code");
    }

    Reply attempt(const SignInStep &step)
    {
        const std::string &email = step.account == Account::WithTwoFactor ? protectedEmail : plainEmail;
        const std::string accountPassword = step.rightPassword ? password : "wrong password";
        return step.code == Code::None ? attemptSignIn(email, accountPassword)
                                       : attemptSignInWithCode(email, accountPassword, codeFor(step.code));
    }

    // The 401 of the code step: the same text as the detail and as the error about "otp_code".
    static void expectCodeRefusal(const Reply &reply, Text text)
    {
        EXPECT_EQ(reply.status, 401);
        const std::string expected(server::wording(text, Language::Hungarian));
        // The whole body must be exactly this object, with no other keys.
        EXPECT_EQ(reply.json, nlohmann::json({{"detail", expected}, {"errors", {{"otp_code", expected}}}}))
            << reply.body;
    }

    const std::string plainEmail = "plain@obralin.hu";
    const std::string protectedEmail = "guarded@obralin.hu";
    std::string token;
    TwoFactorKeys keys;
    std::string nextCode;
};

// The steps run in order on the same two accounts, so a code used in one is used up in the next.
TEST_F(TwoFactorSignIn, AnAccountWithTwoFactorNeedsOneUnusedCodePerSignIn)
{
    // The row with a wrong password and the right code comes before the successful sign-in, so
    // that success shows a refused password did not spend the code.
    const SignInStep steps[] = {
        {"without two-factor, no code", Account::WithoutTwoFactor, true, Code::None, Outcome::SignedIn},
        {"without two-factor, a code is ignored", Account::WithoutTwoFactor, true, Code::Wrong, Outcome::SignedIn},
        {"without two-factor, a wrong password", Account::WithoutTwoFactor, false, Code::Wrong, Outcome::PasswordRefused},
        {"no code", Account::WithTwoFactor, true, Code::None, Outcome::CodeNeeded},
        {"a code that is not a text is no code", Account::WithTwoFactor, true, Code::NotAText, Outcome::CodeNeeded},
        {"a wrong code", Account::WithTwoFactor, true, Code::Wrong, Outcome::CodeRefused},
        {"a wrong password with a right code", Account::WithTwoFactor, false, Code::NextOneTime,
         Outcome::PasswordRefused},
        {"the right one-time code, not spent by the wrong password", Account::WithTwoFactor, true, Code::NextOneTime,
         Outcome::SignedIn},
        {"the same code again within its step", Account::WithTwoFactor, true, Code::NextOneTime, Outcome::CodeRefused},
        {"a recovery code", Account::WithTwoFactor, true, Code::FirstRecovery, Outcome::SignedIn},
        {"the same recovery code again", Account::WithTwoFactor, true, Code::FirstRecovery, Outcome::CodeRefused},
    };
    for (const SignInStep &step : steps) {
        SCOPED_TRACE(step.name);
        const Reply reply = attempt(step);
        switch (step.outcome) {
        case Outcome::SignedIn:
            EXPECT_EQ(reply.status, 200) << reply.body;
            // A 200 alone is not enough: the reply must carry an access token.
            EXPECT_TRUE(reply.json.contains("access_token")) << reply.body;
            break;
        case Outcome::PasswordRefused:
            // Exactly as before two-factor existed: nothing tells whether a code would have been asked.
            EXPECT_EQ(reply.status, 401);
            // An empty object, the same for both accounts.
            EXPECT_EQ(reply.body, "{}");
            break;
        case Outcome::CodeNeeded:
            expectCodeRefusal(reply, Text::CodeNeeded);
            break;
        case Outcome::CodeRefused:
            expectCodeRefusal(reply, Text::CodeInvalid);
            break;
        }
    }
}

// Wrong codes count on the account's code throttle, which the two-factor endpoints share; the
// password's throttle is cleared by the right password as before.
TEST_F(TwoFactorSignIn, WrongCodesAreThrottledPerAccountWhereverTheyAreTried)
{
    const std::string wrongCode = wrongCodeFor(keys.secret);
    // Two wrong codes at disable and three at sign-in make five in all, so the throttle counts
    // both endpoints together.
    for (int i = 0; i < 2; ++i)
        expectStatus(client.post("/auth/2fa/disable", {{"code", wrongCode}}, token), 400);
    for (int i = 0; i < 3; ++i)
        expectCodeRefusal(attemptSignInWithCode(protectedEmail, password, wrongCode), Text::CodeInvalid);

    const Reply throttled = attemptSignInWithCode(protectedEmail, password, nextCode);
    // Even the right, unused code is refused while the throttle holds.
    EXPECT_EQ(throttled.status, 429) << throttled.body;
    EXPECT_TRUE(throttled.json.at("detail").get<std::string>().starts_with(
        server::wording(Text::TooManyWrongCodes, Language::Hungarian)))
        << throttled.body;
    // Retry-After must be a positive number of seconds.
    EXPECT_GT(std::stoi(throttled.header("Retry-After")), 0);

    // A wrong password still gets the plain "{}" rather than 429, so the password is checked
    // before the code throttle.
    EXPECT_EQ(attemptSignInWithCode(protectedEmail, "wrong password", nextCode).body, "{}")
        << "only a right password reaches the code step";
    // The right password without a code gets the code-needed refusal, not 429: the throttle does
    // not block the request for a code.
    expectCodeRefusal(attemptSignIn(protectedEmail, password), Text::CodeNeeded);
}

} // namespace
} // namespace obralin::testing
