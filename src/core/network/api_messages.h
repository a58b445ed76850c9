#pragma once

#include <QString>

// The fixed Hungarian texts shown for failed exchanges with the account service. They are
// not translated: the screens show them as they stand.
namespace ApiMessages {

inline const QString timeout = QStringLiteral("Időtúllépés. Ellenőrizd a kapcsolatot.");
inline const QString badCertificate = QStringLiteral("Érvénytelen szervertanúsítvány.");
inline const QString cancelled = QStringLiteral("A kérés megszakadt.");
inline const QString connectionFailed = QStringLiteral("Nem sikerült elérni a szervert.");

// When a reply says nothing usable about what went wrong.
inline const QString unknownError = QStringLiteral("Ismeretlen hiba történt.");
// The same for a 401, which only a rejected sign-in can meet without a message of its own.
inline const QString wrongCredentials = QStringLiteral("Hibás email vagy jelszó.");

} // namespace ApiMessages
