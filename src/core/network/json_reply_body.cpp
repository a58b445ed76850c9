/*
 * Turns a reply body into a JSON value: blank or whitespace-only gives null, an object or list
 * comes back as parsed, and anything else comes back as its UTF-8 text.
 */
#include "core/network/json_reply_body.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

QJsonValue jsonReplyBody(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return QJsonValue::Null;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QString::fromUtf8(bytes);
}
