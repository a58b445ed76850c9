#pragma once

#include "core/ui/translated_widget.h"

class AppScope;
class TitleBar;

// The account's own screen, opened from the home screen's avatar. For now only its frame:
// the title bar that leads back home.
class ProfileScreen : public TranslatedWidget
{
    Q_OBJECT

public:
    explicit ProfileScreen(AppScope &scope, QWidget *parent = nullptr);

protected:
    void retranslate() override;

private:

    TitleBar *m_titleBar;
};
