#pragma once

#include "http/accept_language.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace obralin::server {

// Every text the service refuses a request with; wording() gives it in a language.
enum class Text {
    EmailTaken,
    ConfirmEmailFirst,
    EmailUnchanged,
    WrongCurrentPassword,
    CodeNeeded,
    CodeInvalid,
    TwoFactorAlreadyOn,
    TwoFactorSetupFirst,
    TwoFactorNotOn,
    NoSuchSession,
    NotAuthenticated,
    TokenInvalid,
    SessionSignedOut,
    TooManySignInAttempts,
    TooManyWrongPasswords,
    TooManyWrongCodes,
    TooManyResetRequests,
    TryAgainIn, // {refusal}, {wait}
    WaitSecond, // {count}, and the three below
    WaitSeconds,
    WaitMinute,
    WaitMinutes,
    JsonInvalid,
    NotAnObject,
    FieldRequired,
    NotAString,
    NotAnEmailAddress,
    PasswordTooShort,
    NameEmpty,
    NameTooLong,
    CodeEmpty,
};

std::string_view wording(Text text, Language language);
// The wording with each "{}" replaced by the next of `arguments`.
std::string wording(Text text, Language language, std::initializer_list<std::string_view> arguments);

} // namespace obralin::server
