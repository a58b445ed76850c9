#pragma once

#include <QString>

// The code an authenticator app shows for the secret now, or, as the service takes a code of
// the next time step too, the one it shows next: a code is taken once, so a sign-in right after
// the set-up needs the next one. Empty when it cannot be had.
// oathtool computes it; on Windows the service host runs it there.
QString authenticatorCode(const QString &secret, bool next = false);
