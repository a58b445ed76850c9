#pragma once

#include <QObject>

// The signal of a controller that replaces its state whole: emitted after every replacement.
class StateNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void stateChanged();
};
