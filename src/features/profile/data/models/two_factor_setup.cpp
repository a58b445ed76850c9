/*
 * Reads the two-factor setup reply, taking the secret and the otpauth URI from any of their
 * accepted key names, or empty text when absent.
 */
#include "features/profile/data/models/two_factor_setup.h"

#include "core/network/json_fields.h"

TwoFactorSetup TwoFactorSetup::fromJson(const QJsonObject &json)
{
    TwoFactorSetup setup;
    setup.m_secret = JsonFields::textForm(json, {u"secret", u"key"}).value_or(QString());
    setup.m_otpauthUri = JsonFields::textForm(json, {u"otpauth_uri", u"otpauthUri", u"uri"}).value_or(QString());
    return setup;
}
