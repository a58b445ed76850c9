/*
 * Builds refusals with a status, extra headers and a detail worded per language. The Text
 * constructor and aboutMember both go through the Detail constructor, so every error's what() is
 * its English wording.
 */
#include "http/api_error.h"

namespace obralin::server {

ApiError::ApiError(int status, Text detail, Headers headers)
    : ApiError(status, Detail([detail](Language language) { return std::string(wording(detail, language)); }),
               std::move(headers))
{
}

// The English wording is what a log shows.
ApiError::ApiError(int status, Detail detail, Headers headers)
    : std::runtime_error(detail(Language::English))
    , status_(status)
    , detail_(std::move(detail))
    , headers_(std::move(headers))
{
}

ApiError ApiError::aboutMember(std::string member, int status, Text detail)
{
    ApiError error(status, detail);
    error.member_ = std::move(member);
    return error;
}

nlohmann::json ApiError::body(Language language) const
{
    const std::string detail = detail_(language);
    nlohmann::json body{{"detail", detail}};
    // An empty member, as both constructors leave it, adds no "errors" object.
    if (!member_.empty())
        body["errors"] = {{member_, detail}};
    return body;
}

} // namespace obralin::server
