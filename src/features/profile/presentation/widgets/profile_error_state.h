#pragma once

#include "core/ui/translated_widget.h"

class FormButton;
class QLabel;

// What the profile screen shows when the profile could not be loaded: the reason and a retry.
// It stays on screen while the retry runs.
class ProfileErrorState : public TranslatedWidget
{
    Q_OBJECT

public:
    explicit ProfileErrorState(QWidget *parent = nullptr);

    void setMessage(const QString &message);

signals:
    void retryRequested();

protected:
    void retranslate() override;

private:
    QLabel *m_message;
    FormButton *m_retry;
};
