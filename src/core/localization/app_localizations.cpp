#include "core/localization/app_localizations.h"

namespace {

QList<AppLocalizations::Language> languages;

} // namespace

QCoro::Task<> AppLocalizations::loadSupportedLanguages()
{
    languages = {{QStringLiteral("hu"), QStringLiteral("Magyar")}, {QStringLiteral("en"), QStringLiteral("English")}};
    co_return;
}

const QList<AppLocalizations::Language> &AppLocalizations::supportedLanguages()
{
    return languages;
}
