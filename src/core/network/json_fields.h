#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <initializer_list>
#include <optional>

// Lenient reading of the service's replies and of records cached from them. A field may come
// under several keys; the first one present with a non-null value wins. A value of the wrong
// type is a FormatError.
namespace JsonFields {

// The value of the first key present and not null; undefined when there is none.
QJsonValue first(const QJsonObject &object, std::initializer_list<QStringView> keys);

// The text of the first key present and not null; absent when there is none.
std::optional<QString> text(const QJsonObject &object, std::initializer_list<QStringView> keys);
std::optional<bool> boolean(const QJsonObject &object, std::initializer_list<QStringView> keys);
// A number of things, written without a fraction, from 0 to the largest int.
std::optional<int> count(const QJsonObject &object, std::initializer_list<QStringView> keys);
// The list of the first key present and not null; empty when there is none.
QJsonArray list(const QJsonObject &object, std::initializer_list<QStringView> keys);

// Any value as text: a text as it stands, numbers and booleans as written in JSON, objects
// and lists as compact JSON.
QString textForm(const QJsonValue &value);
// The text form of the first key present and not null; absent when there is none.
std::optional<QString> textForm(const QJsonObject &object, std::initializer_list<QStringView> keys);

// The value of a JSON number written without a fraction that fits 64 bits.
std::optional<qint64> integer(const QJsonValue &value);

// A point in time as the service sends it, in local time. An integer up to 10^12 counts
// seconds since the Unix epoch, a larger one milliseconds (so both units read alike for any
// instant after September 2001). A text is ISO 8601, with or without a time of day, a
// fraction of a second and a zone; without a zone it is local time already. Null, a text that
// does not parse and any other value give absent; a year beyond four digits is read in ISO 8601's
// expanded form ("+033658-09-27T03:46:40.000"). An integer more than 100,000,000 days from the
// epoch throws std::range_error.
std::optional<QDateTime> localDateTime(const QJsonValue &value);

} // namespace JsonFields
