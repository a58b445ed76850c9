#pragma once

#include "core/network/transport_error.h"

#include <QMap>
#include <QString>

#include <exception>

#include <optional>
#include <stdexcept>

// The one error ApiClient throws for a failed exchange with the account service. Screens
// show `message` as it stands: a text of the catalogue in force for transport problems, else the
// service's own text.
class ApiException : public std::runtime_error
{
public:
    explicit ApiException(QString message, std::optional<int> statusCode = std::nullopt,
                          std::optional<QMap<QString, QString>> errors = std::nullopt);

    static ApiException fromTransportError(const TransportError &error);

    const QString &message() const { return m_message; }
    // Absent when there was no reply.
    std::optional<int> statusCode() const { return m_statusCode; }
    // Per-field messages, when the service sent them: its "errors" object by member name, and
    // the problems of a validation error list whose location ends in a member's name.
    const std::optional<QMap<QString, QString>> &errors() const { return m_errors; }
    // How the HTTP client saw the exchange fail, for one made from its failure.
    const std::optional<TransportError> &transportError() const { return m_transportError; }

private:
    static ApiException fromReply(const std::optional<ApiReply> &reply);

    QString m_message;
    std::optional<int> m_statusCode;
    std::optional<QMap<QString, QString>> m_errors;
    std::optional<TransportError> m_transportError;
};

// What the user is told of a failure: an ApiException's message as it stands, even empty, as
// it is worded for the user already. Any other failure has no words for the user; none.
std::optional<QString> userMessage(const std::exception_ptr &failure);
// The same, with the view's own text for a failure without words for the user.
QString userMessage(const std::exception_ptr &failure, const QString &fallback);
