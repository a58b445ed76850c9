#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace obralin::server {

// A refused request: answered with `status` and {"detail": <message>}.
class ApiError : public std::runtime_error {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    ApiError(int status, const std::string &detail, Headers headers = {})
        : std::runtime_error(detail)
        , status_(status)
        , headers_(std::move(headers))
    {
    }

    int status() const { return status_; }
    const Headers &headers() const { return headers_; }

private:
    int status_;
    Headers headers_;
};

} // namespace obralin::server
