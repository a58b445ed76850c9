#pragma once

#include "http/accept_language.h"
#include "http/wording.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace obralin::server {

// A refused request: answered with `status` and {"detail": <text>} in the asker's language, and
// when the refusal is about one member of the request body, {"errors": {<member>: <text>}} too.
class ApiError : public std::runtime_error
{
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    // Words the detail in a language.
    using Detail = std::function<std::string(Language)>;

    ApiError(int status, Text detail, Headers headers = {});
    ApiError(int status, Detail detail, Headers headers = {});
    static ApiError aboutMember(std::string member, int status, Text detail);

    int status() const { return status_; }
    const Headers &headers() const { return headers_; }
    nlohmann::json body(Language language) const;

private:
    int status_;
    Detail detail_;
    Headers headers_;
    std::string member_;
};

} // namespace obralin::server
