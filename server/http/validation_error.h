#pragma once

#include "http/accept_language.h"
#include "http/wording.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace obralin::server {

// A request body that does not fit: answered with 422 and the list of what is wrong in the
// shape FastAPI uses, {"detail": [{"loc": ["body", "email"], "msg": "...", "type": "..."}]},
// the messages worded in the asker's language.
class ValidationError : public std::runtime_error
{
public:
    struct Issue
    {
        nlohmann::json location;
        Text message;
        std::string type;
        // Said after the message: how to do better.
        std::optional<Text> hint = std::nullopt;
    };

    explicit ValidationError(std::vector<Issue> issues);

    // The list worded in `language`; Hungarian, as for a request that names no language we speak.
    nlohmann::json issues(Language language = Language::Hungarian) const;

private:
    std::vector<Issue> issues_;
};

} // namespace obralin::server
