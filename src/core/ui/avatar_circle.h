#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A round avatar button: the picture when there is one, cropped to fill the circle, else the
// initials in white on the theme's primary colour.
class AvatarCircle : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AvatarCircle(int diameter, QWidget *parent = nullptr);

    // A picture that cannot be decoded counts as none.
    void setPicture(const QByteArray &encodedImage);
    void clearPicture();
    bool hasPicture() const { return !m_picture.isNull(); }
    void setInitials(const QString &initials);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_diameter;
    QPixmap m_picture;
};
