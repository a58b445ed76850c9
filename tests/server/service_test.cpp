/*
 * Implements the fixture's shared steps by sending requests through the client to the fixture's
 * own service, and fails a test by throwing whenever a reply's status differs from the expected
 * one. Creating an account chains three steps: registration, then opening the confirmation link
 * read from the service's outbox, then a sign-in that returns the access token. Switching
 * two-factor authentication on runs setup and then enable, with a code computed locally from the
 * secret the setup reply returns. The enable call therefore depends on setup having run first with
 * the same token.
 */
#include "service_test.h"

#include <algorithm>
#include <stdexcept>

namespace obralin::testing {

std::string ServiceTest::createSignedInAccount(const std::string &email, const std::string &accountPassword)
{
    // Confirmation runs before sign-in, and the token returned by signIn is what later calls pass
    // as the bearer.
    registerAndConfirm(email, accountPassword);
    return signIn(email, accountPassword);
}

void ServiceTest::registerAndConfirm(const std::string &email, const std::string &accountPassword)
{
    expectStatus(client.post("/auth/register",
                             {{"email", email}, {"full_name", "Teszt Elek"}, {"password", accountPassword}}),
                 201);
    // Opening the newest confirm-email link to this address finishes registration; newestLink
    // throws when the outbox holds none.
    expectStatus(client.open(newestLink(email, LocalAccountService::MailKind::ConfirmEmail)), 200);
}

std::string ServiceTest::signIn(const std::string &email, const std::string &accountPassword,
                                const nlohmann::json &deviceData, const std::string &ipAddress)
{
    const Reply reply = attemptSignIn(email, accountPassword, deviceData, ipAddress);
    expectStatus(reply, 200);
    // at() throws when the reply has no access_token field, which also fails the test.
    return reply.json.at("access_token").get<std::string>();
}

Reply ServiceTest::attemptSignIn(const std::string &email, const std::string &accountPassword,
                                 const nlohmann::json &deviceData, const std::string &ipAddress)
{
    return client.post("/auth/login", {{"email", email},
                                       {"password", accountPassword},
                                       {"device_data", deviceData},
                                       {"ip_address", ipAddress}});
}

Reply ServiceTest::attemptSignInWithCode(const std::string &email, const std::string &accountPassword,
                                         const nlohmann::json &code)
{
    return client.post("/auth/login", {{"email", email}, {"password", accountPassword}, {"otp_code", code}});
}

ServiceTest::TwoFactorKeys ServiceTest::switchTwoFactorOn(const std::string &token)
{
    // Sent with a JSON null body; only the token identifies the account.
    const Reply setup = client.post("/auth/2fa/setup", nlohmann::json(nullptr), token);
    expectStatus(setup, 200);
    const std::string secret = setup.json.at("secret");
    // The code is computed at the current time and returned as enablingCode, so a test can try
    // using it a second time.
    const std::string code = LocalAccountService::totpCode(secret);
    const Reply enabled = client.post("/auth/2fa/enable", {{"code", code}}, token);
    expectStatus(enabled, 200);
    return {secret, enabled.json.at("recovery_codes"), code};
}

std::string ServiceTest::wrongCodeFor(const std::string &secret)
{
    using namespace std::chrono_literals;
    // The service takes the codes of the steps around its own time; a step more on either side
    // covers a step that begins while the test runs.
    const auto now = std::chrono::system_clock::now();
    std::vector<std::string> taken;
    for (const auto offset : {-60s, -30s, 0s, 30s, 60s})
        taken.push_back(LocalAccountService::totpCode(secret, now + offset));
    // Only five codes are taken, so they cannot cover all six fixed candidates; one is always
    // returned and the throw below is never reached.
    for (const char *candidate : {"000000", "111111", "222222", "333333", "444444", "555555"})
        if (std::ranges::find(taken, candidate) == taken.end())
            return candidate;
    throw std::logic_error("five codes cannot take six candidates");
}

std::string ServiceTest::newestLink(const std::string &email, LocalAccountService::MailKind kind)
{
    const auto link = service.newestOutboxLink(email, kind);
    if (!link)
        throw std::runtime_error("no such message to " + email + " in the outbox");
    return *link;
}

void expectStatus(const Reply &reply, int status)
{
    if (reply.status != status)
        throw std::runtime_error("expected status " + std::to_string(status) + ", got "
                                 + std::to_string(reply.status) + ": " + reply.body);
}

} // namespace obralin::testing
