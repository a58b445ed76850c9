#include "net/guarded_http_server.h"

#include "net/connection.h"
#include "net/request_stream.h"

#include <sys/socket.h>

#include <algorithm>
#include <thread>

namespace obralin::server {
namespace {

// A worker serves one connection at a time and mostly waits on the network; the slow, CPU-bound
// work (password hashing) has a lane of its own. So there are many more workers than cores, and
// a handful of slow or idle clients cannot take them all.
std::size_t connectionWorkers()
{
    return std::max<std::size_t>(32, 16 * std::thread::hardware_concurrency());
}

// cpp-httplib asks for SO_REUSEPORT, which lets a second service take the same port unnoticed
// yet does not let a restarted one bind while old connections linger in TIME_WAIT; SO_REUSEADDR does.
void allowImmediateRebind(socket_t socket)
{
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

} // namespace

GuardedHttpServer::GuardedHttpServer(std::unique_ptr<TlsContext> tls, ConnectionLimits limits)
    : tls_(std::move(tls))
    , limits_(limits)
{
    set_socket_options(allowImmediateRebind);
    new_task_queue = [] { return new httplib::ThreadPool(connectionWorkers()); };
    set_payload_max_length(limits_.bodyBytes);
    set_keep_alive_max_count(limits_.requestsPerConnection);
    set_keep_alive_timeout(limits_.idleTimeout.count());
}

bool GuardedHttpServer::process_and_close_socket(socket_t socket)
{
    Connection connection(socket, tls_ ? tls_->get() : nullptr, [this] { return svr_sock_ == INVALID_SOCKET; });
    auto deadline = Connection::SteadyClock::now() + limits_.requestDeadline;
    if (!connection.handshake(deadline))
        return false;
    for (std::size_t served = 0; served < limits_.requestsPerConnection; ++served) {
        if (served > 0) {
            if (!connection.waitReadable(Connection::SteadyClock::now() + limits_.idleTimeout))
                break;
            deadline = Connection::SteadyClock::now() + limits_.requestDeadline;
        }
        RequestStream stream(connection, limits_, deadline);
        const bool last = served + 1 == limits_.requestsPerConnection;
        bool clientCloses = false;
        const bool answered = process_request(stream, last, clientCloses,
                                              [&stream](httplib::Request &request) { stream.beginBody(request); });
        if (!answered || clientCloses || stream.refused())
            break;
    }
    return true;
}

} // namespace obralin::server
