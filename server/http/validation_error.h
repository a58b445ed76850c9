#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace obralin::server {

// A request body that does not fit: answered with 422 and the list of what is wrong in the
// shape FastAPI uses, {"detail": [{"loc": ["body", "email"], "msg": "...", "type": "..."}]}.
class ValidationError : public std::runtime_error {
public:
    explicit ValidationError(nlohmann::json issues)
        : std::runtime_error("invalid request body")
        , issues_(std::move(issues))
    {
    }

    const nlohmann::json &issues() const { return issues_; }

private:
    nlohmann::json issues_;
};

} // namespace obralin::server
