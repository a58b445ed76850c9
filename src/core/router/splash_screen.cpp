#include "core/router/splash_screen.h"

#include "core/theme/current_theme.h"
#include "core/theme/text_styles.h"
#include "core/theme/theme_properties.h"
#include "core/ui/brand_logo.h"
#include "core/ui/circular_progress.h"
#include "core/ui/easing_curves.h"
#include "core/ui/visible_animations.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int logoHeight = 104;
constexpr qreal smallestLogoScale = 0.97;
constexpr qreal largestLogoScale = 1.03;
constexpr int logoGap = 24;
constexpr int wordGap = 32;
constexpr int spinnerDiameter = 26;
constexpr qreal spinnerStroke = 2.4;
constexpr int introMilliseconds = 700;
constexpr int pulseMilliseconds = 1600;
// The column starts this fraction of its own height below its place.
constexpr qreal slideFraction = 0.12;

const QEasingCurve &fadeCurve()
{
    static const QEasingCurve curve = EasingCurves::easeOut();
    return curve;
}

const QEasingCurve &slideCurve()
{
    static const QEasingCurve curve = EasingCurves::easeOutCubic();
    return curve;
}

const QEasingCurve &pulseCurve()
{
    static const QEasingCurve curve = EasingCurves::easeInOut();
    return curve;
}

} // namespace

SplashScreen::SplashScreen(QWidget *parent, Entrance entrance)
    : QWidget(parent)
    , m_column(new QWidget(this))
    , m_logo(new BrandLogo(logoHeight, largestLogoScale, m_column))
    , m_fade(new QGraphicsOpacityEffect(m_column))
    , m_intro(this)
    , m_pulse(this)
    // The splash shows that start-up is under way, also behind another program's window.
    , m_clocks(new VisibleAnimations(this, {&m_intro, &m_pulse}, VisibleAnimations::WhileInactive::Run))
{
    setObjectName(QStringLiteral("splashScreen"));

    auto *word = new QLabel(BrandLogo::word(), m_column);
    word->setObjectName(QStringLiteral("brandWord"));
    ThemeProperties::setTextStyle(word, TextStyle::TitleLarge);
    // Also set directly: a launch window shows the splash before any stylesheet is in force.
    word->setFont(TextStyles::font(TextStyle::TitleLarge));
    auto *spinner = new CircularProgress(spinnerDiameter, spinnerStroke, CurrentTheme::get().brandIndigo, m_column);
    spinner->setObjectName(QStringLiteral("splashProgress"));
    // Screen readers hear the wait as the brand's busy progress: the catalogue is not read yet.
    spinner->setAccessibleName(BrandLogo::word());

    // The logo widget has room for the pulse's largest scale; the gap under it gives that back.
    const int pulseRoom = (m_logo->height() - logoHeight) / 2;
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    column->addSpacing(logoGap - pulseRoom);
    column->addWidget(word, 0, Qt::AlignHCenter);
    column->addSpacing(wordGap);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    m_column->adjustSize();
    m_column->setGraphicsEffect(m_fade);

    m_intro.setObjectName(QStringLiteral("intro"));
    m_intro.setDuration(introMilliseconds);
    m_intro.setStartValue(0.0);
    m_intro.setEndValue(1.0);
    connect(&m_intro, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyIntro(value.toReal()); });

    m_pulse.setObjectName(QStringLiteral("pulse"));
    m_pulse.setDuration(2 * pulseMilliseconds);
    m_pulse.setStartValue(0.0);
    m_pulse.setKeyValueAt(0.5, 1.0);
    m_pulse.setEndValue(0.0);
    m_pulse.setLoopCount(-1);
    connect(&m_pulse, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyPulse(value.toReal()); });

    applyIntro(0.0);
    applyPulse(0.0);
    // Without the entrance, its clock stands at its end, where it is not started from.
    if (entrance == Entrance::None)
        m_intro.setCurrentTime(m_intro.duration());
}

void SplashScreen::continueFrom(const SplashScreen &previous)
{
    // A pulse that never ran has not been shown yet; a stopped entrance has ended.
    if (previous.m_pulse.state() == QAbstractAnimation::Stopped)
        return;
    if (m_pulse.state() == QAbstractAnimation::Stopped) {
        m_intro.start();
        m_pulse.start();
    }
    const bool introEnded = previous.m_intro.state() == QAbstractAnimation::Stopped;
    m_intro.setCurrentTime(introEnded ? m_intro.duration() : previous.m_intro.currentTime());
    m_pulse.setCurrentTime(previous.m_pulse.currentTime());
    m_clocks->refresh();
}

void SplashScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeColumn();
}

void SplashScreen::applyIntro(qreal progress)
{
    const qreal opacity = fadeCurve().valueForProgress(progress);
    // Drawing through the effect costs on every frame, most on the first: a column that cannot
    // be seen yet, or is fully opaque, is drawn without it.
    m_fade->setEnabled(opacity > 0.0 && opacity < 1.0);
    m_fade->setOpacity(opacity);
    m_unseen = opacity <= 0.0;
    m_slide = slideFraction * (1.0 - slideCurve().valueForProgress(progress));
    placeColumn();
}

void SplashScreen::applyPulse(qreal progress)
{
    const qreal growth = pulseCurve().valueForProgress(progress);
    m_logo->setScale(smallestLogoScale + (largestLogoScale - smallestLogoScale) * growth);
}

void SplashScreen::placeColumn()
{
    const QSize size = m_column->size();
    // A column that cannot be seen yet waits below the screen rather than hidden, so that its
    // spinner runs from the first frame.
    const int offset = m_unseen ? height() : qRound(m_slide * size.height());
    m_column->move((width() - size.width()) / 2, (height() - size.height()) / 2 + offset);
}
