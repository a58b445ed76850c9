#pragma once

#include "core/ui/translated_widget.h"

class AppScope;
class LocaleController;
class ProfileActionTile;
class ProfileSection;
class QComboBox;
class ThemeModeController;

// The appearance card: the theme mode and the interface language, each chosen from a
// drop-down that shows the stored choice and follows its every change.
class AppearanceSection : public TranslatedWidget
{
    Q_OBJECT

public:
    explicit AppearanceSection(AppScope &scope, QWidget *parent = nullptr);

protected:
    void retranslate() override;

private:
    void showThemeMode();
    void showLanguage();

    ThemeModeController &m_modes;
    LocaleController &m_locales;
    ProfileSection *m_section;
    ProfileActionTile *m_themeRow;
    ProfileActionTile *m_languageRow;
    QComboBox *m_themeChoice;
    QComboBox *m_languageChoice;
};
