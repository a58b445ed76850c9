/*
 * Paints the profile avatar as a button centred in a larger square, scaled by a pulse. Glow, then
 * circle with picture or initials, then focus ring and camera badge are drawn from the centre
 * outward. A looping QVariantAnimation feeds m_pulse through an ease curve, and m_pulse sets both
 * the scale and the glow. hitButton undoes that scale so clicks match the drawn shapes. A press
 * starts pick, which asks the avatar controller for a gallery image and queues a message if that
 * fails.
 */
#include "features/profile/presentation/widgets/animated_avatar.h"

#include "core/localization/app_localizations.h"
#include "core/theme/current_theme.h"
#include "core/theme/text_styles.h"
#include "core/ui/easing_curves.h"
#include "core/ui/icons.h"
#include "core/ui/transient_message_host.h"
#include "core/ui/visible_animations.h"
#include "features/auth/data/models/user.h"
#include "features/profile/application/avatar_controller.h"
#include "features/profile/application/avatar_image.h"
#include "features/profile/presentation/widgets/avatar_picture.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

// 32 pixels for the 64-pixel diameter.
constexpr qreal radius = AnimatedAvatar::diameter / 2.0;
constexpr int pulseMilliseconds = 2400;
constexpr qreal largestGrowth = 0.05;
constexpr int initialsPixelSize = 22;
constexpr int cameraSize = 13;
constexpr qreal badgePadding = 5.0;
constexpr qreal badgeOutlineWidth = 2.0;
// 6.5 + 5 + 2 = 13.5: the camera's half-width, the padding and the outline.
constexpr qreal badgeRadius = cameraSize / 2.0 + badgePadding + badgeOutlineWidth;
// The badge stands out this far beyond the circle's right and bottom edges.
constexpr qreal badgeOverhang = 2.0;
// 32 + 2 - 13.5 = 20.5 on both axes, so the badge's right and bottom edges lie at 34, two pixels
// past the circle.
constexpr qreal badgeCentre = radius + badgeOverhang - badgeRadius;

struct Glow
{
    qreal alpha;
    qreal blurRadius;
    qreal spread;
};

Glow glowAt(qreal pulse)
{
    // At pulse 0 the glow has alpha 0.25, blur 12 and spread 1; at pulse 1 it has alpha 0.65, blur
    // 28 and spread 4.
    return {0.25 + 0.4 * pulse, 12.0 + 16.0 * pulse, 1.0 + 3.0 * pulse};
}

// A shadow's blur radius as the standard deviation of its Gaussian, as box shadows count it.
qreal blurSigma(qreal blurRadius)
{
    // The factor is about 1/√3; a blur of 28 gives a sigma of about 16.67.
    return blurRadius * 0.57735 + 0.5;
}

// How far the glow reaches from the centre: three deviations past the spread circle.
qreal glowReach(const Glow &glow)
{
    return radius + glow.spread + 3.0 * blurSigma(glow.blurRadius);
}

// Room around the circle for the glow at its largest, scaled.
const int sideLength = 2 * int(std::ceil(glowReach(glowAt(1.0)) * (1.0 + largestGrowth)));

const QEasingCurve &pulseCurve()
{
    static const QEasingCurve curve = EasingCurves::easeInOut();
    return curve;
}

} // namespace

AnimatedAvatar::AnimatedAvatar(AppScope &scope, QWidget *parent)
    : QAbstractButton(parent)
    , m_scope(scope)
    , m_picture(new AvatarPicture(scope, diameter, this))
    , m_pulseClock(this)
{
    setObjectName(QStringLiteral("profileAvatarButton"));
    setFixedSize(sideLength, sideLength);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_picture, &AvatarPicture::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] { pick(); });

    m_pulseClock.setObjectName(QStringLiteral("pulse"));
    // Twice the half-period: 0 rises to 1 over 2.4 s and falls back over the next 2.4 s. A loop
    // count of -1 repeats this without end.
    m_pulseClock.setDuration(2 * pulseMilliseconds);
    m_pulseClock.setStartValue(0.0);
    m_pulseClock.setKeyValueAt(0.5, 1.0);
    m_pulseClock.setEndValue(0.0);
    m_pulseClock.setLoopCount(-1);
    connect(&m_pulseClock, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // The raw 0–1–0 value is eased before it sets the scale and the glow.
        m_pulse = pulseCurve().valueForProgress(value.toReal());
        update();
    });
    // The pulse clock is handed to VisibleAnimations, parented to this widget.
    new VisibleAnimations(this, {&m_pulseClock});
}

void AnimatedAvatar::setUser(const User &user)
{
    setText(user.initials());
    m_picture->setAvatarUrl(user.avatarUrl().value_or(QString()));
    update();
}

void AnimatedAvatar::centreOn(QPoint centre)
{
    // With a 182-pixel side the top-left corner lands 91 pixels up and left of the given point.
    move(centre - QPoint(width() / 2, height() / 2));
}

const QImage &AnimatedAvatar::picture() const
{
    return m_picture->image();
}

qreal AnimatedAvatar::scale() const
{
    // From 1.0 to 1.05 as the pulse goes from 0 to 1.
    return 1.0 + largestGrowth * m_pulse;
}

QCoro::Task<> AnimatedAvatar::pick()
{
    // Looked up before the wait: the avatar may be gone when the picker answers.
    const QPointer<TransientMessageHost> messages = TransientMessageHost::of(this);
    const AppLocalizations &texts = AppLocalizations::of();
    const QString unreadable = texts.t(u"profile.imageLoadError");
    const QString tooLarge = texts.format(
        u"profile.imageTooLarge", {{QStringLiteral("megapixels"), AvatarImage::largestSourcePixels / 1'000'000}});
    QString failure;
    try {
        // The task returned by pick is dropped by the click handler, so failures are handled here
        // and not passed on.
        co_await m_scope.read(avatarControllerProvider).pick(ImageSource::Gallery);
    } catch (const PictureTooLargeError &) {
        failure = tooLarge;
    } catch (...) {
        failure = unreadable;
    }
    // No message is shown when the pick succeeds or when the message host has gone during the
    // wait.
    if (!failure.isEmpty() && messages)
        messages->enqueue(failure);
}

void AnimatedAvatar::keyPressEvent(QKeyEvent *event)
{
    // Space is the button's own; Enter presses it as well, as it does a link or a list row.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool AnimatedAvatar::hitButton(const QPoint &pos) const
{
    // Dividing by the current scale maps the click back to unscaled coordinates. A click at the
    // badge centre stays on the badge while the avatar grows.
    const QPointF offset = (QPointF(pos) - QRectF(rect()).center()) / scale();
    const QPointF fromBadge = offset - QPointF(badgeCentre, badgeCentre);
    return std::hypot(offset.x(), offset.y()) <= radius || std::hypot(fromBadge.x(), fromBadge.y()) <= badgeRadius;
}

void AnimatedAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(QRectF(rect()).center());
    // Every shape below is drawn in unscaled coordinates around the centre.
    painter.scale(scale(), scale());
    paintGlow(painter);
    paintCircle(painter);
    if (hasFocus()) {
        painter.setPen(QPen(CurrentTheme::get().onBrand, 2));
        painter.setBrush(Qt::NoBrush);
        // The focus ring sits 3 pixels outside the circle, at radius 35, with a 2-pixel pen.
        painter.drawEllipse(QPointF(), radius + 3, radius + 3);
    }
    paintBadge(painter);
}

void AnimatedAvatar::paintGlow(QPainter &painter) const
{
    // A blurred disc: along a radius, the colour fades as the Gaussian's cumulative
    // distribution across the edge of the spread circle.
    const Glow glow = glowAt(m_pulse);
    const qreal edge = radius + glow.spread;
    const qreal sigma = blurSigma(glow.blurRadius);
    const qreal reach = glowReach(glow);
    QRadialGradient gradient(QPointF(), reach);
    const QColor indigo = CurrentTheme::get().brandIndigo;
    constexpr int stops = 16;
    for (int stop = 0; stop <= stops; ++stop) {
        // Seventeen stops, spaced evenly from the centre to the reach.
        const qreal distance = reach * stop / stops;
        QColor color = indigo;
        // Inside the edge, erfc tends to 2, giving the full alpha. At the edge it gives half the
        // alpha. Three sigmas beyond the edge, about 0.13 % of the alpha remains.
        color.setAlphaF(float(glow.alpha * 0.5 * std::erfc((distance - edge) / (sigma * std::numbers::sqrt2))));
        gradient.setColorAt(qreal(stop) / stops, color);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QPointF(), reach, reach);
}

void AnimatedAvatar::paintCircle(QPainter &painter) const
{
    const QRectF circle(-radius, -radius, diameter, diameter);
    painter.save();
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.setClipPath(clip, Qt::IntersectClip);
    // The brand colour shows behind a picture with transparent parts, and behind the initials.
    painter.fillRect(circle, CurrentTheme::get().brandIndigo);
    // A null picture means none has loaded, so the initials that setUser put in text() are drawn.
    if (!picture().isNull()) {
        painter.drawImage(circle, picture());
    } else {
        QFont font(TextStyles::bodyFamily());
        font.setPixelSize(initialsPixelSize);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(CurrentTheme::get().onBrand);
        painter.drawText(circle, Qt::AlignCenter, text());
    }
    painter.restore();
}

void AnimatedAvatar::paintBadge(QPainter &painter) const
{
    const QPointF centre(badgeCentre, badgeCentre);
    const AppTheme &theme = CurrentTheme::get();
    painter.setPen(QPen(theme.headerGradientStart, badgeOutlineWidth));
    painter.setBrush(theme.palette.accent);
    // A pen is stroked across the middle of the path, so this radius of 12.5 places the outline's
    // outer edge exactly at badgeRadius.
    const qreal outlineMiddle = badgeRadius - badgeOutlineWidth / 2;
    painter.drawEllipse(centre, outlineMiddle, outlineMiddle);
    // 13 pixels square, from 14 to 27 on each axis around the centre 20.5, so the aligned
    // rectangle needs no rounding.
    const QRectF camera(centre - QPointF(cameraSize / 2.0, cameraSize / 2.0), QSizeF(cameraSize, cameraSize));
    Icons::icon(Icon::Camera, &AppTheme::onBrand).paint(&painter, camera.toAlignedRect());
}
