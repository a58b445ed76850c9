#pragma once

#include "core/network/api_request.h"
#include "core/network/transport_error.h"

#include <QCoroTask>
#include <QNetworkRequest>

class TokenStorage;

// Carries the signed-in user's token to the account service and drops the stored session
// when the service refuses it. It never retries or refreshes a token.
class AuthInterceptor
{
public:
    explicit AuthInterceptor(TokenStorage &storage);

    // Adds "Authorization: Bearer <token>" unless the request is anonymous: the request's own
    // token when it carries one, else the stored one, read every time, so that signing in or
    // out takes effect on the next request.
    QCoro::Task<QNetworkRequest> onRequest(ApiRequest request, QNetworkRequest outgoing);

    // Runs before a failure reaches the caller: a 401 to the stored token that `sent` carried
    // clears the token, the cached user and the avatar, and the result is true. A request that
    // went anonymous or with its own token leaves the store alone, and so does one whose token
    // is no longer the stored one: the user has signed out, or in again, since it went.
    QCoro::Task<bool> onFailure(ApiRequest request, QNetworkRequest sent, TransportError failure);

private:
    TokenStorage &m_storage;
};
