#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <QVariantAnimation>

class AppScope;
class AvatarPicture;
class User;

// The profile header's avatar: a circle with the user's picture or initials and a camera
// badge, pulsing with a glow. Pressing it (mouse, Enter or Space) lets the user pick a new
// picture. The widget is larger than the circle to leave room for the glow; only the circle
// and the badge take clicks.
class AnimatedAvatar : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int diameter = 64;

    AnimatedAvatar(AppScope &scope, QWidget *parent);

    void setUser(const User &user);
    // Places the circle's centre at a point of the parent.
    void centreOn(QPoint centre);
    // The picture in the circle; null while the initials stand in.
    const QImage &picture() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    qreal scale() const;
    void paintGlow(QPainter &painter) const;
    void paintCircle(QPainter &painter) const;
    void paintBadge(QPainter &painter) const;
    QCoro::Task<> pick();

    AppScope &m_scope;
    AvatarPicture *m_picture;
    // The pulse's eased progress, 0 to 1.
    qreal m_pulse = 0.0;
    // Runs from 0 to 1 and back without end; found by its objectName "pulse".
    QVariantAnimation m_pulseClock;
};
