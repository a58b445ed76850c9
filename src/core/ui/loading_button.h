#pragma once

#include "core/ui/form_button.h"
#include "core/ui/form_submission.h"

#include <QString>

class CircularProgress;

// The main action of a form: a filled button that, while its operation runs, is disabled and
// shows a white spinner in place of its label. Busy is not unavailable: the button keeps its
// fill instead of greying out, so the spinner stays visible.
class LoadingButton : public FormButton
{
    Q_OBJECT

public:
    explicit LoadingButton(const QString &name, QWidget *parent = nullptr);

    // The accessible name does not change while busy.
    void setLabel(const QString &label) override;

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // Sets busy for as long as the button exists.
    BusySwitch busySwitch();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void centerSpinner();

    QString m_label;
    bool m_busy = false;
    CircularProgress *m_spinner;
};
