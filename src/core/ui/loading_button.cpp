/*
 * A filled form button that, while busy, is disabled, drops its text and paints a plain rounded
 * rectangle in the primary colour with a spinner centred over it. setLabel stores the label so
 * setBusy(false) can restore it. busySwitch wraps setBusy for submitWhileBusy and does nothing
 * once the button is deleted.
 */
#include "core/ui/loading_button.h"

#include "core/theme/current_theme.h"
#include "core/ui/circular_progress.h"

#include <QPainter>
#include <QPointer>

namespace {

constexpr int spinnerDiameter = 22;
constexpr qreal spinnerStroke = 2.4;
// The filled buttons' corner radius in the theme's stylesheet.
constexpr qreal cornerRadius = 12;

} // namespace

LoadingButton::LoadingButton(const QString &name, QWidget *parent)
    : FormButton(name, Look::Filled, parent)
    , m_spinner(new CircularProgress(spinnerDiameter, spinnerStroke, CurrentTheme::get().onBrand, this))
{
    m_spinner->hide();
}

void LoadingButton::setLabel(const QString &label)
{
    m_label = label;
    setAccessibleName(label);
    // While busy, the text stays empty; the stored label appears when busy ends.
    if (!m_busy)
        setText(label);
}

void LoadingButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : m_label);
    m_spinner->setVisible(busy);
    centerSpinner();
}

void LoadingButton::paintEvent(QPaintEvent *event)
{
    if (!m_busy) {
        FormButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors().primary);
    painter.drawRoundedRect(rect(), cornerRadius, cornerRadius);
}

void LoadingButton::resizeEvent(QResizeEvent *event)
{
    FormButton::resizeEvent(event);
    // Centring again on each resize keeps the spinner in the middle as the layout widens the
    // button.
    centerSpinner();
}

void LoadingButton::centerSpinner()
{
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

BusySwitch LoadingButton::busySwitch()
{
    return [button = QPointer(this)](bool busy) {
        if (button)
            button->setBusy(busy);
    };
}
