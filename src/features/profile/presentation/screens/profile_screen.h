#pragma once

#include "core/ui/translated_widget.h"

class AppScope;
class ProfileContent;
class ProfileController;
class ProfileErrorState;
class QAction;
class QStackedWidget;
class TitleBar;

// The screen of "/profile", opened from the home screen's avatar: the signed-in user's
// header, account and security rows, signed-in devices, appearance and sign-out, as the
// profile state holds them. Loading, the error with a retry, or the content; a refresh
// (pulled, the title bar's button, F5 or Ctrl+R) reloads the profile and the devices and keeps
// what is shown until it ends.
class ProfileScreen : public TranslatedWidget
{
    Q_OBJECT

public:
    explicit ProfileScreen(AppScope &scope, QWidget *parent = nullptr);

protected:
    void retranslate() override;

private:
    void showState();
    // Reloads the profile and the devices, unless the profile is loading already.
    void refresh();

    AppScope &m_scope;
    ProfileController &m_profile;
    TitleBar *m_titleBar;
    QAction *m_refresh;
    QStackedWidget *m_bodies;
    QWidget *m_loading;
    ProfileErrorState *m_error;
    // Made when the profile is first shown, and again after the error or loading view.
    ProfileContent *m_content = nullptr;
};
