/*
 * Lists and revokes the signed-in account's sessions. Every route first resolves the caller with
 * the Authenticator and passes caller.user.id to each SessionStore call. The caller's own session
 * id marks which listed entry is current and which session revokeOthers keeps.
 */
#include "http/session_routes.h"

#include "core/timestamps.h"
#include "http/api_error.h"
#include "http/replies.h"
#include "http/route_handler.h"

namespace obralin::server {
namespace {

nlohmann::json optionalText(const std::optional<std::string> &text)
{
    // A device detail the client never gave goes out as JSON null rather than being left out, so
    // every session object has the same members.
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

nlohmann::json toJson(const SessionRecord &session, const std::string &currentSessionId)
{
    return {{"id", session.id},
            {"device", optionalText(session.device.model)},
            {"platform", optionalText(session.device.platform)},
            {"os_version", optionalText(session.device.osVersion)},
            {"app_version", optionalText(session.device.appVersion)},
            {"ip_address", session.ipAddress},
            {"created_at", toIso8601Utc(session.createdAt)},
            {"last_seen", toIso8601Utc(session.lastSeen)},
            {"current", session.id == currentSessionId}};
}

} // namespace

SessionRoutes::SessionRoutes(SessionStore &sessions, const Authenticator &authenticator, const Clock &clock)
    : sessions_(sessions)
    , authenticator_(authenticator)
    , clock_(clock)
{
}

void SessionRoutes::registerOn(httplib::Server &server)
{
    server.Get("/auth/sessions", routeHandler(*this, &SessionRoutes::list));
    server.Post("/auth/sessions/revoke-others", routeHandler(*this, &SessionRoutes::revokeOthers));
    // The expression's one group is the session id, which revoke reads as request.matches[1].
    server.Delete("/auth/sessions/([^/]+)", routeHandler(*this, &SessionRoutes::revoke));
}

void SessionRoutes::list(const httplib::Request &request, httplib::Response &response)
{
    const AuthenticatedSession caller = authenticator_.require(request);
    nlohmann::json sessions = nlohmann::json::array();
    for (const SessionRecord &session :
         sessions_.listActive(caller.user.id, std::chrono::floor<std::chrono::seconds>(clock_.now())))
        sessions.push_back(toJson(session, caller.sessionId));
    replyJson(response, 200, {{"sessions", sessions}});
}

void SessionRoutes::revoke(const httplib::Request &request, httplib::Response &response)
{
    const AuthenticatedSession caller = authenticator_.require(request);
    // Another account's session id is "not found" too: ids reveal nothing about other accounts.
    if (!sessions_.revoke(request.matches[1].str(), caller.user.id))
        throw ApiError(404, Text::NoSuchSession);
    // 204 carries no body, so no reply content is set.
    response.status = 204;
}

void SessionRoutes::revokeOthers(const httplib::Request &request, httplib::Response &response)
{
    const AuthenticatedSession caller = authenticator_.require(request);
    // The reply carries what revokeAllExcept returns under "revoked"; the caller's own session
    // stays.
    replyJson(response, 200, {{"revoked", sessions_.revokeAllExcept(caller.sessionId, caller.user.id)}});
}

} // namespace obralin::server
