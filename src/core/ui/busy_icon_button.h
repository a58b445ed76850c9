#pragma once

#include <QIcon>
#include <QToolButton>

class CircularProgress;

// An icon button whose action runs a while. While busy it is disabled and a spinner turns in
// place of its icon, so a second press cannot start the action again; the keyboard focus it
// had is not handed on to the next button, where a second key press would act on something
// else, and comes back when it is free. A double click counts as one press: its second press,
// which after a list changed under the pointer may land on another button, does nothing.
class BusyIconButton : public QToolButton
{
    Q_OBJECT

public:
    BusyIconButton(const QIcon &icon, int iconSize, const QColor &spinnerColor, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QIcon m_icon;
    CircularProgress *m_spinner;
    bool m_busy = false;
    bool m_focusedWhenBusy = false;
};
