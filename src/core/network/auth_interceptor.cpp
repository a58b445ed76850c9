#include "core/network/auth_interceptor.h"

#include "core/storage/token_storage.h"

AuthInterceptor::AuthInterceptor(TokenStorage &storage)
    : m_storage(storage)
{
}

QCoro::Task<QNetworkRequest> AuthInterceptor::onRequest(ApiRequest request, QNetworkRequest outgoing)
{
    if (request.skipsAuth())
        co_return outgoing;
    if (const std::optional<QString> token = co_await m_storage.readAccessToken())
        outgoing.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    co_return outgoing;
}

QCoro::Task<> AuthInterceptor::onFailure(ApiRequest request, TransportError failure)
{
    const bool tokenRejected = failure.reply() && failure.reply()->statusCode == 401;
    // A token that stays is refused again, and deleted again, at its next use.
    if (tokenRejected && !request.skipsAuth())
        co_await m_storage.clear();
}
