#pragma once

#include "local_account_service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

namespace obralin::testing {

struct Reply {
    int status = 0;
    std::string body;
    nlohmann::json json; // null when the body is not JSON
    httplib::Headers headers;

    std::string header(const std::string &name) const;
};

// Talks to a LocalAccountService over real HTTPS, trusting only the service's own CA.
class ServiceClient {
public:
    // `extraHeaders` go with every request (an Accept-Language, say).
    explicit ServiceClient(const LocalAccountService &service, httplib::Headers extraHeaders = {});

    Reply get(const std::string &path, const std::string &token = {}) const;
    Reply post(const std::string &path, const nlohmann::json &body, const std::string &token = {}) const;
    Reply postRaw(const std::string &path, const std::string &body, const std::string &contentType) const;
    Reply patch(const std::string &path, const nlohmann::json &body, const std::string &token = {}) const;
    Reply remove(const std::string &path, const std::string &token = {}) const;
    // Opens an absolute link of this service, as a browser would after a click in the mail.
    Reply open(const std::string &link) const;
    Reply submitForm(const std::string &link, const httplib::Params &fields) const;

private:
    httplib::Client connect() const;
    httplib::Headers headersWith(const std::string &token) const;
    static Reply toReply(const httplib::Result &result);
    std::string pathOf(const std::string &link) const;

    const LocalAccountService &service_;
    httplib::Headers extraHeaders_;
};

} // namespace obralin::testing
