/*
 * Reads typed fields from JSON objects, trying keys in order and taking the first one present and
 * not null through firstEntry. Each typed reader then checks the value's type and throws a
 * FormatError naming the matched key when the type is wrong, while a missing field gives absent or
 * empty. integer decides whether a number is whole for count, textForm and localDateTime. Times
 * come from epoch numbers or ISO 8601 text, six-digit years included.
 */
#include "core/network/json_fields.h"

#include "core/network/format_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QVariant>

#include <limits>
#include <stdexcept>

namespace {

// Numbers this large are milliseconds; up to it they are seconds.
constexpr qint64 largestSecondsValue = 1'000'000'000'000;

// The message names the key that matched, so with keys {"id", "userId"} a wrong "userId" reports
// "userId", not the first key asked for.
[[noreturn]] void throwWrongType(QStringView key, const char *expected)
{
    throw FormatError(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1StringView(expected)).toStdString());
}

// The first key present and not null, with its value.
std::optional<std::pair<QStringView, QJsonValue>> firstEntry(const QJsonObject &object,
                                                             std::initializer_list<QStringView> keys)
{
    // Keys are tried in the order given, and a null counts as missing, so {"a": null, "b": 1} read
    // with a, b gives b.
    for (const QStringView key : keys) {
        const QJsonValue value = object.value(key);
        if (!value.isUndefined() && !value.isNull())
            return std::pair(key, value);
    }
    return std::nullopt;
}

// The instants a date can hold: 100,000,000 days either side of the epoch.
constexpr qint64 largestMilliseconds = 8'640'000'000'000'000;

// A value up to 10^12 is scaled from seconds, so 1,700,000,000 becomes 1,700,000,000,000 ms, while
// 1,700,000,000,000 is above the bound and is used as milliseconds unchanged.
QDateTime fromEpoch(qint64 value)
{
    qint64 milliseconds = value;
    // Very negative values also count as seconds, so the multiplication can overflow qint64; that
    // and the date range below both throw rather than give an invalid time.
    if (value <= largestSecondsValue && qMulOverflow(value, qint64(1000), &milliseconds))
        throw std::range_error("time value out of range");
    if (milliseconds < -largestMilliseconds || milliseconds > largestMilliseconds)
        throw std::range_error("time value out of range");
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC).toLocalTime();
}

// ISO 8601 text whose year has more than four digits, in the expanded form
// "+033658-09-27T03:46:40.000": a sign and six digits, numbered astronomically (0 is 1 BC).
// Qt reads four-digit years only, so the time of day and the zone are read on a day without a
// change to or from summer time, then put on the real date.
QDateTime fromExpandedIso(const QString &text)
{
    static const QRegularExpression expanded(QStringLiteral("^([+-]\\d{6})-(\\d\\d)-(\\d\\d)(?:T(.*))?$"));
    const QRegularExpressionMatch match = expanded.match(text);
    if (!match.hasMatch())
        return {};
    const int isoYear = match.captured(1).toInt();
    // Qt's calendar has no year 0, so astronomical years at or below 0 move down one: "+000000"
    // becomes Qt year -1 and "-000001" becomes -2.
    const QDate date(isoYear <= 0 ? isoYear - 1 : isoYear, match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return {};
    if (!match.hasCaptured(4))
        return QDateTime(date, QTime(0, 0));
    const QDateTime clock = QDateTime::fromString(QStringLiteral("2000-01-01T") + match.captured(4), Qt::ISODateWithMs);
    if (!clock.isValid())
        return {};
    // A parsed fixed offset is carried over; for UTC or local time the offset argument is not used
    // and is given as 0.
    return QDateTime(date, clock.time(), clock.timeSpec(),
                     clock.timeSpec() == Qt::OffsetFromUTC ? clock.offsetFromUtc() : 0);
}

} // namespace

namespace JsonFields {

QJsonValue first(const QJsonObject &object, std::initializer_list<QStringView> keys)
{
    const auto entry = firstEntry(object, keys);
    return entry ? entry->second : QJsonValue(QJsonValue::Undefined);
}

std::optional<QString> text(const QJsonObject &object, std::initializer_list<QStringView> keys)
{
    const auto entry = firstEntry(object, keys);
    if (!entry)
        return std::nullopt;
    if (!entry->second.isString())
        throwWrongType(entry->first, "text");
    return entry->second.toString();
}

std::optional<bool> boolean(const QJsonObject &object, std::initializer_list<QStringView> keys)
{
    const auto entry = firstEntry(object, keys);
    if (!entry)
        return std::nullopt;
    if (!entry->second.isBool())
        throwWrongType(entry->first, "a boolean");
    return entry->second.toBool();
}

std::optional<int> count(const QJsonObject &object, std::initializer_list<QStringView> keys)
{
    const auto entry = firstEntry(object, keys);
    if (!entry)
        return std::nullopt;
    const std::optional<qint64> whole = integer(entry->second);
    // Fractions, negatives, values above INT_MAX and non-numbers all throw, so 3.5, -1 and "3" are
    // rejected while 0 and 2147483647 pass.
    if (!whole || *whole < 0 || *whole > std::numeric_limits<int>::max())
        throwWrongType(entry->first, "a count");
    return static_cast<int>(*whole);
}

QJsonArray list(const QJsonObject &object, std::initializer_list<QStringView> keys)
{
    const auto entry = firstEntry(object, keys);
    // Missing gives an empty list, so callers cannot tell an absent field from [].
    if (!entry)
        return {};
    if (!entry->second.isArray())
        throwWrongType(entry->first, "a list");
    return entry->second.toArray();
}

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Whole numbers take the integer path, so large ones keep all their digits instead of
        // passing through a double, which is exact only up to 2^53.
        if (const std::optional<qint64> whole = integer(value))
            return QString::number(*whole);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // Null and undefined both give the word null.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

std::optional<QString> textForm(const QJsonObject &object, std::initializer_list<QStringView> keys)
{
    const auto entry = firstEntry(object, keys);
    if (!entry)
        return std::nullopt;
    return textForm(entry->second);
}

std::optional<qint64> integer(const QJsonValue &value)
{
    // The parser keeps a number as a 64-bit integer exactly when it has no fraction and fits.
    const QVariant number = value.toVariant();
    // A whole number too large for 64 bits, or any value that is not a number, gives a variant of
    // another type and so no value.
    if (number.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return number.toLongLong();
}

std::optional<QDateTime> localDateTime(const QJsonValue &value)
{
    // Integers are tried first, so a number always counts as an epoch value; a fractional number
    // such as 1.5 is neither integer nor text and gives absent.
    if (const std::optional<qint64> whole = integer(value))
        return fromEpoch(*whole);
    if (!value.isString())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // Qt's ISO reader fails on six-digit years, so the expanded form is tried only after it fails.
    if (!parsed.isValid())
        parsed = fromExpandedIso(value.toString());
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

} // namespace JsonFields
