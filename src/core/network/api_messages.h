#pragma once

#include <QString>

// The texts shown for failed exchanges with the account service that the service did not word
// itself, from the catalogue in force. The Hungarian ones are fixed texts that must not change.
namespace ApiMessages {

QString timeout();
QString badCertificate();
QString cancelled();
QString connectionFailed();

// When a reply says nothing usable about what went wrong.
QString unknownError();
// The same for a 401, which only a rejected sign-in can meet without a message of its own.
QString wrongCredentials();

} // namespace ApiMessages
