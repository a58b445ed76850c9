#pragma once

#include <QCoroTask>
#include <QJsonValue>

// Awaits one exchange with the account service. A failure of the HTTP client reaches the
// caller as the ApiException the user is shown; any other error passes through unchanged.
QCoro::Task<QJsonValue> guardedExchange(QCoro::Task<QJsonValue> exchange);
