#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>

using FailureHandler = std::function<void(const std::exception_ptr &failure)>;

// Lets a task run on that nobody awaits, such as one a slot or a signal starts. QCoro drops
// the failure of a task nobody awaits; this hands it to onFailure instead.
void runUnawaited(QCoro::Task<> task, FailureHandler onFailure);

// For work whose outcome nobody is shown: writes the failure to the debug log, after the words
// saying what failed.
FailureHandler logFailureAs(QString whatFailed);
