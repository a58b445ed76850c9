/*
 * Turns a failed exchange into the ApiException that screens show. fromTransportError gives each
 * timeout, certificate, cancellation and connection failure a fixed catalogue text. A bad status
 * or an unclassified failure goes to fromReply instead, which reads the reply body for a message
 * and per-field errors. The TransportError is attached in every case. userMessage unwraps any
 * captured failure for display.
 */
#include "core/network/api_exception.h"

#include "core/network/api_messages.h"
#include "core/network/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace {

// Joins each item's text in order; an empty array gives an empty string.
QString joined(const QJsonArray &items, const QString &separator, QString (*itemText)(const QJsonValue &))
{
    QStringList texts;
    for (const QJsonValue &item : items)
        texts.append(itemText(item));
    return texts.join(separator);
}

// A validation error list names each problem in an object's "msg".
QString problemText(const QJsonValue &item)
{
    // An item that is not an object, or whose "msg" is missing or null, is shown whole; a plain
    // string in the list, for example, is shown as is.
    const QJsonValue problem = item.toObject().value(QLatin1StringView("msg"));
    return JsonFields::textForm(problem.isNull() || problem.isUndefined() ? item : problem);
}

// Precedence: "detail" as text, "detail" as a non-empty list, "message", "error". None when
// the body names no problem.
std::optional<QString> messageOf(const QJsonObject &body)
{
    const QJsonValue detail = body.value(QLatin1StringView("detail"));
    if (detail.isString())
        return detail.toString();
    // An empty "detail" list falls through to "message" and "error" rather than giving an empty
    // message.
    if (detail.isArray() && !detail.toArray().isEmpty())
        return joined(detail.toArray(), QStringLiteral("\n"), problemText);
    const QJsonValue stated = JsonFields::first(body, {u"message", u"error"});
    // Only an undefined result gives none; any other value, null included, is rendered by
    // textForm.
    if (stated.isUndefined())
        return std::nullopt;
    return JsonFields::textForm(stated);
}

// The member a validation problem is about: the last part of its location, such as
// ["body", "password"], when that is a name and follows the part of the request.
std::optional<QString> problemField(const QJsonValue &item)
{
    const QJsonArray location = item.toObject().value(QLatin1StringView("loc")).toArray();
    // ["body", "password"] gives "password"; a one-part ["password"] or a numeric last part, as in
    // ["body", "items", 0], gives none.
    if (location.size() < 2 || !location.last().isString())
        return std::nullopt;
    return location.last().toString();
}

std::optional<QMap<QString, QString>> fieldErrorsOf(const QJsonObject &body)
{
    // A QMap keeps the fields sorted and gathers several problems for the same field, which are
    // joined by newlines below.
    QMap<QString, QStringList> problems;
    for (const QJsonValue &item : body.value(QLatin1StringView("detail")).toArray()) {
        if (const std::optional<QString> field = problemField(item))
            problems[*field].append(problemText(item));
    }
    const QJsonValue errors = body.value(QLatin1StringView("errors"));
    // None only when no problem names a field and there is no "errors" object; an empty "errors"
    // object still gives an empty map.
    if (problems.isEmpty() && !errors.isObject())
        return std::nullopt;
    QMap<QString, QString> fieldErrors;
    for (auto it = problems.cbegin(); it != problems.cend(); ++it)
        fieldErrors.insert(it.key(), it.value().join(QLatin1Char('\n')));
    // The service's own map names its members outright, so it has the last word.
    const QJsonObject byField = errors.toObject();
    for (auto it = byField.begin(); it != byField.end(); ++it) {
        // insert replaces any text the detail list gave the same field. Lists are joined with ",
        // ", so {"email": ["taken", "too long"]} gives "taken, too long".
        fieldErrors.insert(it.key(),
                           it.value().isArray()
                               ? joined(it.value().toArray(), QStringLiteral(", "), JsonFields::textForm)
                               : JsonFields::textForm(it.value()));
    }
    return fieldErrors;
}

} // namespace

ApiException::ApiException(QString message, std::optional<int> statusCode, std::optional<QMap<QString, QString>> errors)
    : std::runtime_error(message.toStdString())
    , m_message(std::move(message))
    , m_statusCode(statusCode)
    , m_errors(std::move(errors))
{
}

ApiException ApiException::fromTransportError(const TransportError &error)
{
    // The lambda picks the case, so the transport error is attached in one place, whichever branch
    // built the exception.
    ApiException exception = [&error] {
        using Kind = TransportError::Kind;
        switch (error.kind()) {
        case Kind::ConnectionTimeout:
        case Kind::ReceiveTimeout:
            return ApiException(ApiMessages::timeout());
        case Kind::BadCertificate:
            return ApiException(ApiMessages::badCertificate());
        case Kind::Cancelled:
            return ApiException(ApiMessages::cancelled());
        case Kind::ConnectionFailed:
            return ApiException(ApiMessages::connectionFailed());
        // Only failureOf's BadStatus carries a reply; an Other without one gets the unknown-error
        // text and no status.
        case Kind::BadStatus:
        case Kind::Other:
            break;
        }
        return fromReply(error.reply());
    }();
    // Set after construction, so every kind keeps the original failure for callers that inspect
    // it.
    exception.m_transportError = error;
    return exception;
}

ApiException ApiException::fromReply(const std::optional<ApiReply> &reply)
{
    // The status is present only with a reply; a body that is not an object, such as text or a
    // list, gives neither a message nor field errors.
    const std::optional<int> statusCode = reply ? std::optional(reply->statusCode) : std::nullopt;
    std::optional<QString> stated;
    std::optional<QMap<QString, QString>> errors;
    if (reply && reply->body.isObject()) {
        stated = messageOf(reply->body.toObject());
        errors = fieldErrorsOf(reply->body.toObject());
    }
    // A 401 that does not say why is taken for a rejected sign-in.
    if (statusCode == 401 && (!stated || *stated == ApiMessages::unknownError()))
        return ApiException(ApiMessages::wrongCredentials(), statusCode, std::move(errors));
    // A 422 with {"detail": "Email taken"} gives that text with status 422, and a 500 with a text
    // body gives the unknown-error text. For a 401, a service message that equals the
    // unknown-error text verbatim is treated as unexplained.
    return ApiException(stated ? *std::move(stated) : ApiMessages::unknownError(), statusCode, std::move(errors));
}

std::optional<QString> userMessage(const std::exception_ptr &failure)
{
    try {
        // Rethrowing is the only way to see the type behind an exception_ptr; every other type,
        // non-std ones included, gives none.
        std::rethrow_exception(failure);
    } catch (const ApiException &exception) {
        return exception.message();
    } catch (...) {
        return std::nullopt;
    }
}

QString userMessage(const std::exception_ptr &failure, const QString &fallback)
{
    // An ApiException with an empty message keeps it, since only an absent message falls back.
    return userMessage(failure).value_or(fallback);
}
