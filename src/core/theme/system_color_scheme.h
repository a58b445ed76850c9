#pragma once

#include <QObject>

// The device's choice between light and dark apps, followed while the app runs. Qt 6.4 has no
// colour-scheme API, so each platform reads it its own way.
class SystemColorScheme : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool prefersDark() const = 0;

signals:
    // prefersDark() has changed.
    void changed();
};
