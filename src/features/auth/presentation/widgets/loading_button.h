#pragma once

#include "features/auth/presentation/widgets/form_button.h"

#include <QString>

class CircularProgress;

// The main action of a form: a filled button that, while its operation runs, is disabled and
// shows a spinner in place of its label.
class LoadingButton : public FormButton
{
    Q_OBJECT

public:
    explicit LoadingButton(const QString &name, QWidget *parent = nullptr);

    // The accessible name does not change while busy.
    void setLabel(const QString &label) override;
    QString label() const { return m_label; }

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void centerSpinner();

    QString m_label;
    bool m_busy = false;
    CircularProgress *m_spinner;
};
