#include "core/network/json_fields.h"

#include "core/network/format_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QVariant>

#include <stdexcept>

namespace {

// Numbers this large are milliseconds; up to it they are seconds.
constexpr qint64 largestSecondsValue = 1'000'000'000'000;

[[noreturn]] void throwWrongType(QStringView key, const char *expected)
{
    throw FormatError(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1StringView(expected)).toStdString());
}

// The first key present and not null, with its value.
std::optional<std::pair<QStringView, QJsonValue>> firstEntry(const QJsonObject &object,
                                                             std::initializer_list<QStringView> keys)
{
    for (const QStringView key : keys) {
        const QJsonValue value = object.value(key);
        if (!value.isUndefined() && !value.isNull())
            return std::pair(key, value);
    }
    return std::nullopt;
}

QDateTime fromEpoch(qint64 value)
{
    qint64 milliseconds = value;
    if (value <= largestSecondsValue && qMulOverflow(value, qint64(1000), &milliseconds))
        throw std::range_error("time value out of range");
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC).toLocalTime();
    if (!local.isValid())
        throw std::range_error("time value out of range");
    return local;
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

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        if (const std::optional<qint64> whole = integer(value))
            return QString::number(*whole);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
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
    if (number.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return number.toLongLong();
}

std::optional<QDateTime> localDateTime(const QJsonValue &value)
{
    if (const std::optional<qint64> whole = integer(value))
        return fromEpoch(*whole);
    if (!value.isString())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

} // namespace JsonFields
