/*
 * Holds the process-wide language state in two file-level variables: the offered languages, filled
 * by loadSupportedLanguages, and the catalogue in force, swapped by setCurrent. A catalogue is
 * made for one language, filled by load or loadFrom from a flat JSON object whose member names
 * become keys, and read through t, format and plural. Plural forms are split into two hash maps at
 * load time, so lookups need no parsing. A missing file or text shows the key instead of failing;
 * of() throws when called before any catalogue is in force.
 */
#include "core/localization/app_localizations.h"

#include "core/localization/language_code.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace {

QList<AppLocalizations::Language> offeredLanguages;
std::shared_ptr<const AppLocalizations> catalogueInForce;

const QString i18nFolder = QStringLiteral("lib/core/localization/i18n/");

// A JSON object with its members in file order (the languages file's order is meaningful).
std::optional<nlohmann::ordered_json> objectIn(const QByteArray &bytes)
{
    // With a null callback and exceptions turned off, bad JSON yields a discarded value instead of
    // throwing; is_object rejects it, as it rejects a top-level array or number.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (!document.is_object())
        return std::nullopt;
    return document;
}

// Strings as they are, anything else as its JSON text ("3", "true", "[1,2]").
QString textOf(const nlohmann::ordered_json &value)
{
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    return QString::fromStdString(text);
}

// A text counted by a number: its form for one and for any other count.
struct PluralForms
{
    QString one;
    QString other;
};

// An object with the texts "one" and "other" holds plural forms; anything else is one text.
std::optional<PluralForms> pluralFormsOf(const nlohmann::ordered_json &value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto one = value.find("one");
    const auto other = value.find("other");
    // Both members must be present and be strings: {"one": "x"} alone, or {"one": 1, "other": 2},
    // is stored as one text, its JSON text through textOf.
    if (one == value.end() || other == value.end() || !one->is_string() || !other->is_string())
        return std::nullopt;
    return PluralForms{QString::fromStdString(one->get<std::string>()),
                       QString::fromStdString(other->get<std::string>())};
}

QString filled(QString text, const AppLocalizations::FormatValues &values)
{
    // Replacements run in sequence, so a value containing "{b}" put in for {a} is itself replaced
    // by a later entry named b; every occurrence of each placeholder is replaced.
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value.toString());
    return text;
}

QList<AppLocalizations::Language> languagesNamedIn(const nlohmann::ordered_json &document)
{
    QList<AppLocalizations::Language> languages;
    QStringList codes;
    for (const auto &[name, value] : document.items()) {
        // Two spellings of one language ("he" and "iw") would offer it twice.
        const QString code = canonicalLanguageCode(QString::fromStdString(name));
        // Names that canonicalLanguageCode maps to an empty code are skipped, and only the first
        // spelling of a code is kept, with its display name.
        if (code.isEmpty() || codes.contains(code))
            continue;
        codes.append(code);
        languages.append({code, textOf(value)});
    }
    return languages;
}

} // namespace

QString AppLocalizations::languagesAssetPath()
{
    return i18nFolder + QStringLiteral("languages.json");
}

QString AppLocalizations::catalogueAssetPath(const QString &languageCode)
{
    return i18nFolder + languageCode + QStringLiteral(".json");
}

QCoro::Task<> AppLocalizations::loadSupportedLanguages(AssetLoader assets)
{
    // A missing file reads as empty bytes, which languagesListedIn turns into the built-in list.
    offeredLanguages = languagesListedIn(assets.read(languagesAssetPath()).value_or(QByteArray()));
    co_return;
}

QList<AppLocalizations::Language> AppLocalizations::languagesListedIn(const QByteArray &languagesFile)
{
    QList<Language> languages;
    if (const auto document = objectIn(languagesFile))
        languages = languagesNamedIn(*document);
    // The language resolution needs at least one language, so an empty list counts as a failure.
    if (languages.isEmpty())
        languages = {{QStringLiteral("hu"), QStringLiteral("Magyar")},
                     {QStringLiteral("en"), QStringLiteral("English")}};
    return languages;
}

const QList<AppLocalizations::Language> &AppLocalizations::supportedLanguages()
{
    return offeredLanguages;
}

QList<QLocale> AppLocalizations::supportedLocales()
{
    QList<QLocale> locales;
    for (const Language &language : std::as_const(offeredLanguages))
        locales.append(QLocale(language.first));
    return locales;
}

bool AppLocalizations::isSupportedLanguage(const QString &languageCode)
{
    return std::any_of(offeredLanguages.cbegin(), offeredLanguages.cend(),
                       [&](const Language &language) { return language.first == languageCode; });
}

const AppLocalizations &AppLocalizations::of()
{
    if (!catalogueInForce)
        throw std::logic_error("No catalogue is in force yet");
    return *catalogueInForce;
}

std::optional<QString> AppLocalizations::languageInForce()
{
    if (!catalogueInForce)
        return std::nullopt;
    return catalogueInForce->languageCode();
}

void AppLocalizations::setCurrent(std::shared_ptr<const AppLocalizations> catalogue)
{
    catalogueInForce = std::move(catalogue);
    // Before a QCoreApplication exists the catalogue is only stored; sendEvent delivers the event
    // before returning.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        QEvent languageChange(QEvent::LanguageChange);
        QCoreApplication::sendEvent(application, &languageChange);
    }
}

// Only the language part counts: a locale such as en_US gives "en", and its territory and script
// are dropped.
AppLocalizations::AppLocalizations(const QLocale &locale, AssetLoader assets)
    : m_languageCode(QLocale::languageToCode(locale.language()))
    , m_assets(std::move(assets))
{
}

QCoro::Task<bool> AppLocalizations::load()
{
    co_return loadFrom(m_assets.read(catalogueAssetPath(m_languageCode)).value_or(QByteArray()));
}

bool AppLocalizations::loadFrom(const QByteArray &languageFile)
{
    // Both maps are cleared first, so a failed reload leaves the catalogue empty rather than
    // holding the previous language's texts.
    m_localizedStrings.clear();
    m_singularForms.clear();
    const auto document = objectIn(languageFile);
    if (!document)
        return false;
    for (const auto &[member, value] : document->items()) {
        const QString key = QString::fromStdString(member);
        // The "other" form goes into the plain map, so t and format on a plural key give that
        // form.
        if (const std::optional<PluralForms> forms = pluralFormsOf(value)) {
            m_singularForms.insert(key, forms->one);
            m_localizedStrings.insert(key, forms->other);
        } else {
            m_localizedStrings.insert(key, textOf(value));
        }
    }
    return true;
}

QString AppLocalizations::t(QStringView key) const
{
    const QString keyText = key.toString();
    // For example t("auth.loginTitle") with no such member returns "auth.loginTitle".
    return m_localizedStrings.value(keyText, keyText);
}

QString AppLocalizations::format(QStringView key, const FormatValues &values) const
{
    return filled(t(key), values);
}

QString AppLocalizations::plural(QStringView key, qint64 count, const FormatValues &values) const
{
    const auto singular = m_singularForms.constFind(key.toString());
    // Count 1 with plural forms gives "one"; counts 0 or 2 give "other"; count 1 on a plain text
    // uses that text. {count} is filled first, so a values entry also named "count" finds no
    // placeholder left.
    const QString text = count == 1 && singular != m_singularForms.cend() ? *singular : t(key);
    FormatValues countFirst{{QStringLiteral("count"), count}};
    countFirst.append(values);
    return filled(text, countFirst);
}

QString AppLocalizations::localeName(const std::optional<QString> &languageCode) const
{
    // Only the offered list is searched, not the catalogue, so the name is the language's own name
    // whatever language is in force.
    if (languageCode) {
        for (const Language &language : std::as_const(offeredLanguages)) {
            if (language.first == *languageCode)
                return language.second;
        }
    }
    return t(u"language.device");
}

QString AppLocalizations::themeModeLabel(ThemeMode mode) const
{
    switch (mode) {
    case ThemeMode::Light:
        return t(u"theme.lightMode");
    case ThemeMode::Dark:
        return t(u"theme.darkMode");
    case ThemeMode::System:
        // System leaves the switch to share the final return, which also covers any value outside
        // the enumeration.
        break;
    }
    return t(u"theme.systemMode");
}
