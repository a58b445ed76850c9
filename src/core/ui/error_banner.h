#pragma once

#include <QWidget>

class QLabel;

// A form's own error: an outlined box in the theme's error red, the same in both themes, with an
// error icon and the message. Hidden while there is no message; screen readers hear each new message as an alert,
// as the focus stays where it is.
class ErrorBanner : public QWidget
{
    Q_OBJECT

public:
    explicit ErrorBanner(QWidget *parent = nullptr);

    QString message() const;
    // An empty message hides the banner.
    void setMessage(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_message;
};
