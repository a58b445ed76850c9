/*
 * Fills a cpp-httplib response in the few shapes the service sends: plain JSON, JSON that must not
 * be cached, a JSON {"detail": ...} error, and a minimal HTML page. Each function sets the status
 * and the body together, so one call makes a whole reply.
 */
#include "http/replies.h"

#include "core/text.h"

namespace obralin::server {

void replyJson(httplib::Response &response, int status, const nlohmann::json &body)
{
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void replySecretJson(httplib::Response &response, int status, const nlohmann::json &body)
{
    replyJson(response, status, body);
    response.set_header("Cache-Control", "no-store");
}

void replyDetail(httplib::Response &response, int status, std::string_view detail)
{
    replyJson(response, status, {{"detail", detail}});
}

void replyPage(httplib::Response &response, int status, std::string_view title, std::string_view bodyHtml)
{
    // The title is escaped once and used twice, in <title> and in <h1>; bodyHtml goes in exactly
    // as given.
    const std::string escapedTitle = htmlEscaped(title);
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
        + escapedTitle
        + " - Obralin</title>\n<style>body{font-family:sans-serif;max-width:28rem;margin:4rem auto;padding:0 1rem;"
          "color:#1d1b2f}h1{color:#4f5bd5}input,button{font-size:1rem;padding:.5rem;margin:.25rem 0;width:100%;"
          "box-sizing:border-box}.error{color:#c62828}</style>\n</head>\n<body>\n<h1>"
        + escapedTitle + "</h1>\n" + std::string(bodyHtml) + "\n</body>\n</html>\n";
    response.status = status;
    // This policy allows no scripts and no outside resources. It permits only the inline style
    // above and forms posting back to this origin, and it forbids framing the page.
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
    response.set_content(page, "text/html; charset=utf-8");
}

} // namespace obralin::server
