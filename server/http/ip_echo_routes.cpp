/*
 * Answers a caller with its peer address. The reply is plain text ending in a newline, or {"ip":
 * ...} on the json path when the query asks for format=json.
 */
#include "http/ip_echo_routes.h"

#include "core/ip_address.h"
#include "http/replies.h"

namespace obralin::server {
namespace {

void replyText(const httplib::Request &request, httplib::Response &response)
{
    response.set_content(peerAddress(request) + "\n", "text/plain; charset=utf-8");
}

} // namespace

void IpEchoRoutes::registerOn(httplib::Server &server)
{
    server.Get("/ip-echo/json", [](const httplib::Request &request, httplib::Response &response) {
        // Without format=json, even the json path answers in text.
        if (request.get_param_value("format") == "json")
            replyJson(response, 200, {{"ip", peerAddress(request)}});
        else
            replyText(request, response);
    });
    server.Get("/ip-echo/text", replyText);
}

} // namespace obralin::server
