#pragma once

#include <exception>
#include <optional>
#include <utility>

// The state of an asynchronous controller: loading, data or error.
//
// An error keeps the last value the controller had. A loading state may keep what came
// before it: while a refresh runs it keeps the previous value or error ("refreshing", and
// views keep showing them); when the controller is rebuilt it keeps the previous value
// only, and views show their loading view.
template<typename T>
class AsyncState
{
public:
    enum class View { Loading, Error, Data };

    static AsyncState loading() { return AsyncState(); }

    static AsyncState data(T value)
    {
        AsyncState state;
        state.m_loading = false;
        state.m_value = std::move(value);
        return state;
    }

    static AsyncState failure(std::exception_ptr error, std::optional<T> lastValue = std::nullopt)
    {
        AsyncState state;
        state.m_loading = false;
        state.m_error = std::move(error);
        state.m_value = std::move(lastValue);
        return state;
    }

    // Loading while a refresh runs: keeps both the value and the error.
    AsyncState refreshing() const
    {
        AsyncState state = *this;
        state.m_loading = true;
        state.m_refreshing = true;
        return state;
    }

    // Loading after a rebuild: keeps the value, drops the error.
    AsyncState reloading() const
    {
        AsyncState state;
        state.m_value = m_value;
        return state;
    }

    // The failure of the operation that followed this state; the value is kept.
    AsyncState failed(std::exception_ptr error) const { return failure(std::move(error), m_value); }

    bool isLoading() const { return m_loading; }
    bool isRefreshing() const { return m_refreshing; }
    bool hasError() const { return static_cast<bool>(m_error); }
    bool hasValue() const { return m_value.has_value(); }
    std::exception_ptr error() const { return m_error; }

    // The value, also one kept by a loading or error state.
    const std::optional<T> &currentValue() const { return m_value; }

    // Which of a loading, an error and a data view a view that offers all three shows.
    View view() const
    {
        if (m_loading && !m_refreshing)
            return View::Loading;
        if (m_error)
            return View::Error;
        if (m_loading && !m_value)
            return View::Loading;
        return View::Data;
    }

private:
    AsyncState() = default;

    bool m_loading = true;
    bool m_refreshing = false;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};
