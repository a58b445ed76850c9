#pragma once

#include <QJsonObject>
#include <QString>

// What the service hands out when two-factor setup starts. Immutable.
class TwoFactorSetup
{
public:
    // Missing members read as empty texts.
    static TwoFactorSetup fromJson(const QJsonObject &json);

    // The shared secret, for typing into the authenticator app by hand; may be empty.
    const QString &secret() const { return m_secret; }
    // The otpauth URI the QR code encodes; may be empty.
    const QString &otpauthUri() const { return m_otpauthUri; }

    friend bool operator==(const TwoFactorSetup &, const TwoFactorSetup &) = default;

private:
    TwoFactorSetup() = default;

    QString m_secret;
    QString m_otpauthUri;
};
