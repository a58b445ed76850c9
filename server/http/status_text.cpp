/*
 * A fixed table of short status texts; any code not listed falls back by class.
 */
#include "http/status_text.h"

namespace obralin::server {

std::string_view statusText(int status)
{
    switch (status) {
    case 400:
        return "Bad request";
    case 404:
        return "Not Found";
    case 408:
        return "Request timeout";
    case 413:
        return "Request body too large";
    case 414:
        return "Request URI too long";
    case 416:
        return "Range not satisfiable";
    case 431:
        return "Request header fields too large";
    default:
        // For example, 405 gives "Request refused" and 503 gives "Internal server error".
        return status < 500 ? "Request refused" : "Internal server error";
    }
}

} // namespace obralin::server
