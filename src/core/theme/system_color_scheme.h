#pragma once

#include <QObject>

#include <memory>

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

// Windows: the personalisation setting AppsUseLightTheme, re-read when Windows announces a
// changed setting. Linux: the desktop portal's colour scheme when a portal answers and states a
// preference, else whether the system palette is dark. Create it before the app sets its own
// palette, which would hide the system's.
std::unique_ptr<SystemColorScheme> createSystemColorScheme();
