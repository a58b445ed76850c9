#pragma once

#include "local_account_service.h"

#include <QSslConfiguration>
#include <QString>

// The TLS configuration of a client that trusts the local account service's own authority.
QSslConfiguration trustingService(const obralin::testing::LocalAccountService &service);

// Opens the newest link of a kind the service mailed to the address, as the user's browser
// would, and gives the HTTP status; 0 when no such mail was sent.
int followMailedLink(const obralin::testing::LocalAccountService &service, const QString &address,
                     obralin::testing::LocalAccountService::MailKind kind);
