#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// The signed-in person as the client knows them: read from the service's replies, cached in
// the secure store in the form of toJson, shown on the home and profile screens. Immutable.
class User
{
public:
    struct Fields
    {
        QString id;
        QString fullName;
        QString email;
        std::optional<QString> avatarUrl;
        bool twoFactorEnabled = false;
        std::optional<QDateTime> createdAt;

        friend bool operator==(const Fields &, const Fields &) = default;
    };

    explicit User(Fields fields);

    // Throws FormatError when a member has the wrong type, std::range_error for a creation
    // time no date can hold.
    static User fromJson(const QJsonObject &json);
    // Readable by fromJson as it stands; the creation time is written as local time.
    QJsonObject toJson() const;

    User copyWith(bool twoFactorEnabled) const;

    const QString &id() const { return m_fields.id; }
    const QString &fullName() const { return m_fields.fullName; }
    const QString &email() const { return m_fields.email; }
    const std::optional<QString> &avatarUrl() const { return m_fields.avatarUrl; }
    bool twoFactorEnabled() const { return m_fields.twoFactorEnabled; }
    const std::optional<QDateTime> &createdAt() const { return m_fields.createdAt; }

    // The full name, or the e-mail address while there is none.
    QString displayName() const;
    // One or two upper-case letters for the avatar placeholder; "?" when there is no name
    // and no address.
    QString initials() const;

    friend bool operator==(const User &, const User &) = default;

private:
    Fields m_fields;
};
