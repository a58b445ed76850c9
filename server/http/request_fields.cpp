/*
 * Validates a JSON request body member by member. The constructor throws at once for a body that
 * is not a JSON object. After that, each reader goes through member, which records a missing, null
 * or non-string member as an issue and returns nullptr. Readers record their own format problems
 * through reject instead of throwing, and they return an empty string for a member that failed.
 * finish then turns all recorded issues into one ValidationError. The optional readers and
 * deviceData never record issues.
 */
#include "http/request_fields.h"

#include "auth/password_policy.h"
#include "core/text.h"
#include "http/email_address.h"
#include "http/validation_error.h"

namespace obralin::server {
namespace {

constexpr std::size_t maximumNameLength = 100;

// For a body that cannot be read at all: a single issue located at ["body"], thrown straight away
// rather than collected.
ValidationError bodyRefused(Text message, std::string type)
{
    return ValidationError({{nlohmann::json::array({"body"}), message, std::move(type)}});
}

std::optional<std::string> deviceMember(const nlohmann::json &object, const char *key)
{
    const auto value = object.find(key);
    if (value == object.end() || !value->is_string())
        return std::nullopt;
    return deviceDetail(value->get_ref<const std::string &>());
}

} // namespace

RequestFields::RequestFields(std::string_view body)
    : body_(nlohmann::json::parse(body, nullptr, false))
{
    if (body_.is_discarded())
        throw bodyRefused(Text::JsonInvalid, "json_invalid");
    // Valid JSON that is not an object, such as [1,2] or "x", fails here with
    // model_attributes_type.
    if (!body_.is_object())
        throw bodyRefused(Text::NotAnObject, "model_attributes_type");
}

std::string RequestFields::text(std::string_view name)
{
    const nlohmann::json *value = member(name);
    return value == nullptr ? std::string() : value->get<std::string>();
}

std::string RequestFields::email(std::string_view name)
{
    const nlohmann::json *value = member(name);
    if (value == nullptr)
        return {};
    std::string address = toLowerAscii(trimmed(value->get_ref<const std::string &>()));
    if (!looksLikeEmailAddress(address))
        reject(name, Text::NotAnEmailAddress, "value_error");
    return address;
}

std::string RequestFields::newPassword(std::string_view name, std::initializer_list<std::string_view> personalInputs)
{
    const nlohmann::json *value = member(name);
    if (value == nullptr)
        return {};
    std::string password = value->get<std::string>();
    if (const auto refusal = refusalOf(password, personalInputs))
        reject(name, refusal->reason, refusal->reason == Text::PasswordTooShort ? "string_too_short" : "value_error",
               refusal->hint);
    return password;
}

std::string RequestFields::displayName(std::string_view name)
{
    const nlohmann::json *value = member(name);
    if (value == nullptr)
        return {};
    std::string displayName = trimmed(value->get_ref<const std::string &>());
    // The checks exclude one another, so only the first failing one is reported for a name.
    if (displayName.empty())
        reject(name, Text::NameEmpty, "string_too_short");
    else if (utf16Length(displayName) > maximumNameLength)
        reject(name, Text::NameTooLong, "string_too_long");
    else if (containsControlCharacter(displayName))
        reject(name, Text::NameHasControlCharacters, "value_error");
    return displayName;
}

std::string RequestFields::code(std::string_view name)
{
    const nlohmann::json *value = member(name);
    if (value == nullptr)
        return {};
    std::string code = trimmed(value->get_ref<const std::string &>());
    // Only a blank code is refused here; whether a code is right is decided by TwoFactorCodes.
    if (code.empty())
        reject(name, Text::CodeEmpty, "string_too_short");
    return code;
}

DeviceDescription RequestFields::deviceData(std::string_view name) const
{
    const auto device = body_.find(name);
    // A missing or non-object member gives a description with every detail empty, and it never
    // adds an issue.
    if (device == body_.end() || !device->is_object())
        return {};
    return {deviceMember(*device, "model"), deviceMember(*device, "platform"), deviceMember(*device, "os_version"),
            deviceMember(*device, "app_version"), deviceMember(*device, "device_id")};
}

std::optional<std::string> RequestFields::optionalText(std::string_view name) const
{
    const auto value = body_.find(name);
    if (value == body_.end() || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::string> RequestFields::optionalCode(std::string_view name) const
{
    // An absent or non-string member becomes an empty string and so nullopt, just as a blank one
    // does.
    std::string code = trimmed(optionalText(name).value_or(std::string()));
    if (code.empty())
        return std::nullopt;
    return code;
}

void RequestFields::finish() const
{
    if (!issues_.empty())
        throw ValidationError(issues_);
}

const nlohmann::json *RequestFields::member(std::string_view name)
{
    const auto value = body_.find(name);
    // A null member counts as missing, so {"code": null} is reported as "missing", not
    // "string_type".
    if (value == body_.end() || value->is_null()) {
        reject(name, Text::FieldRequired, "missing");
        return nullptr;
    }
    if (!value->is_string()) {
        reject(name, Text::NotAString, "string_type");
        return nullptr;
    }
    return &*value;
}

void RequestFields::reject(std::string_view name, Text message, std::string type, std::optional<Text> hint)
{
    issues_.push_back({{"body", name}, message, std::move(type), hint});
}

std::optional<std::string> deviceDetail(std::string_view text)
{
    std::string detail = trimmed(text);
    // " unknown " is refused too, since the comparison is made after trimming.
    if (detail.empty() || detail == "unknown" || containsControlCharacter(detail))
        return std::nullopt;
    return detail;
}

} // namespace obralin::server
