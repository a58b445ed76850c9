#pragma once

#include "core/theme/theme_mode.h"
#include "core/utils/asset_loader.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>

// The translation catalogue of one language, plus the list of languages the app offers.
//
// Texts live in flat JSON files shipped beside the program, one per language code, whose
// member names are whole keys ("auth.loginTitle"); a text that carries a count may hold one
// form for one and one for other counts. A missing text shows as its key, so a broken file
// degrades the screens instead of stopping the app.
class AppLocalizations
{
public:
    // Language code and its display name in that language.
    using Language = std::pair<QString, QString>;
    // Placeholder names and their values, filled in this order.
    using FormatValues = QList<std::pair<QString, QVariant>>;

    static QString languagesAssetPath();
    static QString catalogueAssetPath(const QString &languageCode);

    // Reads the offered languages from the languages file. Never fails: a missing, malformed
    // or empty file gives the built-in list, Hungarian then English.
    static QCoro::Task<> loadSupportedLanguages(AssetLoader assets = AssetLoader());
    // The languages the bytes of a languages file offer, in their order; the built-in list when
    // the bytes offer none.
    static QList<Language> languagesListedIn(const QByteArray &languagesFile);
    // In the order the languages are offered; the first is the fallback language.
    static const QList<Language> &supportedLanguages();
    // One locale per offered language, in the same order; only their language counts.
    static QList<QLocale> supportedLocales();
    static bool isSupportedLanguage(const QString &languageCode);

    // The catalogue in force. Asking before one was put in force is a programming error and
    // throws std::logic_error.
    static const AppLocalizations &of();
    // The language of the catalogue in force; none before one was put in force.
    static std::optional<QString> languageInForce();
    // Puts a catalogue in force and tells every widget through a QEvent::LanguageChange, the
    // same event Qt sends for its own translators.
    static void setCurrent(std::shared_ptr<const AppLocalizations> catalogue);

    // An empty catalogue for the language; load() fills it. Only the language is used.
    explicit AppLocalizations(const QLocale &locale, AssetLoader assets = AssetLoader());

    QString languageCode() const { return m_languageCode; }

    // Reads the language file; true when it filled the catalogue. A missing or malformed
    // file leaves the catalogue empty; no other language stands in for it.
    QCoro::Task<bool> load();
    // The same from the bytes of a language file.
    bool loadFrom(const QByteArray &languageFile);

    // The text under key, or the key itself when there is none.
    QString t(QStringView key) const;
    // The text under key with each "{name}" of values replaced by the value's text form.
    // Replacements run one after another in the given order; unknown placeholders stay.
    QString format(QStringView key, const FormatValues &values) const;
    // The text under key for count things, formatted with "{count}" first, then values. A
    // key whose value is an object {"one": ..., "other": ...} gives its "one" form for exactly
    // one and its "other" form for every other count, the rule of English and Hungarian alike;
    // a plain text serves every count.
    QString plural(QStringView key, qint64 count, const FormatValues &values = {}) const;
    // The display name of an offered language; "language.device" for none or an unknown one.
    QString localeName(const std::optional<QString> &languageCode) const;
    QString themeModeLabel(ThemeMode mode) const;

private:
    QString m_languageCode;
    AssetLoader m_assets;
    // The texts, for a key with plural forms its "other" form.
    QHash<QString, QString> m_localizedStrings;
    // The "one" forms of the keys that have plural forms.
    QHash<QString, QString> m_singularForms;
};
