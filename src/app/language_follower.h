#pragma once

#include "core/localization/app_localizations_delegate.h"
#include "core/scope/app_scope.h"

#include <QCoroTask>
#include <QObject>

class LocaleController;

// Keeps the catalogue in force on the user's language: the chosen one, or while there is no
// choice (not read yet, or the device's language chosen) the device's preferred language
// among those offered. Every switch reaches the widgets as a QEvent::LanguageChange.
class LanguageFollower : public QObject
{
    Q_OBJECT

public:
    explicit LanguageFollower(LocaleController &locales, QObject *parent = nullptr);

    // Ends once a catalogue is in force; views need one before they are built.
    QCoro::Task<> ready();

signals:
    // A new catalogue is in force.
    void switched();

private:
    QCoro::Task<> follow();

    LocaleController &m_locales;
    AppLocalizationsDelegate m_delegate;
    QString m_languageInForce;
    // Only the newest switch may put its catalogue in force.
    quint64 m_switches = 0;
};

extern const Provider<LanguageFollower> languageFollowerProvider;
