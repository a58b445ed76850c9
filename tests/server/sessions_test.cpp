/*
 * Tests the account service's session endpoints end to end against a real service started for each
 * test. They cover listing sessions with their device details, revoking one session, revoking all
 * others, ending sessions through a password change or reset, and refusing unusable tokens with
 * 401. Each test signs one account in several times to get distinct tokens and reads session ids
 * back through the list call. It then checks each token with /auth/autologin, where 200 means the
 * session still holds and 401 that it ended. Two tests go below the client, using a raw TLS
 * connection or hand-made tokens signed with the service's own key.
 */
#include "crypto/jwt_codec.h"
#include "raw_connection.h"
#include "service_test.h"

#include "core/private_files.h"
#include "core/text.h"

#include <gtest/gtest.h>

namespace obralin::testing {
namespace {

using namespace std::chrono_literals;

class Sessions : public ServiceTest {
protected:
    // Lists the sessions of the token's account; a failed status check throws, so a test using it
    // stops there.
    nlohmann::json list(const std::string &token)
    {
        const Reply reply = client.get("/auth/sessions", token);
        expectStatus(reply, 200);
        return reply.json.at("sessions");
    }

    // Device details in the shape sign-in takes as device_data; the test expects the model to come
    // back as the session's device.
    const nlohmann::json laptop{{"platform", "windows"}, {"model", "ThinkPad X1"}, {"os_version", "Windows 11"},
                                {"app_version", "1.0.0+1"}, {"device_id", "laptop-1"}};
};

// Returns the session flagged current for the token used, or a JSON null when there is none;
// calling at() on that null throws, so a missing current session fails the test.
nlohmann::json findCurrent(const nlohmann::json &sessions)
{
    for (const auto &session : sessions)
        if (session.at("current") == true)
            return session;
    return nullptr;
}

TEST_F(Sessions, ListShowsEachSignInWithItsDeviceAndMarksTheCaller)
{
    registerAndConfirm("devices@obralin.hu");
    const std::string laptopToken = signIn("devices@obralin.hu", password, laptop, "203.0.113.7");
    const std::string benchToken = signIn("devices@obralin.hu", password, nullptr, "0.0.0.0");

    const nlohmann::json seenByLaptop = list(laptopToken);
    ASSERT_EQ(seenByLaptop.size(), 2u);
    const nlohmann::json current = findCurrent(seenByLaptop);
    EXPECT_EQ(current.at("device"), "ThinkPad X1");
    EXPECT_EQ(current.at("platform"), "windows");
    EXPECT_EQ(current.at("ip_address"), "203.0.113.7");
    EXPECT_TRUE(current.at("last_seen").is_string());

    const nlohmann::json benchSession = findCurrent(list(benchToken));
    EXPECT_NE(benchSession.at("id"), current.at("id"));
    EXPECT_EQ(benchSession.at("device"), "Test bench") << "taken from the device headers";
    EXPECT_EQ(benchSession.at("ip_address"), "127.0.0.1") << "0.0.0.0 means the client does not know";
}

TEST_F(Sessions, RevokedSessionTokenGets401AtOnce)
{
    registerAndConfirm("revoke@obralin.hu");
    const std::string kept = signIn("revoke@obralin.hu");
    const std::string revoked = signIn("revoke@obralin.hu");
    // The id is read through the session's own token, whose current entry is the session to
    // revoke.
    const std::string revokedId = findCurrent(list(revoked)).at("id");

    EXPECT_EQ(client.remove("/auth/sessions/" + revokedId, kept).status, 204);
    EXPECT_EQ(client.get("/auth/autologin", revoked).status, 401);
    EXPECT_EQ(client.get("/auth/autologin", kept).status, 200);
    EXPECT_EQ(list(kept).size(), 1u);
    // The id is gone after the first removal, so removing it again gives 404 and not 204.
    EXPECT_EQ(client.remove("/auth/sessions/" + revokedId, kept).status, 404);
}

TEST_F(Sessions, ASessionSignsItselfOut)
{
    registerAndConfirm("leaving@obralin.hu");
    const std::string staying = signIn("leaving@obralin.hu");
    const std::string leaving = signIn("leaving@obralin.hu");
    const std::string ownId = findCurrent(list(leaving)).at("id");

    EXPECT_EQ(client.remove("/auth/sessions/" + ownId, leaving).status, 204);
    EXPECT_EQ(client.get("/auth/autologin", leaving).status, 401);
    // Here the second removal gets 401, not 404: the caller's own token ended with its session, so
    // the request is refused before the id is looked up.
    EXPECT_EQ(client.remove("/auth/sessions/" + ownId, leaving).status, 401);
    EXPECT_EQ(client.get("/auth/autologin", staying).status, 200);
    EXPECT_EQ(list(staying).size(), 1u);
}

TEST_F(Sessions, NobodyRevokesAnotherAccountsSession)
{
    const std::string mine = createSignedInAccount("mine@obralin.hu");
    const std::string theirs = createSignedInAccount("theirs@obralin.hu");
    const std::string theirId = findCurrent(list(theirs)).at("id");

    // The test expects 404 here, the same answer as for an id that does not exist, and the other
    // account's session stays usable.
    EXPECT_EQ(client.remove("/auth/sessions/" + theirId, mine).status, 404);
    EXPECT_EQ(client.get("/auth/autologin", theirs).status, 200);
}

TEST_F(Sessions, RevokeOthersKeepsOnlyTheCaller)
{
    registerAndConfirm("others@obralin.hu");
    const std::string first = signIn("others@obralin.hu");
    const std::string second = signIn("others@obralin.hu");
    const std::string current = signIn("others@obralin.hu");

    const Reply reply = client.post("/auth/sessions/revoke-others", nlohmann::json(nullptr), current);
    ASSERT_EQ(reply.status, 200) << reply.body;
    // Three sessions minus the caller's leaves 2 revoked.
    EXPECT_EQ(reply.json.at("revoked"), 2);
    EXPECT_EQ(client.get("/auth/autologin", first).status, 401);
    EXPECT_EQ(client.get("/auth/autologin", second).status, 401);
    EXPECT_EQ(client.get("/auth/autologin", current).status, 200);
    EXPECT_EQ(list(current).size(), 1u);
}

TEST_F(Sessions, PasswordChangeEndsEveryOtherSession)
{
    registerAndConfirm("changer@obralin.hu");
    const std::string other = signIn("changer@obralin.hu");
    const std::string caller = signIn("changer@obralin.hu");

    // The change is made with the caller's token, which the test then expects to keep working.
    expectStatus(client.post("/auth/change-password",
                             {{"current_password", password}, {"new_password", "a brand new password"}}, caller),
                 200);
    EXPECT_EQ(client.get("/auth/autologin", other).status, 401);
    EXPECT_EQ(client.get("/auth/autologin", caller).status, 200);
}

TEST_F(Sessions, PasswordResetEndsEverySession)
{
    registerAndConfirm("resetter@obralin.hu");
    const std::string first = signIn("resetter@obralin.hu");
    const std::string second = signIn("resetter@obralin.hu");

    expectStatus(client.post("/auth/forgot-password", {{"email", "resetter@obralin.hu"}}), 202);
    // The reset form is reached through the link that the forgot-password request put in the
    // outbox; no token is sent.
    expectStatus(client.submitForm(newestLink("resetter@obralin.hu", LocalAccountService::MailKind::ResetPassword),
                                   {{"password", "a brand new password"}}),
                 200);
    EXPECT_EQ(client.get("/auth/autologin", first).status, 401);
    EXPECT_EQ(client.get("/auth/autologin", second).status, 401);
}

TEST_F(Sessions, ADeviceNameInLatin1IsStoredAsUtf8)
{
    registerAndConfirm("latin@obralin.hu");
    // The body holds no device data, so the device model can come only from the header below.
    const std::string body = nlohmann::json{{"email", "latin@obralin.hu"}, {"password", password}}.dump();
    RawConnection connection(service.port());
    ASSERT_TRUE(connection.startTls(service.caCertificatePath()));
    // Written by hand so that X-Device-Model carries single Latin-1 bytes (0xE9) rather than
    // UTF-8. Connection: close makes the server end its reply by closing, which receiveUntilClosed
    // waits for. Content-Length must match the body's byte count.
    connection.send("POST /auth/login HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n"
                    "Content-Type: application/json\r\nX-Device-Model: Caf\xE9 G\xE9p\r\nContent-Length: "
                    + std::to_string(body.size()) + "\r\n\r\n" + body);
    const std::string reply = connection.receiveUntilClosed(std::chrono::seconds(30));
    // The JSON body starts after the blank line that ends the headers, four bytes past where the
    // CR LF CR LF is found.
    const nlohmann::json signedIn = nlohmann::json::parse(reply.substr(reply.find("\r\n\r\n") + 4));

    const nlohmann::json sessions = list(signedIn.at("access_token"));
    EXPECT_EQ(findCurrent(sessions).at("device"), "Caf\u00e9 G\u00e9p");
}

TEST_F(Sessions, WhatIsStoredOfTheDeviceIsCleanText)
{
    registerAndConfirm("clean@obralin.hu");
    // Each detail carries a control character: an escape in the model, a CR LF in the platform,
    // and a NUL in the address.
    const std::string token = signIn("clean@obralin.hu", password,
                                     {{"model", "Evil\u001b[31m Laptop"}, {"platform", "linux\r\nX-Injected: 1"}},
                                     std::string("203.0.113.7\0<script>", 20));
    const nlohmann::json session = findCurrent(list(token));
    EXPECT_EQ(session.at("ip_address"), "127.0.0.1") << "the address is checked on its whole length";
    EXPECT_EQ(session.at("device"), "Test bench") << "a detail with control characters is no detail";
    // The test expects only the part of the platform before the line break to survive.
    EXPECT_EQ(session.at("platform"), "linux");
}

TEST_F(Sessions, UnusableTokensGet401)
{
    const std::string token = createSignedInAccount("tokens@obralin.hu");
    const std::string sessionId = findCurrent(list(token)).at("id");
    // Signed with the service's own key, but already expired.
    const server::JwtCodec codec(server::trimmed(server::readFile(service.dataDir() / "jwt_secret")));
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Issued two hours ago and expired one hour ago.
    const std::string expired = codec.issue({1, sessionId, now - 2h, now - 1h});
    // Changes the last two characters of the signature; choosing BB when the token already ends in
    // AA makes sure the result differs from the original.
    const std::string tampered = token.substr(0, token.size() - 2) + (token.ends_with("AA") ? "BB" : "AA");

    // Empty, malformed, expired and wrongly signed tokens must all get 401 with a string detail.
    for (const std::string &bad : {std::string(), std::string("garbage"), expired, tampered}) {
        const Reply reply = client.get("/auth/autologin", bad);
        EXPECT_EQ(reply.status, 401) << bad;
        EXPECT_TRUE(reply.json.at("detail").is_string());
    }
    EXPECT_EQ(client.get("/auth/autologin", codec.issue({1, sessionId, now, now + 1h})).status, 200)
        << "the same token with a future expiry works: expiry alone refused the other";
}

} // namespace
} // namespace obralin::testing
