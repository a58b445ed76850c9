#pragma once

#include "http/validation_error.h"
#include "storage/session_record.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace obralin::server {

// Reads the members of a JSON request body and collects every problem it finds, so one 422
// reply lists them all. Call finish() after the last read: it throws ValidationError if any failed.
class RequestFields
{
public:
    // Throws ValidationError when the body is not a JSON object.
    explicit RequestFields(std::string_view body);

    std::string text(std::string_view name);
    // Trimmed and lower-cased, and it must look like an address.
    std::string email(std::string_view name);
    // Neither too short nor easily guessed (see refusalOf), given what the account's e-mail address
    // and name are; never trimmed.
    std::string newPassword(std::string_view name, std::initializer_list<std::string_view> personalInputs);
    // Trimmed, not empty, at most 100 characters, without control characters.
    std::string displayName(std::string_view name);
    // A one-time code or a recovery code, trimmed.
    std::string code(std::string_view name);
    // The optional "device_data" object; members that are not device details are ignored.
    DeviceDescription deviceData(std::string_view name) const;
    std::optional<std::string> optionalText(std::string_view name) const;
    // An optional one-time or recovery code, trimmed: nullopt when it is absent, blank or not a text.
    std::optional<std::string> optionalCode(std::string_view name) const;

    void finish() const;

private:
    const nlohmann::json *member(std::string_view name);
    void reject(std::string_view name, Text message, std::string type, std::optional<Text> hint = std::nullopt);

    nlohmann::json body_;
    std::vector<ValidationError::Issue> issues_;
};

// A detail a client gives about its device, as it is kept: trimmed; nullopt when it is blank,
// "unknown" (what the client sends for whatever it could not find out) or holds control characters.
std::optional<std::string> deviceDetail(std::string_view text);

} // namespace obralin::server
