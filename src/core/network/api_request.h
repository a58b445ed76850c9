#pragma once

#include "core/network/json_body.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// One request to the account service, as the client and its interceptor see it. `extra`
// travels with the request to the interceptor and is never sent.
struct ApiRequest
{
    // The marker of an anonymous request: only the boolean true leaves the token out.
    static constexpr QLatin1StringView skipAuthKey{"skipAuth"};

    QByteArray method;
    QString path;
    std::optional<JsonBody> body;
    QVariantMap extra;

    // The extra values of a request that must go out without the token.
    static QVariantMap anonymous() { return {{skipAuthKey, true}}; }

    bool skipsAuth() const
    {
        const QVariant marker = extra.value(skipAuthKey);
        return marker.typeId() == QMetaType::Bool && marker.toBool();
    }
};
