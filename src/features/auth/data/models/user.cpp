/*
 * Converts a user record between the JSON of the service or cache and an immutable User, and
 * derives the name and initials shown for it. fromJson accepts either spelling of most members and
 * fills gaps with defaults. toJson writes one spelling of each, all among those fromJson reads, so
 * a cached record reads back through fromJson. The copy methods replace one field and keep the
 * rest.
 */
#include "features/auth/data/models/user.h"

#include "core/network/json_fields.h"

#include <QJsonValue>
#include <QRegularExpression>

#include <cstdlib>

namespace {

// Extended ISO 8601 without a zone designator, as the cache has always held it.
const QString localIsoFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");

// A year beyond four digits takes ISO 8601's expanded form, a sign and six digits numbered
// astronomically (0 is 1 BC), which JsonFields::localDateTime reads back.
QString cachedTimeText(const QDateTime &time)
{
    // The cached text carries no zone, so the time is turned into the device's local time before
    // it is formatted.
    const QDateTime local = time.toLocalTime();
    const int year = local.date().year();
    if (year >= 1 && year <= 9999)
        return local.toString(localIsoFormat);
    // QDate has no year 0, so negative years move up by one: -1 (1 BC) becomes +000000, -5 becomes
    // -000004, while 10000 stays +010000.
    const int isoYear = year < 0 ? year + 1 : year;
    return (isoYear < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        + QStringLiteral("%1").arg(std::abs(isoYear), 6, 10, QLatin1Char('0'))
        + local.toString(QStringLiteral("-MM-dd'T'HH:mm:ss.zzz"));
}

// A count needs both numbers: how many are left says little without how many there were.
std::optional<User::RecoveryCodeCount> recoveryCodesOf(const QJsonObject &json)
{
    const std::optional<int> left = JsonFields::count(json, {u"recovery_codes_left", u"recoveryCodesLeft"});
    const std::optional<int> total = JsonFields::count(json, {u"recovery_codes_total", u"recoveryCodesTotal"});
    // Either number missing drops the count: three left with no total reads as no count at all.
    if (!left || !total)
        return std::nullopt;
    return User::RecoveryCodeCount{.left = *left, .total = *total};
}

} // namespace

User::User(Fields fields)
    : m_fields(std::move(fields))
{
}

User User::fromJson(const QJsonObject &json)
{
    // A missing email reads as empty, and a record with neither id nor uuid takes the email as its
    // id.
    const QString email = JsonFields::text(json, {u"email"}).value_or(QString());
    return User({
        .id = JsonFields::textForm(json, {u"id", u"uuid"}).value_or(email),
        .fullName = JsonFields::text(json, {u"full_name", u"name"}).value_or(QString()),
        .email = email,
        .avatarUrl = JsonFields::text(json, {u"avatarUrl", u"avatar_url"}),
        .twoFactorEnabled = JsonFields::boolean(json, {u"two_factor_enabled", u"twoFactorEnabled"}).value_or(false),
        .createdAt = JsonFields::localDateTime(JsonFields::first(json, {u"created_at", u"createdAt"})),
        .recoveryCodes = recoveryCodesOf(json),
    });
}

QJsonObject User::toJson() const
{
    const std::optional<RecoveryCodeCount> &codes = m_fields.recoveryCodes;
    return {
        {QStringLiteral("id"), m_fields.id},
        {QStringLiteral("full_name"), m_fields.fullName},
        {QStringLiteral("email"), m_fields.email},
        {QStringLiteral("avatarUrl"), m_fields.avatarUrl ? QJsonValue(*m_fields.avatarUrl) : QJsonValue()},
        {QStringLiteral("two_factor_enabled"), m_fields.twoFactorEnabled},
        {QStringLiteral("created_at"),
         m_fields.createdAt ? QJsonValue(cachedTimeText(*m_fields.createdAt)) : QJsonValue()},
        {QStringLiteral("recovery_codes_left"), codes ? QJsonValue(codes->left) : QJsonValue()},
        {QStringLiteral("recovery_codes_total"), codes ? QJsonValue(codes->total) : QJsonValue()},
    };
}

User User::copyWith(bool twoFactorEnabled) const
{
    Fields fields = m_fields;
    fields.twoFactorEnabled = twoFactorEnabled;
    return User(std::move(fields));
}

User User::copyWithRecoveryCodes(std::optional<RecoveryCodeCount> recoveryCodes) const
{
    Fields fields = m_fields;
    fields.recoveryCodes = recoveryCodes;
    return User(std::move(fields));
}

QString User::displayName() const
{
    // Only an empty name falls back to the email; a name of white space is kept.
    return m_fields.fullName.isEmpty() ? m_fields.email : m_fields.fullName;
}

QString User::initials() const
{
    // Compiled once for all calls; the Unicode option lets \s match non-ASCII spaces too.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = displayName().split(whiteSpace, Qt::SkipEmptyParts);
    // A name of only white space, or an empty name and email, leaves no words.
    if (words.isEmpty())
        return QStringLiteral("?");
    // One word gives its first two letters, so "ada" gives AD; more give the first letters of the
    // first and last, so "Mary Ann Smith" gives MS.
    if (words.size() == 1)
        return words.first().left(2).toUpper();
    return (words.first().left(1) + words.last().left(1)).toUpper();
}
