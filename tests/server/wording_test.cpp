/*
 * Tests how refusals are worded by language: preferredLanguage picks Hungarian or English from
 * Accept-Language, and the service's error details follow that choice. The table test pins the
 * header parsing rules; the Wording fixture pairs each refused request with its expected Hungarian
 * and English detail. expectWorded replays each request four times with different headers, so
 * every request must give the same status and detail each time it is sent, which the throttling
 * test relies on when it asks within its first minute.
 */
#include "service_test.h"

#include "http/accept_language.h"

#include <gtest/gtest.h>

#include <functional>

namespace obralin::testing {
namespace {

using server::Language;

struct LanguageCase {
    const char *acceptLanguage;
    Language expected;
};

TEST(AcceptLanguage, PicksTheHigherWeightedOfHungarianAndEnglishElseHungarian)
{
    // Tags match case-insensitively on the primary subtag, weights from 0 to 1 with at most three
    // decimals decide, a weight of 0 rules a language out, and a tie or no usable entry falls back
    // to Hungarian. A wildcard weighs whichever of the two is not named: in "*;q=0.5, hu;q=0"
    // English gets 0.5 against 0. Malformed tags such as "e n", "en_GB" or an over-long subtag
    // never count as English.
    const LanguageCase cases[] = {
        {"", Language::Hungarian},
        {"hu", Language::Hungarian},
        {"en", Language::English},
        {"EN-us", Language::English},
        {"en-GB,en;q=0.9,hu;q=0.8", Language::English},
        {"hu-HU,hu;q=0.9,en-US;q=0.8,en;q=0.7", Language::Hungarian},
        {"hu;q=0.5, en;q=0.6", Language::English},
        {"en;q=0.5 , hu;Q=0.6", Language::Hungarian},
        {"en;q=0.5,hu;q=0.5", Language::Hungarian},
        {"de-DE,fr;q=0.9", Language::Hungarian},
        {"de, en;q=0.001", Language::English},
        {"en;q=0", Language::Hungarian},
        {"*", Language::Hungarian},
        {"*;q=0.5, hu;q=0", Language::English},
        {"de, *;q=0.1, en;q=0.2", Language::English},
        {"en;level=1;q=0.8, hu;q=0.7", Language::English},
        {",, en ,", Language::English},
        {"en;q=1.5", Language::Hungarian},
        {"en;q=0.1234", Language::Hungarian},
        {"en;q=", Language::Hungarian},
        {"en;q=abc, hu;q=0.1", Language::Hungarian},
        {"e n", Language::Hungarian},
        {"english", Language::Hungarian},
        {"en_GB", Language::Hungarian},
        {"en-toolongsubtag", Language::Hungarian},
    };
    // The header is quoted in the failure message, so an empty or space-padded one stays visible.
    for (const LanguageCase &row : cases)
        EXPECT_EQ(server::preferredLanguage(row.acceptLanguage), row.expected) << '"' << row.acceptLanguage << '"';
}

TEST(AcceptLanguage, SeveralHeaderLinesFormOneList)
{
    // httplib::Headers keeps both lines; read as one list they give de 0.9, en 0.5 and hu 0.4, so
    // English outweighs Hungarian.
    httplib::Request request;
    request.headers.emplace("Accept-Language", "de;q=0.9");
    request.headers.emplace("Accept-Language", "en;q=0.5, hu;q=0.4");
    EXPECT_EQ(server::preferredLanguage(request), Language::English);
    // A request with no header at all falls back to Hungarian.
    EXPECT_EQ(server::preferredLanguage(httplib::Request()), Language::Hungarian);
}

// A refused request and the detail it must get in Hungarian and in English.
struct Refusal {
    const char *name;
    // Sends the request through the client it is given, so the same call can be repeated with
    // different headers.
    std::function<Reply(const ServiceClient &)> send;
    int status;
    nlohmann::json hungarian;
    nlohmann::json english;
};

class Wording : public ServiceTest {
protected:
    // The detail for a client that asks for `acceptLanguage` (none when empty).
    nlohmann::json detailFor(const Refusal &refusal, const std::string &acceptLanguage) const
    {
        // An empty string means a client that sends no Accept-Language header, not an empty one.
        const ServiceClient asking(service, acceptLanguage.empty() ? httplib::Headers()
                                                                   : httplib::Headers{{"Accept-Language", acceptLanguage}});
        const Reply reply = refusal.send(asking);
        EXPECT_EQ(reply.status, refusal.status) << reply.body;
        // A body that is not a JSON object yields null, so the comparison fails instead of value()
        // throwing.
        return reply.json.is_object() ? reply.json.value("detail", nlohmann::json()) : nlohmann::json();
    }

    void expectWorded(const Refusal &refusal) const
    {
        SCOPED_TRACE(refusal.name);
        EXPECT_EQ(detailFor(refusal, "hu-HU,hu;q=0.9,en;q=0.8"), refusal.hungarian);
        EXPECT_EQ(detailFor(refusal, "en-GB,en;q=0.9,hu;q=0.8"), refusal.english);
        // Hungarian is also the answer with no header and with neither language offered.
        EXPECT_EQ(detailFor(refusal, ""), refusal.hungarian) << "no header";
        EXPECT_EQ(detailFor(refusal, "de-DE,fr;q=0.9"), refusal.hungarian) << "neither language";
    }
};

TEST_F(Wording, RefusalsFollowAcceptLanguage)
{
    const std::string token = createSignedInAccount("worded@obralin.hu");
    // Setup without enabling leaves a pending secret, so an enable request with a wrong code is
    // refused with 400.
    const std::string secret = client.post("/auth/2fa/setup", nlohmann::json(nullptr), token).json.at("secret");
    const std::string wrongCode = wrongCodeFor(secret);
    // An account left unconfirmed, for the sign-in row that expects 403.
    expectStatus(client.post("/auth/register",
                             {{"email", "unconfirmed@obralin.hu"}, {"full_name", "Teszt Elek"}, {"password", password}}),
                 201);

    const Refusal refusals[] = {
        {"address taken",
         [](const ServiceClient &asking) {
             // Reuses the address of the account signed up above, so registration conflicts with
             // 409.
             return asking.post("/auth/register",
                                {{"email", "worded@obralin.hu"}, {"full_name", "Teszt Elek"}, {"password", password}});
         },
         409, "Ezzel az e-mail-címmel már van fiók.", "An account with this e-mail address already exists."},
        {"address unconfirmed",
         [](const ServiceClient &asking) {
             return asking.post("/auth/login", {{"email", "unconfirmed@obralin.hu"}, {"password", password}});
         },
         403, "Előbb erősítsd meg az e-mail-címedet. Küldtünk egy új megerősítő linket.",
         "Confirm your e-mail address first. We have sent you a new confirmation link."},
        {"wrong current password",
         [&](const ServiceClient &asking) {
             // The current password is wrong, so the request is refused before the new password
             // matters.
             return asking.post("/auth/change-password",
                                {{"current_password", "not the password"}, {"new_password", "another strong passphrase"}}, token);
         },
         400, "A jelenlegi jelszó nem helyes.", "The current password is incorrect."},
        {"wrong code",
         [&](const ServiceClient &asking) { return asking.post("/auth/2fa/enable", {{"code", wrongCode}}, token); },
         400, "A kód nem érvényes.", "The code is not valid."},
        {"field messages keep their shape",
         [](const ServiceClient &asking) {
             // Three faults at once: only msg is translated, while loc, type and the order of the
             // issues stay the same in both languages.
             return asking.post("/auth/register", {{"email", "a@b"}, {"full_name", " "}, {"password", "short"}});
         },
         422,
         {{{"loc", {"body", "email"}}, {"msg", "Nem érvényes e-mail-cím"}, {"type", "value_error"}},
          {{"loc", {"body", "full_name"}}, {"msg", "A név nem lehet üres"}, {"type", "string_too_short"}},
          {{"loc", {"body", "password"}}, {"msg", "Legalább 8 karakterből kell állnia"}, {"type", "string_too_short"}}},
         {{{"loc", {"body", "email"}}, {"msg", "value is not a valid email address"}, {"type", "value_error"}},
          {{"loc", {"body", "full_name"}}, {"msg", "The name must not be empty"}, {"type", "string_too_short"}},
          {{"loc", {"body", "password"}}, {"msg", "String should have at least 8 characters"}, {"type", "string_too_short"}}}},
        {"an easily guessed password, with the estimator's hint",
         [](const ServiceClient &asking) {
             return asking.post("/auth/register",
                                {{"email", "guessable@obralin.hu"}, {"full_name", "Teszt Elek"}, {"password", "password1"}});
         },
         422,
         {{{"loc", {"body", "password"}},
           {"msg", "Ezt a jelszót könnyű kitalálni. A gyakori szavakat, neveket és jelszavakat könnyű kitalálni, akkor "
                   "is, ha betűk helyett számok vagy jelek állnak bennük."},
           {"type", "value_error"}}},
         {{{"loc", {"body", "password"}},
           {"msg", "This password is easy to guess. Common words, names and passwords are easy to guess, also with "
                   "digits or symbols in place of letters."},
           {"type", "value_error"}}}},
        {"control characters in a name",
         [&](const ServiceClient &asking) { return asking.patch("/users/me", {{"full_name", "Anna\u001b"}}, token); },
         422,
         {{{"loc", {"body", "full_name"}}, {"msg", "A név nem tartalmazhat vezérlőkaraktereket"}, {"type", "value_error"}}},
         {{{"loc", {"body", "full_name"}}, {"msg", "The name must not contain control characters"}, {"type", "value_error"}}}},
    };
    for (const Refusal &refusal : refusals)
        expectWorded(refusal);
}

TEST_F(Wording, TheCodeStepOfSignInFollowsAcceptLanguage)
{
    // Two-factor is on, so a correct password alone still stops at the code step with 401.
    const TwoFactorKeys keys = switchTwoFactorOn(createSignedInAccount("coded@obralin.hu"));
    const std::string wrongCode = wrongCodeFor(keys.secret);
    const char *const needed[] = {
        "Ez a fiók kétlépcsős azonosítást használ: add meg a hitelesítő alkalmazás kódját vagy egy helyreállító kódot.",
        "This account uses two-factor authentication: enter the code from your authenticator app or a recovery code."};
    const char *const refused[] = {"A kód nem érvényes.", "The code is not valid."};

    const Refusal refusals[] = {
        {"no code",
         [](const ServiceClient &asking) {
             return asking.post("/auth/login", {{"email", "coded@obralin.hu"}, {"password", password}});
         },
         401, needed[0], needed[1]},
        {"a wrong code",
         [&](const ServiceClient &asking) {
             return asking.post("/auth/login",
                                {{"email", "coded@obralin.hu"}, {"password", password}, {"otp_code", wrongCode}});
         },
         401, refused[0], refused[1]},
    };
    for (const Refusal &refusal : refusals)
        expectWorded(refusal);

    const ServiceClient english(service, {{"Accept-Language", "en"}});
    // The full English reply also repeats the message under errors for the otp_code field.
    EXPECT_EQ(english.post("/auth/login", {{"email", "coded@obralin.hu"}, {"password", password}}).json,
              nlohmann::json({{"detail", needed[1]}, {"errors", {{"otp_code", needed[1]}}}}));
}

TEST_F(Wording, TheWaitAfterTooManyAttemptsFollowsAcceptLanguage)
{
    registerAndConfirm("throttled@obralin.hu");
    // After five wrong passwords the next attempt, even with the right password, gets 429.
    for (int i = 0; i < 5; ++i)
        expectStatus(attemptSignIn("throttled@obralin.hu", "wrong password"), 401);
    // The wait runs from the first wrong password, and a refused attempt does not count: 15 minutes,
    // rounded up, for every language asked within the first minute.
    expectWorded({"sign-in throttled",
                  [](const ServiceClient &asking) {
                      return asking.post("/auth/login", {{"email", "throttled@obralin.hu"}, {"password", password}});
                  },
                  429, "Túl sok sikertelen bejelentkezési kísérlet. Próbáld újra 15 perc múlva.",
                  "Too many failed sign-in attempts. Try again in 15 minutes."});
}

} // namespace
} // namespace obralin::testing
