/*
 * Checks that the service throttles repeated guesses at each secret it guards: after
 * attemptsPerSubject wrong tries even the right secret gets 429, with a detail and a positive
 * Retry-After. SetUp creates a signed-in account. prepareAttempt does any two-factor setup first
 * and returns a closure that sends only the guarded request, with the right or a wrong secret.
 * Further tests check that simultaneous wrong sign-ins get no more checks than the limit, and that
 * an unknown address takes comparable time to a known one.
 */
#include "service_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace obralin::testing {
namespace {

using namespace std::chrono_literals;

// The failures a subject may have before it is throttled; the tests expect exactly this many
// non-429 replies, so it has to match the service's limit.
constexpr int attemptsPerSubject = 5;

enum class Secret {
    CurrentPasswordToChangeIt,
    CurrentPasswordToChangeEmail,
    CodeToEnable,
    CodeToDisable,
    CodeToSignIn,
    CodeToRenewRecoveryCodes,
    ResetMail
};

class Guessing : public ServiceTest {
protected:
    void SetUp() override { token = createSignedInAccount(email); }

    // Prepares the account; the attempt sends the right secret or a wrong one.
    std::function<Reply(bool right)> prepareAttempt(Secret secret)
    {
        switch (secret) {
        case Secret::CurrentPasswordToChangeIt:
            return [this](bool right) {
                return client.post("/auth/change-password",
                                   {{"current_password", right ? password : "wrong one"},
                                    {"new_password", "another strong passphrase"}},
                                   token);
            };
        case Secret::CurrentPasswordToChangeEmail:
            return [this](bool right) {
                return client.post("/auth/change-email",
                                   {{"new_email", "moved@obralin.hu"}, {"current_password", right ? password : "wrong one"}},
                                   token);
            };
        case Secret::CodeToEnable:
            // The init-capture runs beginTwoFactorSetup while the attempt is being prepared, not
            // on every call of the closure.
            return [this, totpSecret = beginTwoFactorSetup()](bool right) {
                const std::string code = right ? LocalAccountService::totpCode(totpSecret) : wrongCodeFor(totpSecret);
                return client.post("/auth/2fa/enable", {{"code", code}}, token);
            };
        case Secret::CodeToDisable:
            return [this, totpSecret = switchTwoFactorOn(token).secret](bool right) {
                return client.post("/auth/2fa/disable", {{"code", codeOfAnEnabledAccount(totpSecret, right)}}, token);
            };
        case Secret::CodeToSignIn:
            return [this, totpSecret = switchTwoFactorOn(token).secret](bool right) {
                return attemptSignInWithCode(email, password, codeOfAnEnabledAccount(totpSecret, right));
            };
        case Secret::CodeToRenewRecoveryCodes:
            return [this, totpSecret = switchTwoFactorOn(token).secret](bool right) {
                return client.post("/auth/2fa/recovery-codes", {{"code", codeOfAnEnabledAccount(totpSecret, right)}},
                                   token);
            };
        case Secret::ResetMail:
            // It writes mail, so every request counts, not only failures.
            return [this](bool) { return client.post("/auth/forgot-password", {{"email", email}}); };
        }
        // Reached only for a value outside the enumeration, since every case above returns.
        throw std::logic_error("no such secret");
    }

    // The current code enabled two-factor authentication and is used up; the next one is still
    // in the window.
    static std::string codeOfAnEnabledAccount(const std::string &totpSecret, bool right)
    {
        // The code for a moment thirty seconds ahead, so it differs from the code
        // switchTwoFactorOn just used up.
        return right ? LocalAccountService::totpCode(totpSecret, std::chrono::system_clock::now() + 30s)
                     : wrongCodeFor(totpSecret);
    }

    std::string beginTwoFactorSetup()
    {
        // Setup takes a JSON null body; the secret it returns is needed to compute codes locally.
        const Reply setup = client.post("/auth/2fa/setup", nlohmann::json(nullptr), token);
        expectStatus(setup, 200);
        return setup.json.at("secret");
    }

    const std::string email = "guessed@obralin.hu";
    std::string token;
};

struct GuardedSecret {
    const char *name;
    Secret secret;
    int wrongStatus;
};

class GuessingEverySecret : public Guessing, public ::testing::WithParamInterface<GuardedSecret> {};

// After a few wrong tries even the right secret has to wait.
TEST_P(GuessingEverySecret, IsThrottledAfterAFewWrongTries)
{
    // Preparation happens here, before the counted loop, so the loop sends only the guarded
    // request.
    const auto attempt = prepareAttempt(GetParam().secret);
    for (int i = 0; i < attemptsPerSubject; ++i)
        EXPECT_EQ(attempt(false).status, GetParam().wrongStatus) << "attempt " << i + 1;

    // The right secret still gets 429, so throttling is decided before the secret is checked.
    const Reply throttled = attempt(true);
    EXPECT_EQ(throttled.status, 429) << throttled.body;
    EXPECT_TRUE(throttled.json.at("detail").is_string());
    EXPECT_GT(std::stoi(throttled.header("Retry-After")), 0);
}

INSTANTIATE_TEST_SUITE_P(, GuessingEverySecret,
                         ::testing::Values(GuardedSecret{"ChangePassword", Secret::CurrentPasswordToChangeIt, 400},
                                           GuardedSecret{"ChangeEmail", Secret::CurrentPasswordToChangeEmail, 400},
                                           GuardedSecret{"EnableTwoFactor", Secret::CodeToEnable, 400},
                                           GuardedSecret{"DisableTwoFactor", Secret::CodeToDisable, 400},
                                           GuardedSecret{"SignInCode", Secret::CodeToSignIn, 401},
                                           GuardedSecret{"RenewRecoveryCodes", Secret::CodeToRenewRecoveryCodes, 400},
                                           GuardedSecret{"ForgotPassword", Secret::ResetMail, 202}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Guessing, SimultaneousWrongPasswordsGetNoMoreThanTheLimitChecked)
{
    // Thirty sign-ins race at once; exactly attemptsPerSubject may be answered 401 and the rest
    // 429, so the counts show whether more guesses were checked than the limit allows.
    constexpr int simultaneous = 30;
    std::vector<int> statuses(simultaneous);
    std::vector<std::thread> threads;
    for (int i = 0; i < simultaneous; ++i)
        threads.emplace_back([&, i] { statuses[i] = attemptSignIn(email, "wrong password " + std::to_string(i)).status; });
    for (auto &thread : threads)
        thread.join();

    EXPECT_EQ(std::ranges::count(statuses, 401), attemptsPerSubject);
    EXPECT_EQ(std::ranges::count(statuses, 429), simultaneous - attemptsPerSubject);
    // Afterwards even the right password is refused, since the account is throttled.
    EXPECT_EQ(attemptSignIn(email, password).status, 429);
}

TEST_F(Guessing, SignInForAnUnknownAddressTakesAsLongAsForAKnownOne)
{
    const auto timed = [&](const std::string &address) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(attemptSignIn(address, "wrong password").status, 401);
        return std::chrono::steady_clock::now() - start;
    };
    std::vector<std::chrono::steady_clock::duration> known;
    std::vector<std::chrono::steady_clock::duration> unknown;
    // Four wrong tries on the known address stay under the limit of five, so every timed attempt
    // is a real 401, not a 429.
    for (int i = 0; i < attemptsPerSubject - 1; ++i) {
        known.push_back(timed(email));
        unknown.push_back(timed("nobody" + std::to_string(i) + "@obralin.hu"));
    }
    // Sorting makes the middle element the median; with four samples, index 2 is the upper of the
    // two middle ones.
    std::ranges::sort(known);
    std::ranges::sort(unknown);
    // Medians, with a wide margin: a password hash takes tens of milliseconds, skipping it well under one.
    EXPECT_GT(unknown[unknown.size() / 2], known[known.size() / 2] / 2);
}

} // namespace
} // namespace obralin::testing
