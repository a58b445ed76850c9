#pragma once

#include "core/network/api_request.h"
#include "core/network/transport_error.h"

#include <QCoroTask>
#include <QNetworkRequest>

class TokenStorage;

// Carries the signed-in user's token to the account service and drops the stored session
// when the service rejects it. It never retries, refreshes a token or touches the in-memory
// authentication state.
class AuthInterceptor
{
public:
    explicit AuthInterceptor(TokenStorage &storage);

    // Adds "Authorization: Bearer <token>" unless the request is anonymous. The token is read
    // from the store every time, so signing in or out takes effect on the next request.
    QCoro::Task<QNetworkRequest> onRequest(ApiRequest request, QNetworkRequest outgoing);

    // Runs before a failure reaches the caller: a 401 to a request that was not anonymous
    // clears the token, the cached user and the avatar.
    QCoro::Task<> onFailure(ApiRequest request, TransportError failure);

private:
    TokenStorage &m_storage;
};
