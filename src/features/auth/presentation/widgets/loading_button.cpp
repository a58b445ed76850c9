/*
 * Keeps the label apart from the text on show, so the button can blank its text while busy and
 * restore the label afterwards. The spinner is a child laid over the button and is centred again
 * on every resize and every change of busy state.
 */
#include "features/auth/presentation/widgets/loading_button.h"

#include "core/ui/circular_progress.h"

namespace {

constexpr int spinnerDiameter = 22;
constexpr qreal spinnerStroke = 2.4;

} // namespace

LoadingButton::LoadingButton(const QString &name, QWidget *parent)
    : FormButton(name, Look::Filled, parent)
    , m_spinner(new CircularProgress(spinnerDiameter, spinnerStroke, Qt::white, this))
{
    m_spinner->hide();
}

void LoadingButton::setLabel(const QString &label)
{
    m_label = label;
    setAccessibleName(label);
    // While busy the text stays empty; the next setBusy(false) shows this label.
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

void LoadingButton::resizeEvent(QResizeEvent *event)
{
    FormButton::resizeEvent(event);
    centerSpinner();
}

void LoadingButton::centerSpinner()
{
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}
