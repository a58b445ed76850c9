/*
 * Paints the profile header card and drives its one-time entrance. The constructor lays out a
 * fixed avatar slot beside a column of three HeaderText lines. resizeEvent then places the
 * AnimatedAvatar by hand over that slot and stretches the shimmer over the whole card. m_entrance
 * runs from 0 to 1, and each value passes through an ease-out cubic curve into EntranceEffect,
 * which draws the card's pixmap faded and lowered; the effect is switched on only while the
 * animation runs. setUser and retranslate both end in showTexts, so the texts follow the stored
 * user and the current language.
 */
#include "features/profile/presentation/widgets/profile_header.h"

#include "core/localization/app_localizations.h"
#include "core/theme/current_theme.h"
#include "core/theme/text_styles.h"
#include "core/ui/easing_curves.h"
#include "core/ui/elided_label.h"
#include "core/ui/visible_animations.h"
#include "features/profile/presentation/widgets/animated_avatar.h"
#include "features/profile/presentation/widgets/header_shimmer.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr qreal cornerRadius = 16.0;
constexpr int padding = 20;
constexpr int avatarGap = 16;
constexpr int entranceMilliseconds = 550;
// The card starts this far below its place.
constexpr qreal entranceDrop = 16.0;

// One line of the card's text in white at an opacity, cut off with an ellipsis where it does
// not fit.
class HeaderText : public ElidedLabel
{
public:
    HeaderText(const QString &objectName, int pixelSize, QFont::Weight weight, qreal opacity, QWidget *parent)
        : ElidedLabel(parent)
    {
        setObjectName(objectName);
        QFont font(TextStyles::bodyFamily());
        font.setPixelSize(pixelSize);
        font.setWeight(weight);
        setFont(font);
        QColor white = CurrentTheme::get().onBrand;
        white.setAlphaF(float(opacity));
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, white);
        setPalette(palette);
    }
};

// Draws the card faded and moved down while it comes in.
class EntranceEffect : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    // Opacity is clamped to 0..1 but the drop is not. Progress 0.5 gives opacity 0.5 and a drop of
    // 8; progress 1 gives full opacity and no drop. updateBoundingRect comes before update so that
    // the lowered area is included in the repaint.
    void setProgress(qreal progress)
    {
        m_opacity = qBound(0.0, progress, 1.0);
        m_drop = (1.0 - progress) * entranceDrop;
        updateBoundingRect();
        update();
    }

    // The card in place united with the card lowered by m_drop, so both its old and its moved
    // position are covered.
    QRectF boundingRectFor(const QRectF &rect) const override { return rect.united(rect.translated(0, m_drop)); }

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        // NoPad gives a pixmap of the widget's own size; the drop is added by hand when it is
        // drawn.
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(m_opacity);
        painter->drawPixmap(QPointF(offset) + QPointF(0, m_drop), pixmap);
        painter->restore();
    }

private:
    // The starting values are the ones progress 0 would give: invisible and fully dropped.
    qreal m_opacity = 0.0;
    qreal m_drop = entranceDrop;
};

const QEasingCurve &entranceCurve()
{
    // Built once and shared by the entrance of every header.
    static const QEasingCurve curve = EasingCurves::easeOutCubic();
    return curve;
}

} // namespace

ProfileHeader::ProfileHeader(AppScope &scope, QWidget *parent)
    : TranslatedWidget(parent)
    , m_avatar(new AnimatedAvatar(scope, this))
    , m_shimmer(new HeaderShimmer(cornerRadius, this))
    , m_entrance(this)
{
    setObjectName(QStringLiteral("profileHeader"));

    // The avatar is placed by hand around this slot: it is larger than its circle, for the glow.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(0);
    row->addSpacerItem(new QSpacerItem(AnimatedAvatar::diameter, AnimatedAvatar::diameter));
    row->addSpacing(avatarGap);
    row->addWidget(createTexts(), 1, Qt::AlignVCenter);

    // The texts lie over the avatar's glow, the light band over everything.
    m_avatar->lower();
    m_shimmer->raise();

    auto *effect = new EntranceEffect(this);
    // Only a running entrance is drawn: one that waits for the window to be seen, or is paused,
    // leaves the card in place, so the header is there whenever its window is.
    effect->setEnabled(false);
    setGraphicsEffect(effect);
    m_entrance.setObjectName(QStringLiteral("entrance"));
    m_entrance.setDuration(entranceMilliseconds);
    m_entrance.setStartValue(0.0);
    m_entrance.setEndValue(1.0);
    connect(&m_entrance, &QVariantAnimation::valueChanged, effect,
            [effect](const QVariant &value) { effect->setProgress(entranceCurve().valueForProgress(value.toReal())); });
    connect(&m_entrance, &QAbstractAnimation::stateChanged, effect,
            [effect](QAbstractAnimation::State state) { effect->setEnabled(state == QAbstractAnimation::Running); });
    new VisibleAnimations(this, {&m_entrance});

    retranslate();
}

QWidget *ProfileHeader::createTexts()
{
    auto *texts = new QWidget(this);
    m_name = new HeaderText(QStringLiteral("profileHeaderName"), 19, QFont::Bold, 1.0, texts);
    m_email = new HeaderText(QStringLiteral("profileHeaderEmail"), 14, QFont::Normal, 0.7, texts);
    m_memberSince = new HeaderText(QStringLiteral("profileHeaderMemberSince"), 12, QFont::Normal, 0.54, texts);
    // The gap above it goes with it when there is no creation time.
    m_memberSince->setContentsMargins(0, 6, 0, 0);

    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_name);
    column->addSpacing(4);
    column->addWidget(m_email);
    column->addWidget(m_memberSince);
    return texts;
}

void ProfileHeader::setUser(const User &user)
{
    m_user = user;
    m_avatar->setUser(user);
    showTexts();
}

void ProfileHeader::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of();
    m_avatar->setAccessibleName(texts.t(u"profile.changeAvatar"));
    m_avatar->setToolTip(texts.t(u"profile.changeAvatar"));
    showTexts();
}

void ProfileHeader::showTexts()
{
    const AppLocalizations &texts = AppLocalizations::of();
    const QString fullName = m_user ? m_user->fullName() : QString();
    // No user, or a name that is empty or only spaces, shows the example name instead.
    m_name->setText(fullName.trimmed().isEmpty() ? texts.t(u"profile.exampleName") : fullName);
    m_email->setText(m_user ? m_user->email() : QString());
    const std::optional<QDateTime> createdAt = m_user ? m_user->createdAt() : std::nullopt;
    // Hidden when there is no user or no creation time; the text is only replaced when there is
    // one.
    m_memberSince->setVisible(createdAt.has_value());
    if (createdAt) {
        // The year is taken in local time: a creation at 23:30 UTC on 31 December shows the next
        // year in a time zone ahead of UTC.
        const QString year = QString::number(createdAt->toLocalTime().date().year());
        m_memberSince->setText(texts.format(u"profile.memberSince", {{QStringLiteral("year"), year}}));
    }
}

void ProfileHeader::paintEvent(QPaintEvent *)
{
    const QRectF card = rect();
    // The gradient runs diagonally across the whole card, from the top left to the bottom right
    // corner.
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    const AppTheme &theme = CurrentTheme::get();
    gradient.setColorAt(0.0, theme.headerGradientStart);
    gradient.setColorAt(1.0, theme.headerGradientEnd);
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, gradient);
}

void ProfileHeader::resizeEvent(QResizeEvent *event)
{
    TranslatedWidget::resizeEvent(event);
    // The avatar's centre lies padding plus half the diameter from the left and halfway down. With
    // a diameter d, that is x = 20 + d/2.
    m_avatar->centreOn(QPoint(padding + AnimatedAvatar::diameter / 2, height() / 2));
    // The shimmer takes the full card rectangle; its corner radius was given to it at
    // construction.
    m_shimmer->setGeometry(rect());
}
