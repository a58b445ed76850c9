#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class AppLocalizations;

// How long ago a session was last seen, as of now: "now" below a minute (and for any time
// in the future), then minutes, hours and days, and from 30 days on the date in the fixed
// form "2024. 03. 05.", whatever the language.
QString lastSeenLabel(const std::optional<QDateTime> &lastSeen, const QDateTime &now, const AppLocalizations &texts);
