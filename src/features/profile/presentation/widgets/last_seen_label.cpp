/*
 * Turns the time since a session was last seen into a localized relative label, or into a
 * fixed-format local date once 30 days have passed.
 */
#include "features/profile/presentation/widgets/last_seen_label.h"

#include "core/localization/app_localizations.h"

QString lastSeenLabel(const std::optional<QDateTime> &lastSeen, const QDateTime &now, const AppLocalizations &texts)
{
    if (!lastSeen)
        return texts.t(u"common.unknown");

    const qint64 elapsedMs = lastSeen->msecsTo(now);
    // Integer division truncates: 59 min 59 s gives 59 minutes, 90 minutes gives 1 hour, and a
    // negative span from a future time falls under one minute.
    const qint64 minutes = elapsedMs / 60'000;
    const qint64 hours = elapsedMs / 3'600'000;
    const qint64 days = elapsedMs / 86'400'000;
    if (minutes < 1)
        return texts.t(u"sessions.now");
    if (minutes < 60)
        return texts.plural(u"sessions.minutesAgo", minutes);
    if (hours < 24)
        return texts.plural(u"sessions.hoursAgo", hours);
    if (days < 30)
        return texts.plural(u"sessions.daysAgo", days);
    const QDate date = lastSeen->toLocalTime().date();
    return QStringLiteral("%1. %2. %3.")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}
