#pragma once

#include "core/localization/app_localizations.h"
#include "core/utils/asset_loader.h"

#include <QCoroTask>
#include <QLocale>
#include <QStringList>

#include <memory>
#include <optional>

// How the root window brings a language into force: which of the offered languages the user
// gets, and that language's catalogue.
class AppLocalizationsDelegate
{
public:
    explicit AppLocalizationsDelegate(AssetLoader assets = AssetLoader());

    // Whether the locale's language is offered; territory and script do not count.
    bool isSupported(const QLocale &locale) const;

    // A new catalogue for the locale's language, loaded. Always delivered: when its file
    // cannot be read it is empty and every text shows as its key.
    QCoro::Task<std::shared_ptr<const AppLocalizations>> load(QLocale locale) const;

    // The chosen language when it is offered; otherwise the first of the preferred languages
    // (the device's, most wanted first) that is offered; otherwise the first offered one.
    static QLocale resolve(const std::optional<QString> &chosenLanguageCode,
                           const QStringList &preferredLanguages = QLocale::system().uiLanguages());

private:
    AssetLoader m_assets;
};
