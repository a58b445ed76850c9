/*
 * Turns every failure into a JSON reply. The exception handler maps known refusals to their status
 * and body in the request's language, logs any other exception and answers 500. The error handler
 * fills in only the bodies that are still empty.
 */
#include "http/error_replies.h"

#include "http/accept_language.h"
#include "http/api_error.h"
#include "http/replies.h"
#include "http/status_text.h"
#include "http/validation_error.h"

#include <iostream>

namespace obralin::server {
namespace {

void replyToException(const httplib::Request &request, httplib::Response &response, std::exception_ptr exception)
{
    try {
        // Rethrowing the captured exception lets the catch clauses pick by type. ApiError derives
        // from std::runtime_error, so its clause must stay before the std::exception one.
        std::rethrow_exception(exception);
    } catch (const ApiError &error) {
        replyJson(response, error.status(), error.body(preferredLanguage(request)));
        for (const auto &[name, value] : error.headers())
            response.set_header(name, value);
    } catch (const ValidationError &error) {
        replyJson(response, 422, {{"detail", error.issues(preferredLanguage(request))}});
    } catch (const std::exception &error) {
        std::cerr << "error in " << request.method << ' ' << request.path << ": " << error.what() << std::endl;
        replyDetail(response, 500, statusText(500));
    } catch (...) {
        // An exception not derived from std::exception has no message to log, so it only gets the
        // 500.
        replyDetail(response, 500, statusText(500));
    }
}

} // namespace

void installErrorReplies(httplib::Server &server)
{
    server.set_exception_handler(replyToException);
    // cpp-httplib calls this for every status of 400 and above, also for replies a handler has
    // already filled in: only fill the empty ones.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &response) {
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            replyDetail(response, response.status, statusText(response.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
}

} // namespace obralin::server
