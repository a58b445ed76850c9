#pragma once

#include <QAbstractButton>

// An on/off switch that shows a state it is told and only asks for a change: pressing it
// (mouse, Space, or the accessibility action) emits changeRequested() and leaves what it
// shows alone, for settings that turn only once a dialog or the service has agreed.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(const QString &name, QWidget *parent = nullptr);

    QSize sizeHint() const override;

signals:
    // The user asked to turn the switch to on.
    void changeRequested(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;
};
