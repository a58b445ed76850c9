/*
 * Each function looks its key up afresh at every call in the catalogue that AppLocalizations::of()
 * gives; nothing is cached here.
 */
#include "core/network/api_messages.h"

#include "core/localization/app_localizations.h"

namespace ApiMessages {

QString timeout()
{
    return AppLocalizations::of().t(u"errors.timeout");
}

QString badCertificate()
{
    return AppLocalizations::of().t(u"errors.badCertificate");
}

QString cancelled()
{
    return AppLocalizations::of().t(u"errors.cancelled");
}

QString connectionFailed()
{
    return AppLocalizations::of().t(u"errors.connectionFailed");
}

QString unknownError()
{
    return AppLocalizations::of().t(u"errors.unknown");
}

// Kept apart from unknownError so that a 401 without a text of its own reads as a rejected
// sign-in.
QString wrongCredentials()
{
    return AppLocalizations::of().t(u"errors.wrongCredentials");
}

} // namespace ApiMessages
