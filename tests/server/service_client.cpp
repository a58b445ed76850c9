/*
 * Implements ServiceClient. Each request opens a new httplib client to the service's base URL and
 * sends the fixed device headers, the extra headers and an optional bearer token. The result is
 * turned into a Reply. A transport failure throws instead of returning a Reply, so a test never
 * checks a status that never arrived. The body is parsed as JSON without exceptions, and a body
 * that is not JSON leaves `json` null.
 */
#include "service_client.h"

#include <stdexcept>

namespace obralin::testing {
namespace {

constexpr std::chrono::seconds replyTimeout{60};

} // namespace

std::string Reply::header(const std::string &name) const
{
    // A missing header reads as an empty string, so a test can compare it directly without first
    // checking that it is present.
    const auto entry = headers.find(name);
    return entry == headers.end() ? std::string() : entry->second;
}

ServiceClient::ServiceClient(const LocalAccountService &service, httplib::Headers extraHeaders)
    : service_(service)
    , extraHeaders_(std::move(extraHeaders))
{
}

Reply ServiceClient::get(const std::string &path, const std::string &token) const
{
    return toReply(connect().Get(path, headersWith(token)));
}

Reply ServiceClient::post(const std::string &path, const nlohmann::json &body, const std::string &token) const
{
    return toReply(connect().Post(path, headersWith(token), body.dump(), "application/json"));
}

Reply ServiceClient::postRaw(const std::string &path, const std::string &body, const std::string &contentType) const
{
    // Only the extra headers go with this request, with no device headers and no token, so the
    // body and content type reach the service exactly as given.
    return toReply(connect().Post(path, extraHeaders_, body, contentType));
}

Reply ServiceClient::patch(const std::string &path, const nlohmann::json &body, const std::string &token) const
{
    return toReply(connect().Patch(path, headersWith(token), body.dump(), "application/json"));
}

Reply ServiceClient::remove(const std::string &path, const std::string &token) const
{
    return toReply(connect().Delete(path, headersWith(token)));
}

Reply ServiceClient::open(const std::string &link) const
{
    // It sends no token, as a browser following a mailed link has none.
    return get(pathOf(link));
}

Reply ServiceClient::submitForm(const std::string &link, const httplib::Params &fields) const
{
    // The fields are sent as a form body, with only the extra headers.
    return toReply(connect().Post(pathOf(link), extraHeaders_, fields));
}

httplib::Client ServiceClient::connect() const
{
    httplib::Client client(service_.baseUrl());
    // Replies wait for password hashing, which a loaded machine makes slow; how long they take is
    // not what these tests check, so the library's five seconds must not fail them.
    client.set_read_timeout(replyTimeout);
    client.set_write_timeout(replyTimeout);
    // An empty CA path means a plain-HTTP service, so no certificate verification is set up.
    if (!service_.caCertificatePath().empty()) {
        client.set_ca_cert_path(service_.caCertificatePath().string());
        client.enable_server_certificate_verification(true);
    }
    return client;
}

httplib::Headers ServiceClient::headersWith(const std::string &token) const
{
    httplib::Headers headers{{"X-Device-Platform", "linux"}, {"X-Device-Model", "Test bench"},
                             {"X-OS-Version", "Debian 12"},  {"X-App-Version", "1.0.0+1"},
                             {"X-Device-Id", "test-device"}};
    // Headers is a multimap, so an extra header is added next to a default of the same name rather
    // than replacing it.
    headers.insert(extraHeaders_.begin(), extraHeaders_.end());
    // An empty token sends no Authorization header, which is how tests make unauthenticated calls.
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    return headers;
}

Reply ServiceClient::toReply(const httplib::Result &result)
{
    if (!result)
        throw std::runtime_error("request failed: " + httplib::to_string(result.error()));
    // Parsing with exceptions off yields a discarded value for a body that is not JSON (an empty
    // body included), and that value is turned into null below.
    Reply reply{result->status, result->body, nlohmann::json::parse(result->body, nullptr, false), result->headers};
    if (reply.json.is_discarded())
        reply.json = nullptr;
    return reply;
}

std::string ServiceClient::pathOf(const std::string &link) const
{
    if (!link.starts_with(service_.baseUrl() + "/"))
        throw std::invalid_argument("not a link of this service: " + link);
    return link.substr(service_.baseUrl().size());
}

} // namespace obralin::testing
