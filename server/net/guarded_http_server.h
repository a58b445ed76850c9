#pragma once

#include "net/connection_limits.h"
#include "net/tls_context.h"

#include <httplib.h>

#include <memory>

namespace obralin::server {

// cpp-httplib's server with the connection handling replaced: each connection runs under
// ConnectionLimits (a deadline per request, bounded head and body), replies go out without
// Nagle's delay, TLS follows TlsContext, and the listening port can be taken again at once
// after a restart.
class GuardedHttpServer final : public httplib::Server
{
public:
    // Without `tls` it speaks plain HTTP.
    GuardedHttpServer(std::unique_ptr<TlsContext> tls, ConnectionLimits limits);

private:
    bool process_and_close_socket(socket_t socket) override;

    std::unique_ptr<TlsContext> tls_;
    ConnectionLimits limits_;
};

} // namespace obralin::server
