#pragma once

#include <openssl/ssl.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

namespace obralin::server {

// One accepted client socket, with TLS on top when the service has a context for it. Every wait
// has a deadline and ends early when the service stops; the socket is closed on destruction.
class Connection
{
public:
    using SteadyClock = std::chrono::steady_clock;

    // `tls` may be null for plain HTTP. `stopping` is asked while waiting.
    Connection(int socket, SSL_CTX *tls, std::function<bool()> stopping);
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    // Completes the TLS handshake (nothing to do without TLS); false when it fails or is too late.
    bool handshake(SteadyClock::time_point deadline);
    // True once there are bytes to read; false when `until` passes, the peer has gone or the service stops.
    bool waitReadable(SteadyClock::time_point until);
    // Bytes read (more than 0), 0 when the peer closed, -1 on an error or when `until` has passed.
    ssize_t read(char *destination, std::size_t size, SteadyClock::time_point until);
    bool writeAll(const char *data, std::size_t size, SteadyClock::time_point until);
    bool isWritable() const;

    int socket() const { return socket_; }

private:
    enum class Outcome { Done, WaitToRead, WaitToWrite, Failed };

    Outcome tlsOutcome(int result) const;
    bool waitFor(short events, SteadyClock::time_point until) const;
    ssize_t readFromPeer(char *destination, std::size_t size, SteadyClock::time_point until);

    int socket_;
    std::unique_ptr<SSL, decltype(&SSL_free)> tls_;
    std::function<bool()> stopping_;
    // Bytes read ahead for the parser, which asks for one byte at a time.
    std::array<char, 4096> buffer_{};
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
};

} // namespace obralin::server
