#pragma once

#include <QQueue>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>

class QLabel;

// Short texts shown for a few seconds at the bottom of a window, one at a time. One host
// serves a whole window; views reach it through of().
class TransientMessageHost : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultDuration{4000};

    // Floats over the bottom of window, which owns it.
    explicit TransientMessageHost(QWidget *window, std::chrono::milliseconds duration = defaultDuration);

    // The host of the widget's window, made on first use.
    static TransientMessageHost *of(const QWidget *widget);

    // Ends the message on show, if any, and shows text at once; queued messages follow it.
    void showReplacing(const QString &text);
    // Shows text once the messages before it have had their time.
    void enqueue(const QString &text);

    // The message on show; empty when there is none.
    QString currentMessage() const;
    qsizetype pendingCount() const { return m_pending.size(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showNext();
    void display(const QString &text);
    void placeAtBottom();

    QLabel *m_label;
    QTimer m_timer;
    QQueue<QString> m_pending;
};
