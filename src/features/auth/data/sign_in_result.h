#pragma once

#include "features/auth/data/models/user.h"

#include <QString>

#include <variant>

// The account has two-factor authentication on: the service signs it in only with a right
// one-time or recovery code.
struct OneTimeCodeRequired
{
    // The service's word on the code: that one is needed, or why the one sent was refused.
    QString reason;
};

// What a sign-in comes to short of a failure: the signed-in user, or the request for a code.
using SignInResult = std::variant<User, OneTimeCodeRequired>;
