#pragma once

#include "core/clock.h"

namespace obralin::testing {

// A clock that stands still until the test moves it.
class ManualClock final : public server::Clock {
public:
    explicit ManualClock(TimePoint start) : now_(start) {}

    TimePoint now() const override { return now_; }
    void advance(std::chrono::system_clock::duration step) { now_ += step; }

private:
    TimePoint now_;
};

} // namespace obralin::testing
