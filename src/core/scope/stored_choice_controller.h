#pragma once

#include "core/scope/async_state.h"
#include "core/scope/state_notifier.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// A choice the user makes and the secure store keeps across restarts. Loading until the
// stored text has been read, then the choice it stands for; never an error. A choice made
// while the read is under way is newer than what the store held, and stays.
template<typename Choice>
class StoredChoiceController : public StateNotifier
{
public:
    using State = AsyncState<Choice>;
    using FromStorage = std::function<Choice(const std::optional<QString> &stored)>;

    const State &state() const { return m_state; }

protected:
    // Starts the read at once.
    StoredChoiceController(QCoro::Task<std::optional<QString>> storedText, FromStorage fromStorage)
    {
        build(std::move(storedText), std::move(fromStorage));
    }

    void choose(Choice choice)
    {
        m_state = State::data(std::move(choice));
        emit stateChanged();
    }

private:
    QCoro::Task<> build(QCoro::Task<std::optional<QString>> storedText, FromStorage fromStorage)
    {
        const QPointer<StateNotifier> self(this);
        const std::optional<QString> stored = co_await storedText;
        if (self && m_state.isLoading())
            choose(fromStorage(stored));
    }

    State m_state = State::loading();
};
