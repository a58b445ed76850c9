#pragma once

#include "local_account_service.h"
#include "service_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace obralin::testing {

// A fresh service per test, and the steps most tests start with.
class ServiceTest : public ::testing::Test {
protected:
    static constexpr const char *password = "correct horse";

    // Registers, confirms the address through the outbox and signs in; returns the access token.
    std::string createSignedInAccount(const std::string &email, const std::string &accountPassword = password);
    void registerAndConfirm(const std::string &email, const std::string &accountPassword = password);
    // Returns the access token; fails the test unless the sign-in succeeds.
    std::string signIn(const std::string &email, const std::string &accountPassword = password,
                       const nlohmann::json &deviceData = nullptr, const std::string &ipAddress = "0.0.0.0");
    Reply attemptSignIn(const std::string &email, const std::string &accountPassword,
                        const nlohmann::json &deviceData = nullptr, const std::string &ipAddress = "0.0.0.0");
    // A sign-in whose body carries `code` as its "otp_code".
    Reply attemptSignInWithCode(const std::string &email, const std::string &accountPassword,
                                const nlohmann::json &code);

    struct TwoFactorKeys {
        std::string secret; // base32, as an authenticator app takes it
        std::vector<std::string> recoveryCodes;
        std::string enablingCode; // used up by switching on
    };
    // Sets two-factor authentication up and on, which uses up the current one-time code.
    TwoFactorKeys switchTwoFactorOn(const std::string &token);
    // Six digits that are none of the one-time codes the service takes for `secret` now.
    static std::string wrongCodeFor(const std::string &secret);
    // The link of the newest message; fails the test when there is none.
    std::string newestLink(const std::string &email, LocalAccountService::MailKind kind);

    LocalAccountService service;
    ServiceClient client{service};
};

// Throws, failing the test, when a reply does not have the expected status.
void expectStatus(const Reply &reply, int status);

} // namespace obralin::testing
