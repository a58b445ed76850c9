#include "core/theme/theme_transition.h"

#include "core/theme/current_theme.h"
#include "core/ui/easing_curves.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

// A window's look before a theme change, laid over the window and faded out. Decoration only:
// it takes no focus or input, and goes when the window closes or is resized, as the picture
// then no longer matches what lies beneath it.
class FadingPicture : public QWidget
{
public:
    FadingPicture(QWidget *window, const QPixmap &picture)
        : QWidget(window)
        , m_picture(picture)
    {
        setObjectName(QStringLiteral("themeFadePicture"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        window->installEventFilter(this);
        show();
        raise();
    }

    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_picture);
    }

    void hideEvent(QHideEvent *) override { deleteLater(); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            deleteLater();
        return false;
    }

private:
    QPixmap m_picture;
    qreal m_opacity = 1.0;
};

// Assistive technology passes over the picture: it has no role and is never shown to them.
class IgnoredDecoration : public QAccessibleWidget
{
public:
    explicit IgnoredDecoration(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::NoRole)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface *accessibleFadingPicture(const QString &, QObject *object)
{
    if (auto *picture = dynamic_cast<FadingPicture *>(object))
        return new IgnoredDecoration(picture);
    return nullptr;
}

} // namespace

ThemeTransition::ThemeTransition(QObject *parent)
    : QObject(parent)
{
    [[maybe_unused]] static const bool accessibleInstalled =
        (QAccessible::installFactory(accessibleFadingPicture), true);

    m_animation.setStartValue(1.0);
    m_animation.setEndValue(0.0);
    m_animation.setDuration(int(duration.count()));
    m_animation.setEasingCurve(EasingCurves::easeOut());
    connect(&m_animation, &QVariantAnimation::finished, this, &ThemeTransition::removePictures);
}

ThemeTransition::~ThemeTransition()
{
    removePictures();
}

void ThemeTransition::animateTo(const AppTheme &target)
{
    if (CurrentTheme::get() == target)
        return;
    // Pictured with any fade still running on them, so a change of mind starts from what shows.
    QList<QPointer<QWidget>> earlier = std::exchange(m_pictures, {});
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized())
            continue;
        auto *picture = new FadingPicture(window, window->grab());
        m_pictures.append(picture);
        connect(&m_animation, &QVariantAnimation::valueChanged, picture,
                [picture](const QVariant &opacity) { picture->setOpacity(opacity.toReal()); });
        // With no window left to fade over, the change is over.
        connect(picture, &QObject::destroyed, this, [this](QObject *gone) {
            m_pictures.removeIf([gone](const QPointer<QWidget> &p) { return p.isNull() || p == gone; });
            if (m_pictures.isEmpty())
                m_animation.stop();
        });
    }
    qDeleteAll(earlier);
    CurrentTheme::apply(target);
    m_animation.stop();
    if (!m_pictures.isEmpty())
        m_animation.start();
}

void ThemeTransition::jumpTo(const AppTheme &target)
{
    m_animation.stop();
    removePictures();
    CurrentTheme::apply(target);
}

void ThemeTransition::removePictures()
{
    qDeleteAll(std::exchange(m_pictures, {}));
}
