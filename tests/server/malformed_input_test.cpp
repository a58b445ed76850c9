/*
 * Sends malformed or hostile input to the running service and checks that errors keep the FastAPI
 * shape. Bodies that fail validation get 422 with a detail array of issues, each with type, msg
 * and loc; 404 and 413 get a text detail. It also checks that names with control characters are
 * refused and surrounding white space trimmed, and that deep nesting leaves the service running.
 * Optional members of the wrong type must be ignored, and links without a valid token give 400.
 */
#include "service_test.h"

#include <gtest/gtest.h>

namespace obralin::testing {
namespace {

class MalformedInput : public ServiceTest {};

struct BadBody {
    const char *name;
    std::string body;
    std::string firstIssueType;
};

TEST_F(MalformedInput, RegistrationBodiesThatDoNotFitGive422WithTheFastApiShape)
{
    // Only the first issue is compared, so a case with several issues is judged by the one listed
    // first.
    const BadBody cases[] = {
        {"not JSON", "{\"email\": ", "json_invalid"},
        {"not an object", "[1, 2, 3]", "model_attributes_type"},
        {"missing members", "{}", "missing"},
        {"a number for the address", R"({"email": 5, "full_name": "A", "password": "correct horse"})", "string_type"},
        {"no dot in the domain", R"({"email": "a@b", "full_name": "A", "password": "correct horse"})", "value_error"},
        {"a short password", R"({"email": "a@b.hu", "full_name": "A", "password": "1234567"})", "string_too_short"},
        {"a blank name", R"({"email": "a@b.hu", "full_name": " ", "password": "correct horse"})", "string_too_short"},
    };
    for (const BadBody &bad : cases) {
        SCOPED_TRACE(bad.name);
        const Reply reply = client.postRaw("/auth/register", bad.body, "application/json");
        EXPECT_EQ(reply.status, 422);
        ASSERT_TRUE(reply.json.at("detail").is_array()) << reply.body;
        const nlohmann::json &issue = reply.json.at("detail").at(0);
        EXPECT_EQ(issue.at("type"), bad.firstIssueType);
        EXPECT_TRUE(issue.at("msg").is_string());
        EXPECT_EQ(issue.at("loc").at(0), "body");
    }
}

TEST_F(MalformedInput, EveryMissingMemberIsListed)
{
    const Reply reply = client.postRaw("/auth/register", "{}", "application/json");
    ASSERT_EQ(reply.status, 422);
    EXPECT_EQ(reply.json.at("detail").size(), 3u);
    // All three required members are reported, with full_name second.
    EXPECT_EQ(reply.json.at("detail").at(1).at("loc"), nlohmann::json({"body", "full_name"}));
}

TEST_F(MalformedInput, NamesWithControlCharactersAreRefused)
{
    const std::string token = createSignedInAccount("named@obralin.hu");
    const nlohmann::json refusal = nlohmann::json::array({{{"loc", {"body", "full_name"}},
                                                           {"msg", "A név nem tartalmazhat vezérlőkaraktereket"},
                                                           {"type", "value_error"}}});
    // A zero byte inside the name, CR LF, an escape sequence, DEL and the next-line control
    // character in UTF-8; the length 9 keeps the zero byte, which a C string would stop at.
    const std::string names[] = {std::string("Anna\0Kiss", 9), "Anna\r\nKiss", "\x1b[31mAnna", "Anna\x7f",
                                 "Anna\xC2\x85" "Kiss"};
    for (const std::string &name : names) {
        SCOPED_TRACE(nlohmann::json(name).dump());
        // Renaming and registering must give exactly the same detail.
        EXPECT_EQ(client.patch("/users/me", {{"full_name", name}}, token).json.at("detail"), refusal);
        const Reply registered = client.post(
            "/auth/register", {{"email", "other@obralin.hu"}, {"full_name", name}, {"password", password}});
        EXPECT_EQ(registered.status, 422);
        EXPECT_EQ(registered.json.at("detail"), refusal);
    }
    // Tab and CR LF at the ends are trimmed; autologin then shows the stored, trimmed name.
    EXPECT_EQ(client.patch("/users/me", {{"full_name", "\tKiss Anna\r\n"}}, token).json.at("full_name"), "Kiss Anna")
        << "white space around the name is trimmed, not refused";
    EXPECT_EQ(client.get("/auth/autologin", token).json.at("full_name"), "Kiss Anna");
}

TEST_F(MalformedInput, AnOversizedBodyIsRefusedWithADetail)
{
    const std::string huge = R"({"email": ")" + std::string(200 * 1024, 'a') + R"("})";
    const Reply reply = client.postRaw("/auth/forgot-password", huge, "application/json");
    EXPECT_EQ(reply.status, 413);
    EXPECT_TRUE(reply.json.at("detail").is_string()) << reply.body;
}

TEST_F(MalformedInput, DeeplyNestedJsonDoesNotBringTheServiceDown)
{
    // Thirty thousand nested arrays must get a 422, and the service must still answer the next
    // request.
    const std::string nested = std::string(30000, '[') + std::string(30000, ']');
    EXPECT_EQ(client.postRaw("/auth/login", nested, "application/json").status, 422);
    EXPECT_EQ(client.get("/ip-echo/text").status, 200);
}

TEST_F(MalformedInput, UnknownPathsAndMethodsGive404WithADetail)
{
    // GET on /auth/login, which the tests use with POST, and DELETE on /auth/sessions also give
    // 404.
    for (const Reply &reply : {client.get("/no/such/path"), client.get("/auth/login"),
                               client.remove("/auth/sessions")}) {
        EXPECT_EQ(reply.status, 404);
        EXPECT_TRUE(reply.json.at("detail").is_string()) << reply.body;
    }
}

TEST_F(MalformedInput, ForeignTypesInOptionalMembersAreIgnored)
{
    registerAndConfirm("lenient@obralin.hu");
    // A number for model, null for platform and an unreadable ip_address must not stop an
    // otherwise valid sign-in.
    const Reply reply = client.post("/auth/login", {{"email", "lenient@obralin.hu"},
                                                    {"password", password},
                                                    {"device_data", {{"model", 12}, {"platform", nullptr}}},
                                                    {"ip_address", "not an address"}});
    EXPECT_EQ(reply.status, 200) << reply.body;
}

TEST_F(MalformedInput, LinksWithoutAValidTokenAreRefused)
{
    // A missing, a forged and an empty token all give 400.
    for (const std::string path : {"/auth/confirm-email", "/auth/confirm-email?token=forged",
                                   "/auth/confirm-email-change?token=forged", "/auth/reset-password?token="}) {
        EXPECT_EQ(client.get(path).status, 400) << path;
    }
    EXPECT_EQ(client.postRaw("/auth/reset-password?token=forged", "password=long+enough+password",
                             "application/x-www-form-urlencoded")
                  .status,
              400);
}

} // namespace
} // namespace obralin::testing
