/*
 * Builds the appearance section of the profile: a theme row and a language row, each ending in a
 * drop-down. Choosing an item tells the theme mode or locale controller, but only on user
 * activation. The controllers' stateChanged signals then update each row's icon, subtitle and
 * selection, with the box's signals blocked during the selection. Items are added with empty texts
 * that retranslate fills in. Their data hold the theme mode as an int, and the language code or
 * "system".
 */
#include "features/profile/presentation/widgets/appearance_section.h"

#include "core/localization/app_localizations.h"
#include "core/localization/locale_controller.h"
#include "core/theme/theme_mode_controller.h"
#include "core/theme/theme_properties.h"
#include "features/profile/presentation/widgets/profile_section.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

// What the language drop-down holds for the device's language.
const QString deviceLanguage = QStringLiteral("system");

ThemeMode currentMode(const ThemeModeController &modes)
{
    // Until the controller holds a value, the row shows the device mode.
    return modes.state().currentValue().value_or(ThemeMode::System);
}

std::optional<QString> currentLanguage(const LocaleController &locales)
{
    // Both a missing state and a stored "follow the device" come out as nullopt.
    return locales.state().currentValue().value_or(std::nullopt);
}

Icon modeIcon(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Dark:
        return Icon::DarkMode;
    case ThemeMode::Light:
        return Icon::LightMode;
    case ThemeMode::System:
        break;
    }
    // System, like any value outside the listed modes, gets the devices icon.
    return Icon::Devices;
}

QComboBox *createChoice(const QString &name, QWidget *parent)
{
    auto *choice = new QComboBox(parent);
    choice->setObjectName(name);
    ThemeProperties::setThemeRole(choice, "rowChoice");
    choice->setCursor(Qt::PointingHandCursor);
    choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return choice;
}

void selectData(QComboBox *choice, const QVariant &value)
{
    const QSignalBlocker quiet(choice);
    // findData gives -1 for a value not in the list, which leaves no item selected.
    choice->setCurrentIndex(choice->findData(value));
}

} // namespace

AppearanceSection::AppearanceSection(AppScope &scope, QWidget *parent)
    : TranslatedWidget(parent)
    , m_modes(scope.read(themeModeControllerProvider))
    , m_locales(scope.read(localeControllerProvider))
    , m_section(new ProfileSection(QStringLiteral("appearanceSection"), Icon::Contrast, nullptr, this))
    , m_themeRow(new ProfileActionTile(QStringLiteral("themeRow"), Icon::Devices))
    , m_languageRow(new ProfileActionTile(QStringLiteral("languageRow"), Icon::Language))
    , m_themeChoice(createChoice(QStringLiteral("themeChoice"), m_themeRow))
    , m_languageChoice(createChoice(QStringLiteral("languageChoice"), m_languageRow))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_section);
    m_themeRow->setTrailing(m_themeChoice);
    m_languageRow->setTrailing(m_languageChoice);
    m_section->addRow(m_themeRow);
    m_section->addRow(new ProfileTileDivider);
    m_section->addRow(m_languageRow);

    // This order fixes the item indexes that retranslate fills in as 0, 1 and 2.
    for (ThemeMode mode : {ThemeMode::System, ThemeMode::Light, ThemeMode::Dark})
        m_themeChoice->addItem(QString(), QVariant::fromValue(int(mode)));
    m_languageChoice->addItem(QString(), deviceLanguage);
    for (const QLocale &locale : AppLocalizations::supportedLocales()) {
        // The two-letter code Qt gives a language, such as "en" for English.
        const QString code = QLocale::languageToCode(locale.language());
        m_languageChoice->addItem(QString(), code);
    }

    connect(m_themeChoice, &QComboBox::activated, this,
            [this](int index) { m_modes.setMode(ThemeMode(m_themeChoice->itemData(index).toInt())); });
    connect(m_languageChoice, &QComboBox::activated, this, [this](int index) {
        const QString code = m_languageChoice->itemData(index).toString();
        // The device item maps to nullopt, which means following the device language.
        m_locales.setLocale(code == deviceLanguage ? std::nullopt : std::optional(code));
    });
    connect(&m_modes, &ThemeModeController::stateChanged, this, &AppearanceSection::showThemeMode);
    connect(&m_locales, &LocaleController::stateChanged, this, &AppearanceSection::showLanguage);
    retranslate();
}

void AppearanceSection::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of();
    m_section->setTitle(texts.t(u"profile.appearance"));
    m_themeRow->setTitle(texts.t(u"profile.theme"));
    m_languageRow->setTitle(texts.t(u"profile.language"));
    m_themeChoice->setAccessibleName(texts.t(u"profile.theme"));
    m_languageChoice->setAccessibleName(texts.t(u"profile.language"));

    m_themeChoice->setItemText(0, texts.t(u"theme.device"));
    m_themeChoice->setItemText(1, texts.t(u"theme.light"));
    m_themeChoice->setItemText(2, texts.t(u"theme.dark"));
    m_languageChoice->setItemText(0, texts.t(u"language.device"));
    // Starts at 1: item 0 is the device language, translated above.
    for (int index = 1; index < m_languageChoice->count(); ++index)
        m_languageChoice->setItemText(index, texts.localeName(m_languageChoice->itemData(index).toString()));
    // Called again so the subtitles, which come from the current texts, follow a language change.
    showThemeMode();
    showLanguage();
}

void AppearanceSection::showThemeMode()
{
    const ThemeMode mode = currentMode(m_modes);
    m_themeRow->setIcon(modeIcon(mode));
    m_themeRow->setSubtitle(AppLocalizations::of().themeModeLabel(mode));
    selectData(m_themeChoice, int(mode));
}

void AppearanceSection::showLanguage()
{
    const std::optional<QString> code = currentLanguage(m_locales);
    m_languageRow->setSubtitle(AppLocalizations::of().localeName(code));
    // nullopt selects the "system" item.
    selectData(m_languageChoice, code.value_or(deviceLanguage));
}
