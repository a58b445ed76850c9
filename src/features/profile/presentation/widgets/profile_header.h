#pragma once

#include "core/ui/translated_widget.h"
#include "features/auth/data/models/user.h"

#include <QVariantAnimation>

#include <optional>

class AnimatedAvatar;
class AppScope;
class HeaderShimmer;
class QGraphicsEffect;
class QLabel;

// The first item of the profile screen: a dark card with the user's avatar (pressing it picks
// a new picture), name, e-mail address and year of registration. The card fades and rises
// into place once, when it is first seen; until then, and while the entrance is paused, it
// stands in place. A light band sweeps across it and the avatar pulses for as long as it can
// be seen. Its colours are the same in every theme.
class ProfileHeader : public TranslatedWidget
{
    Q_OBJECT

public:
    explicit ProfileHeader(AppScope &scope, QWidget *parent = nullptr);

    // Shows another user, or the same one changed, without playing the entrance again.
    void setUser(const User &user);

protected:
    void retranslate() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *createTexts();
    void showTexts();

    std::optional<User> m_user;
    AnimatedAvatar *m_avatar;
    HeaderShimmer *m_shimmer;
    QLabel *m_name = nullptr;
    QLabel *m_email = nullptr;
    QLabel *m_memberSince = nullptr;
    // Runs once; found by its objectName "entrance".
    QVariantAnimation m_entrance;
};
