#pragma once

#include <QByteArray>
#include <QJsonValue>

// The body of a reply that says it is JSON: null when empty, the object or list it holds, or
// else its text, so that the caller meets a body that does not parse as a reply of the wrong
// shape.
QJsonValue jsonReplyBody(const QByteArray &bytes);
