#pragma once

#include "core/network/json_body.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

// One request to the account service, as the client and its interceptor see it. `extra`
// travels with the request to the interceptor and is never sent.
struct ApiRequest
{
    // The marker of an anonymous request: only the boolean true leaves the token out.
    static constexpr QLatin1StringView skipAuthKey{"skipAuth"};
    // A token the request carries in place of the stored one.
    static constexpr QLatin1StringView tokenKey{"token"};

    QByteArray method;
    QString path;
    std::optional<JsonBody> body;
    QVariantMap extra;
    // With an owner, the request ends as cancelled once the owner is destroyed (at once when it
    // is gone already), so that work nobody waits for cannot outlive whoever started it.
    std::optional<QPointer<QObject>> owner = std::nullopt;

    // The extra values of a request that must go out without the token.
    static QVariantMap anonymous() { return {{skipAuthKey, true}}; }
    // The extra values of a request made with a session's token whatever the store holds now,
    // such as the one that ends a session already removed from the store.
    static QVariantMap withToken(const QString &token) { return {{tokenKey, token}}; }

    bool skipsAuth() const
    {
        const QVariant marker = extra.value(skipAuthKey);
        return marker.typeId() == QMetaType::Bool && marker.toBool();
    }

    std::optional<QString> ownToken() const
    {
        const QVariant token = extra.value(tokenKey);
        return token.typeId() == QMetaType::QString ? std::optional(token.toString()) : std::nullopt;
    }
};
