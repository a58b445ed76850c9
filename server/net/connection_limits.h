#pragma once

#include <chrono>
#include <cstddef>

namespace obralin::server {

// What one client connection may cost the service before it is cut off.
struct ConnectionLimits
{
    // From the start of the TLS handshake, or from the first byte of a later request, until the
    // request has been read whole: a client that dribbles bytes cannot hold a worker for longer.
    std::chrono::seconds requestDeadline{10};
    // How long a kept-alive connection may sit idle between requests.
    std::chrono::seconds idleTimeout{5};
    std::chrono::seconds writeTimeout{5};
    std::size_t requestsPerConnection = 100;
    // The request line and all header lines together.
    std::size_t headBytes = 16 * 1024;
    std::size_t headerCount = 100;
    std::size_t bodyBytes = 64 * 1024;
};

} // namespace obralin::server
