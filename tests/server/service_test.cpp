#include "service_test.h"

#include <stdexcept>

namespace obralin::testing {

std::string ServiceTest::createSignedInAccount(const std::string &email, const std::string &accountPassword)
{
    registerAndConfirm(email, accountPassword);
    return signIn(email, accountPassword);
}

void ServiceTest::registerAndConfirm(const std::string &email, const std::string &accountPassword)
{
    expectStatus(client.post("/auth/register",
                             {{"email", email}, {"full_name", "Teszt Elek"}, {"password", accountPassword}}),
                 201);
    expectStatus(client.open(newestLink(email, LocalAccountService::MailKind::ConfirmEmail)), 200);
}

std::string ServiceTest::signIn(const std::string &email, const std::string &accountPassword,
                                const nlohmann::json &deviceData, const std::string &ipAddress)
{
    const Reply reply = attemptSignIn(email, accountPassword, deviceData, ipAddress);
    expectStatus(reply, 200);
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
