#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

// Runs work that a view's slot starts and nobody awaits. Its failure shows as the window's
// transient message, in place of the current one, while the view is still there: an
// ApiException's own message, else fallback, else the catalogue's unknown error.
void runShowingFailures(QWidget *view, QCoro::Task<> work, std::optional<QString> fallback = std::nullopt);
