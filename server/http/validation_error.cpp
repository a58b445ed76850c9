/*
 * Holds the collected issues and words them only when asked, so one error can be answered in the
 * language the request names.
 */
#include "http/validation_error.h"

namespace obralin::server {

ValidationError::ValidationError(std::vector<Issue> issues)
    : std::runtime_error("invalid request body")
    , issues_(std::move(issues))
{
}

nlohmann::json ValidationError::issues(Language language) const
{
    nlohmann::json list = nlohmann::json::array();
    for (const Issue &issue : issues_)
        list.push_back(
            {{"loc", issue.location}, {"msg", wording(issue.message, issue.hint, language)}, {"type", issue.type}});
    return list;
}

} // namespace obralin::server
