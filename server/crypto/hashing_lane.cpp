#include "crypto/hashing_lane.h"

#include <algorithm>
#include <thread>

namespace obralin::server {

// Sizes the lane from the hardware threads: eight threads give seven slots, one thread gives one.
HashingLane::HashingLane()
    : slots_(static_cast<std::ptrdiff_t>(std::max(1u, std::thread::hardware_concurrency() - 1)))
{
}

} // namespace obralin::server
