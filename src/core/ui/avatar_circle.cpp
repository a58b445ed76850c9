/*
 * Draws a round button: the clip circle is filled with the primary colour, and then either the
 * picture is drawn over it, scaled to cover the circle, or the button text is drawn as initials.
 * Setting a picture or initials only stores the value and repaints, and a focus ring is drawn
 * last.
 */
#include "core/ui/avatar_circle.h"

#include "core/theme/current_theme.h"

#include <QPainter>
#include <QPainterPath>

AvatarCircle::AvatarCircle(int diameter, QWidget *parent)
    : QAbstractButton(parent)
    , m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void AvatarCircle::setPicture(const QByteArray &encodedImage)
{
    QPixmap picture;
    // A failed decode leaves the pixmap null, and that null pixmap still replaces any earlier
    // picture.
    picture.loadFromData(encodedImage);
    m_picture = picture;
    update();
}

void AvatarCircle::clearPicture()
{
    m_picture = QPixmap();
    update();
}

void AvatarCircle::setInitials(const QString &initials)
{
    setText(initials);
    update();
}

QSize AvatarCircle::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void AvatarCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF circle = rect();

    // Everything up to the focus ring is clipped to the circle, so the fill and the picture come
    // out round.
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.setClipPath(clip);
    painter.fillRect(circle, appColors().primary);

    if (!m_picture.isNull()) {
        // Cover the circle: scale the shorter side to the diameter, centre the rest.
        const QSizeF scaled = QSizeF(m_picture.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        // Example: a 200x100 picture in a 40-pixel circle scales to 80x40 and starts at x = -20,
        // so 20 pixels are cut from each side.
        const QRectF target(circle.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        painter.drawPixmap(target, m_picture, m_picture.rect());
    } else {
        QFont font = this->font();
        // A 40-pixel avatar gets 16-pixel initials.
        font.setPixelSize(m_diameter * 2 / 5);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(CurrentTheme::get().onBrand);
        painter.drawText(circle, Qt::AlignCenter, text());
    }

    if (hasFocus()) {
        // The ring is drawn without the clip so its whole 2-pixel stroke shows; the 1-pixel inset
        // keeps the stroke inside the widget.
        painter.setClipping(false);
        painter.setPen(QPen(appColors().accent, 2));
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
}
