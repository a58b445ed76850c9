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
    // How many of the account's recovery codes are still unused, of how many it was given.
    struct RecoveryCodeCount
    {
        int left = 0;
        int total = 0;

        friend bool operator==(const RecoveryCodeCount &, const RecoveryCodeCount &) = default;
    };

    struct Fields
    {
        QString id;
        QString fullName;
        QString email;
        std::optional<QString> avatarUrl;
        bool twoFactorEnabled = false;
        std::optional<QDateTime> createdAt;
        // Known only while two-factor authentication is on, from a service that counts them.
        std::optional<RecoveryCodeCount> recoveryCodes = std::nullopt;

        friend bool operator==(const Fields &, const Fields &) = default;
    };

    explicit User(Fields fields);

    // Throws FormatError when a member has the wrong type or a count is not a whole number of
    // at least 0, std::range_error for a creation time no date can hold. The recovery codes
    // count only with both their numbers.
    static User fromJson(const QJsonObject &json);
    // Readable by fromJson as it stands; the creation time is written as local time.
    QJsonObject toJson() const;

    User copyWith(bool twoFactorEnabled) const;
    User copyWithRecoveryCodes(std::optional<RecoveryCodeCount> recoveryCodes) const;

    const QString &id() const { return m_fields.id; }
    const QString &fullName() const { return m_fields.fullName; }
    const QString &email() const { return m_fields.email; }
    const std::optional<QString> &avatarUrl() const { return m_fields.avatarUrl; }
    bool twoFactorEnabled() const { return m_fields.twoFactorEnabled; }
    const std::optional<QDateTime> &createdAt() const { return m_fields.createdAt; }
    const std::optional<RecoveryCodeCount> &recoveryCodes() const { return m_fields.recoveryCodes; }

    // The full name, or the e-mail address while there is none.
    QString displayName() const;
    // One or two upper-case letters for the avatar placeholder; "?" when there is no name
    // and no address.
    QString initials() const;

    friend bool operator==(const User &, const User &) = default;

private:
    Fields m_fields;
};
