#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One device on which the account is signed in, as the service lists it. Immutable.
class ActiveSession
{
public:
    // Reads the service's keys leniently: missing members get their defaults. Throws
    // FormatError when "current" or "is_current" is present but not a boolean, std::range_error
    // for a last-seen time no date can hold.
    static ActiveSession fromJson(const QJsonObject &json);
    // The sessions of a reply to the sessions call, in the service's order: the bare list, or
    // the list under "sessions" or "items". Entries that are not objects are skipped. Throws as
    // fromJson does, and FormatError when the wrapped list is not a list.
    static QList<ActiveSession> listFromJson(const QJsonValue &reply);

    // May be empty.
    const QString &id() const { return m_id; }
    // Never empty: "Ismeretlen eszköz" when the service does not say.
    const QString &device() const { return m_device; }
    // Lower case; "unknown" when the service does not say.
    const QString &platform() const { return m_platform; }
    // "-" when the service does not say.
    const QString &ipAddress() const { return m_ipAddress; }
    // In local time.
    const std::optional<QDateTime> &lastSeen() const { return m_lastSeen; }
    // The session of this client.
    bool isCurrent() const { return m_isCurrent; }

    friend bool operator==(const ActiveSession &, const ActiveSession &) = default;

private:
    ActiveSession() = default;

    QString m_id;
    QString m_device;
    QString m_platform;
    QString m_ipAddress;
    std::optional<QDateTime> m_lastSeen;
    bool m_isCurrent = false;
};
