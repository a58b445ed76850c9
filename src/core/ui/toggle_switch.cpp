/*
 * Paints a fixed-size pill switch from the current theme. It also installs, once for the process,
 * an accessibility factory that gives screen readers a checkbox interface. A press goes through
 * QAbstractButton's click handling to nextCheckState(). That override only emits changeRequested()
 * with the opposite state and never calls the base, so the checked state changes only when the
 * owner calls setChecked().
 */
#include "core/ui/toggle_switch.h"

#include "core/theme/current_theme.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

constexpr QSize trackSize(44, 26);
constexpr int thumbMargin = 3;

// Qt's interface for a checkable button carries out "Toggle" with QAbstractButton::toggle(),
// which turns the switch without asking. Here the action presses it, as a click or Space does.
class ToggleSwitchAccessible : public QAccessibleWidget
{
public:
    explicit ToggleSwitchAccessible(ToggleSwitch *toggle)
        : QAccessibleWidget(toggle, QAccessible::CheckBox)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        // Checked and pressed are read live from the widget, so each query matches what is
        // painted.
        state.checked = toggle()->isChecked();
        state.pressed = toggle()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // The toggle action is offered only while enabled, and it comes first among the base's
        // actions.
        if (widget()->isEnabled())
            names.prepend(toggleAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        // Any other action name goes to the base class, and a toggle on a disabled switch does
        // nothing.
        if (actionName != toggleAction())
            QAccessibleWidget::doAction(actionName);
        else if (widget()->isEnabled())
            toggle()->click();
    }

private:
    ToggleSwitch *toggle() const { return static_cast<ToggleSwitch *>(widget()); }
};

QAccessibleInterface *toggleSwitchAccessible(const QString &className, QObject *object)
{
    // Qt asks every installed factory for every object; returning nullptr for any other class lets
    // Qt fall back to its default interfaces.
    if (className == QLatin1StringView("ToggleSwitch"))
        return new ToggleSwitchAccessible(static_cast<ToggleSwitch *>(object));
    return nullptr;
}

} // namespace

ToggleSwitch::ToggleSwitch(const QString &name, QWidget *parent)
    : QAbstractButton(parent)
{
    // The static initializer runs only on the first construction, so the factory is installed once
    // however many switches are made.
    static const bool factoryInstalled = (QAccessible::installFactory(toggleSwitchAccessible), true);
    Q_UNUSED(factoryInstalled);

    setObjectName(name);
    // Checkable, so that screen readers hear it as something that is on or off.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return trackSize;
}

void ToggleSwitch::nextCheckState()
{
    emit changeRequested(!isChecked());
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = CurrentTheme::get();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Centres the track when the layout makes the widget larger than its hint: a 60-pixel-wide
    // widget puts the track's left edge at (60 - 44) / 2 = 8.
    const QRectF track = QRectF(QPointF(0, 0), QSizeF(trackSize))
                             .translated((width() - trackSize.width()) / 2.0, (height() - trackSize.height()) / 2.0);
    // A radius of half the height (13) makes both ends fully round.
    const qreal radius = track.height() / 2;
    QColor fill = isChecked() ? theme.palette.primary : theme.palette.border;
    if (!isEnabled())
        fill.setAlphaF(0.38);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    // The thumb is 26 - 2 * 3 = 20 across. When on, its left edge is 44 - 3 - 20 = 21; when off,
    // it is 3.
    const qreal thumb = track.height() - 2 * thumbMargin;
    const qreal thumbLeft = isChecked() ? track.right() - thumbMargin - thumb : track.left() + thumbMargin;
    painter.setBrush(theme.onBrand);
    painter.drawEllipse(QRectF(thumbLeft, track.top() + thumbMargin, thumb, thumb));

    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme.palette.primary, 2));
        // The focus ring sits 2 pixels outside the track, with its radius grown by 2 so its curve
        // stays parallel to the track's.
        painter.drawRoundedRect(track.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    }
}
