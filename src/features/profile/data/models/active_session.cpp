/*
 * Turns the service's sessions reply into ActiveSession values, reading each member from any of
 * several accepted key names and filling a default where none is present. The reply may be a bare
 * array or an object that wraps one.
 */
#include "features/profile/data/models/active_session.h"

#include "core/network/json_fields.h"

#include <QJsonArray>

namespace {

// The service has answered with the bare list, or with the list wrapped in an object.
QJsonArray sessionList(const QJsonValue &reply)
{
    if (reply.isArray())
        return reply.toArray();
    // The list is looked up under either "sessions" or "items".
    if (reply.isObject())
        return JsonFields::list(reply.toObject(), {u"sessions", u"items"});
    // A reply that is neither an array nor an object, such as null, gives an empty list rather
    // than an error.
    return {};
}

} // namespace

ActiveSession ActiveSession::fromJson(const QJsonObject &json)
{
    ActiveSession session;
    session.m_id = JsonFields::textForm(json, {u"id", u"session_id"}).value_or(QString());
    session.m_device = JsonFields::textForm(json, {u"device", u"model", u"device_name", u"user_agent"})
                           .value_or(QStringLiteral("Ismeretlen eszköz"));
    // Lower-cased, so "Android" and "android" end up as the same value.
    session.m_platform = JsonFields::textForm(json, {u"platform", u"os"}).value_or(QStringLiteral("unknown")).toLower();
    session.m_ipAddress = JsonFields::textForm(json, {u"ip_address", u"ip"}).value_or(QStringLiteral("-"));
    // The first present key of the three supplies the time, which is converted to local time.
    session.m_lastSeen =
        JsonFields::localDateTime(JsonFields::first(json, {u"last_seen", u"last_active", u"updated_at"}));
    session.m_isCurrent = JsonFields::boolean(json, {u"current", u"is_current"}).value_or(false);
    return session;
}

QList<ActiveSession> ActiveSession::listFromJson(const QJsonValue &reply)
{
    QList<ActiveSession> sessions;
    for (const QJsonValue &entry : sessionList(reply)) {
        // Anything but an object is not a session: skipped.
        if (entry.isObject())
            sessions.append(fromJson(entry.toObject()));
    }
    return sessions;
}
