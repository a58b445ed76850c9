#pragma once

#include "http/accept_language.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace obralin::server {

// Every text the service words in the asker's language: its refusals, the messages about fields,
// and the notices it mails; wording() gives one in a language.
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
    PasswordEasilyGuessed,
    // What makes a password easy to guess, said after PasswordEasilyGuessed.
    HintCommonWords,
    HintPersonalWords,
    HintKeyboardRows,
    HintSequences,
    HintRepeats,
    HintDates,
    HintMoreWords,
    NameEmpty,
    NameTooLong,
    NameHasControlCharacters,
    CodeEmpty,
    // Notices mailed to an account: a subject, what happened ({} the new address for an e-mail
    // change), then details, then what to do.
    NewDeviceSubject,
    NewDeviceIntro,
    NewDeviceAdvice,
    PasswordChangedSubject,
    PasswordChangedIntro,
    PasswordChangedAdvice,
    PasswordResetSubject,
    PasswordResetIntro,
    PasswordResetAdvice,
    EmailChangeSubject,
    EmailChangeIntro,
    EmailChangeAdvice,
    NoticeTime, // {}: each detail line
    NoticeDevice,
    NoticePlatform,
    NoticeAddress,
    NoticeUnknown,
};

std::string_view wording(Text text, Language language);
// The wording with each "{}" replaced by the next of `arguments`.
std::string wording(Text text, Language language, std::initializer_list<std::string_view> arguments);
// `text`, then `hint` when there is one, as sentences one after the other.
std::string wording(Text text, std::optional<Text> hint, Language language);

} // namespace obralin::server
