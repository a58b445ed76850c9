#pragma once

#include "core/ui/translated_widget.h"

#include <QCoroTask>

class AppScope;
class AvatarCircle;
class QLabel;
class QToolButton;
class TitleBar;

// The signed-in landing screen: a greeting by name and the place of the future dashboard,
// under a title bar with the avatar (opens the profile) and sign-out.
class HomeScreen : public TranslatedWidget
{
    Q_OBJECT

public:
    explicit HomeScreen(AppScope &scope, QWidget *parent = nullptr);

protected:
    void retranslate() override;

private:
    QWidget *createTitleBar();
    QWidget *createBody();
    // Shows the signed-in user and their picture; runs on every change of either.
    void refresh();
    void showAvatar();
    QCoro::Task<> loadNetworkPicture(QString url);

    AppScope &m_scope;
    TitleBar *m_titleBar = nullptr;
    AvatarCircle *m_avatar = nullptr;
    QToolButton *m_signOut = nullptr;
    QLabel *m_greeting = nullptr;
    QLabel *m_placeholder = nullptr;
    // The address of the network picture shown or being loaded, to drop late answers.
    QString m_networkPictureUrl;
};
