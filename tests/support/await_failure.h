#pragma once

#include "await_task.h"

#include <optional>

// Runs a task to completion and returns the error of type Error it failed with; absent when it
// succeeded. Other errors propagate. For tests only.
template<typename Error, typename T>
std::optional<Error> awaitFailure(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const Error &error) {
        return error;
    }
    return std::nullopt;
}
