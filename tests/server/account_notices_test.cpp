/*
 * Checks the notice mails the service puts in its outbox: the alert for a sign-in from an unknown
 * device, and the notices for an address change, a password change and a password reset. Each test
 * reads the outbox by address and mail kind, compares subjects with server::wording in the
 * expected language and looks for expected lines in bodies. Requests through `english` carry an
 * English Accept-Language header, while the expectations take Hungarian wording for requests
 * through the plain client.
 */
#include "service_test.h"

#include "http/wording.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace obralin::testing {
namespace {

using MailKind = LocalAccountService::MailKind;
using server::Language;
using server::Text;

class AccountNotices : public ServiceTest {
protected:
    // All new-device alerts in the outbox for the test's address.
    std::vector<LocalAccountService::OutboxMessage> alerts() const
    {
        return service.outboxMessages(email, MailKind::NewDeviceAlert);
    }

    // On failure, prints the missing part and the whole text it was sought in.
    static void expectContains(const std::string &text, const std::string &part)
    {
        EXPECT_NE(text.find(part), std::string::npos) << "no \"" << part << "\" in:\n" << text;
    }

    const std::string email = "noticed@obralin.hu";
    const ServiceClient english{service, {{"Accept-Language", "en"}}};
    // The device record for the English sign-in; its device_id is what later sign-ins match on.
    const nlohmann::json laptop{{"platform", "windows"}, {"model", "ThinkPad X1"}, {"os_version", "Windows 11"},
                                {"app_version", "1.0.0+1"}, {"device_id", "laptop-1"}};
};

TEST_F(AccountNotices, ASignInFromADeviceTheAccountHasNotUsedIsAlerted)
{
    registerAndConfirm(email);
    // Neither plain sign-in carries device data, and the expectation says neither counts as a new
    // device.
    signIn(email);
    signIn(email);
    EXPECT_TRUE(alerts().empty()) << "neither the first sign-in of a new account nor a known device";

    expectStatus(english.post("/auth/login", {{"email", email},
                                              {"password", password},
                                              {"device_data", laptop},
                                              {"ip_address", "203.0.113.7"}}),
                 200);
    ASSERT_EQ(alerts().size(), 1u);
    const LocalAccountService::OutboxMessage alert = alerts().front();
    EXPECT_EQ(alert.subject, server::wording(Text::NewDeviceSubject, Language::English));
    expectContains(alert.body, std::string(server::wording(Text::NewDeviceIntro, Language::English)));
    expectContains(alert.body, "Device: ThinkPad X1\n");
    expectContains(alert.body, "Platform: windows (Windows 11)\n");
    expectContains(alert.body, "IP address: 203.0.113.7\n");
    expectContains(alert.body, "Time: ");
    expectContains(alert.body, std::string(server::wording(Text::NewDeviceAdvice, Language::English)));
    EXPECT_TRUE(alert.link.empty());

    // The device stays known after its sessions are gone.
    const std::string other = signIn(email);
    // Revoking every other session also ends the laptop's, yet signing in from it again raises no
    // second alert.
    expectStatus(client.post("/auth/sessions/revoke-others", nlohmann::json(nullptr), other), 200);
    signIn(email, password, laptop);
    EXPECT_EQ(alerts().size(), 1u);

    signIn(email, password, {{"device_id", "tablet-2"}, {"model", "Galaxy Tab"}});
    ASSERT_EQ(alerts().size(), 2u);
    // The first alert was in English and this subject is Hungarian, so front() holds the newest
    // message.
    EXPECT_EQ(alerts().front().subject, server::wording(Text::NewDeviceSubject, Language::Hungarian))
        << "in the language of the request";
    expectContains(alerts().front().body, "Eszköz: Galaxy Tab\n");
}

// A change and the notice the account's address gets about it.
struct Change {
    const char *name;
    MailKind notice;
    Language language;
    Text subject;
    // Performs the change through the service, checking its status.
    std::function<void()> make;
    // What the notice says, about the device and address the change came from and more.
    std::vector<std::string> parts;
};

TEST_F(AccountNotices, ChangesToTheAccountAreToldToItsAddress)
{
    const std::string token = createSignedInAccount(email);
    const ServiceClient browser(service, {{"Accept-Language", "en"}, {"User-Agent", "Firefox/128.0"}});
    // The three changes run in this order on one account. The address change is never confirmed,
    // so the account keeps `email` for the reset and the outbox lookups, and the password change
    // still finds the original current password.
    const Change changes[] = {
        // A long subject in Hungarian is folded into several encoded words.
        {"e-mail change", MailKind::EmailChangeNotice, Language::Hungarian, Text::EmailChangeSubject,
         [&] {
             expectStatus(client.post("/auth/change-email",
                                      {{"new_email", "elsewhere@obralin.hu"}, {"current_password", password}}, token),
                          202);
         },
         {"elsewhere@obralin.hu", "Eszköz: Test bench\n", "Platform: linux (Debian 12)\n", "IP-cím: 127.0.0.1\n",
          "Időpont: "}},
        {"password change", MailKind::PasswordChangeNotice, Language::English, Text::PasswordChangedSubject,
         [&] {
             const nlohmann::json change{{"current_password", password}, {"new_password", "silver kettle morning"}};
             expectStatus(english.post("/auth/change-password", change, token), 200);
         },
         {"Device: Test bench\n", "Platform: linux (Debian 12)\n", "IP address: 127.0.0.1\n", "Time: "}},
        {"password reset", MailKind::PasswordResetNotice, Language::English, Text::PasswordResetSubject,
         [&] {
             expectStatus(client.post("/auth/forgot-password", {{"email", email}}), 202);
             // The reset form goes in through a client that adds a user agent but no device data;
             // the expected notice names that agent as the device and the platform as unknown.
             expectStatus(browser.submitForm(newestLink(email, MailKind::ResetPassword),
                                             {{"password", "a fresh new password"}}),
                          200);
         },
         {"Device: Firefox/128.0\n", "Platform: unknown\n", "IP address: 127.0.0.1\n", "Time: "}},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        // Starting from no notice of this kind makes the count after the change that change's own.
        EXPECT_TRUE(service.outboxMessages(email, change.notice).empty());
        change.make();
        const auto notices = service.outboxMessages(email, change.notice);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices.front().subject, server::wording(change.subject, change.language));
        for (const std::string &part : change.parts)
            expectContains(notices.front().body, part);
    }
    EXPECT_TRUE(service.outboxMessages("elsewhere@obralin.hu", MailKind::EmailChangeNotice).empty())
        << "the new address gets its confirmation link only";
}

} // namespace
} // namespace obralin::testing
