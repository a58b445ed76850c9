#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string_view>

namespace obralin::server {

void replyJson(httplib::Response &response, int status, const nlohmann::json &body);
// For a reply that carries a token, a two-factor secret or recovery codes: nothing on the way may keep it.
void replySecretJson(httplib::Response &response, int status, const nlohmann::json &body);
void replyDetail(httplib::Response &response, int status, std::string_view detail);
// A small self-contained HTML page; `bodyHtml` must already be escaped.
void replyPage(httplib::Response &response, int status, std::string_view title, std::string_view bodyHtml);

} // namespace obralin::server
