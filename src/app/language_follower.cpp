/*
 * Registers LanguageFollower in the registry and switches the application's catalogue whenever the
 * locale controller's state changes; ready() starts the first switch if none has begun, then waits
 * until a catalogue is in force.
 */
#include "app/language_follower.h"

#include "core/localization/locale_controller.h"

#include <QCoroSignal>
#include <QPointer>

const Provider<LanguageFollower> languageFollowerProvider("languageFollowerProvider", [](AppScope &scope) {
    return std::make_unique<LanguageFollower>(scope.read(localeControllerProvider));
});

LanguageFollower::LanguageFollower(LocaleController &locales, QObject *parent)
    : QObject(parent)
    , m_locales(locales)
{
    connect(&locales, &LocaleController::stateChanged, this, [this] { follow(); });
}

QCoro::Task<> LanguageFollower::ready()
{
    if (m_switches == 0)
        follow();
    // Returns at once when a catalogue is already in force; otherwise it waits for the next
    // switched signal.
    if (m_languageInForce.isEmpty())
        co_await qCoro(this, &LanguageFollower::switched);
}

QCoro::Task<> LanguageFollower::follow()
{
    const QLocale locale = AppLocalizationsDelegate::resolve(m_locales.state().currentValue().value_or(std::nullopt));
    // An empty language in force means no catalogue is loaded yet, so a load always happens then;
    // the same language does nothing.
    if (locale.language() == QLocale(m_languageInForce).language() && !m_languageInForce.isEmpty())
        co_return;

    QPointer<LanguageFollower> self(this);
    const quint64 switchNumber = ++m_switches;
    std::shared_ptr<const AppLocalizations> catalogue = co_await m_delegate.load(locale);
    // Drops the catalogue if this object was destroyed during the load or a newer switch began;
    // for example, switch 1 finishing after switch 2 started sees 1 against 2 and stops.
    if (!self || switchNumber != m_switches)
        co_return;
    m_languageInForce = catalogue->languageCode();
    AppLocalizations::setCurrent(std::move(catalogue));
    emit switched();
}
