/*
 * Rethrows a TransportError from the awaited exchange as fromTransportError's ApiException, which
 * still carries it.
 */
#include "core/network/guarded_exchange.h"

#include "core/network/api_exception.h"
#include "core/network/transport_error.h"

QCoro::Task<QJsonValue> guardedExchange(QCoro::Task<QJsonValue> exchange)
{
    try {
        co_return co_await exchange;
    } catch (const TransportError &failure) {
        throw ApiException::fromTransportError(failure);
    }
}
