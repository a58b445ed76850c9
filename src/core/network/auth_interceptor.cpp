/*
 * Attaches a bearer token on the way out, and on a 401 removes the stored session only when the
 * refused token is still the stored one. Both methods build the header through bearer() under the
 * same name, so onFailure's byte comparison matches exactly what onRequest set.
 */
#include "core/network/auth_interceptor.h"

#include "core/storage/token_storage.h"

namespace {

const QByteArray authorizationHeader = QByteArrayLiteral("Authorization");

QByteArray bearer(const QString &token)
{
    return "Bearer " + token.toUtf8();
}

} // namespace

AuthInterceptor::AuthInterceptor(TokenStorage &storage)
    : m_storage(storage)
{
}

QCoro::Task<QNetworkRequest> AuthInterceptor::onRequest(ApiRequest request, QNetworkRequest outgoing)
{
    if (request.skipsAuth())
        co_return outgoing;
    // A request's own token wins and skips the store read.
    std::optional<QString> token = request.ownToken();
    if (!token)
        token = co_await m_storage.readAccessToken();
    // With no token at all, the request goes out without the header.
    if (token)
        outgoing.setRawHeader(authorizationHeader, bearer(*token));
    co_return outgoing;
}

QCoro::Task<bool> AuthInterceptor::onFailure(ApiRequest request, QNetworkRequest sent, TransportError failure)
{
    const bool tokenRejected = failure.reply() && failure.reply()->statusCode == 401;
    if (!tokenRejected || request.skipsAuth() || request.ownToken() || !sent.hasRawHeader(authorizationHeader))
        co_return false;
    const std::optional<QString> stored = co_await m_storage.readAccessToken();
    // Comparing the whole header catches a sign-out or a new sign-in made between sending and the
    // reply; that newer state must not be cleared.
    if (!stored || bearer(*stored) != sent.rawHeader(authorizationHeader))
        co_return false;
    // A token that stays is refused again, and deleted again, at its next use.
    co_await m_storage.clear();
    co_return true;
}
