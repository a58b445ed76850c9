/*
 * Clock whose now() reads the system wall clock.
 */
#pragma once

#include "core/clock.h"

namespace obralin::server {

class SystemClock final : public Clock
{
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

} // namespace obralin::server
