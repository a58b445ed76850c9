#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>

#include <utility>

// What the service answered to a failed request.
struct ApiReply
{
    int statusCode = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Decoded as ApiClient delivers bodies: JSON objects and lists as such, anything else as text.
    QJsonValue body;
};
