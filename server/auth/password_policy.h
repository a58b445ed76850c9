#pragma once

#include "http/wording.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace obralin::server {

// Why a new password cannot be used.
struct PasswordRefusal
{
    Text reason; // PasswordTooShort or PasswordEasilyGuessed
    // For an easily guessed one: what the estimator found guessable in it.
    std::optional<Text> hint;
};

// Refuses a new password shorter than 8 characters, or one the zxcvbn strength estimator rates
// as easily guessed (a score below 3), with its lists of common passwords, words and names.
// `personalInputs` (the account's e-mail address and name) are what a guesser tries first: the
// estimator counts them and their words as its own. There are no composition rules.
std::optional<PasswordRefusal> refusalOf(const std::string &password,
                                         std::initializer_list<std::string_view> personalInputs);

} // namespace obralin::server
