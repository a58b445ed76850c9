/*
 * Wraps one accepted socket, switched to non-blocking mode, with optional TLS layered over it.
 * Every handshake, read and write becomes a loop that retries until a deadline. When an operation
 * would block, waitFor polls in slices of at most 100 ms and checks the stopping callback before
 * each slice, so a stopping service ends a wait within about one slice. read() serves data from an
 * internal buffer, and waitReadable treats bytes already buffered, or held by TLS, as readable.
 * tlsOutcome maps each TLS result to one of four outcomes that drive these loops.
 */
#include "net/connection.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace obralin::server {
namespace {

using namespace std::chrono_literals;

// Waits are cut into slices this long so that a stopping service is noticed quickly.
constexpr auto waitSlice = 100ms;

} // namespace

// Takes ownership of the socket, which the destructor closes. A null tls gives a plain connection,
// and every method then takes its non-TLS branch.
Connection::Connection(int socket, SSL_CTX *tls, std::function<bool()> stopping)
    : socket_(socket)
    , tls_(tls != nullptr ? SSL_new(tls) : nullptr, &SSL_free)
    , stopping_(std::move(stopping))
{
    ::fcntl(socket_, F_SETFL, ::fcntl(socket_, F_GETFL) | O_NONBLOCK);
    // A reply goes out in several writes; without this each later one waits for a delayed ACK.
    const int on = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (tls_)
        SSL_set_fd(tls_.get(), socket_);
}

Connection::~Connection()
{
    // A close_notify is only sent after a completed handshake.
    if (tls_ && SSL_is_init_finished(tls_.get()) == 1)
        SSL_shutdown(tls_.get()); // one attempt at a close_notify; nobody waits for the answer
    // Frees the TLS state before the descriptor it is bound to is shut down and closed.
    tls_.reset();
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
}

// Repeats SSL_accept, waiting in whichever direction it asks for, until the handshake completes or
// fails, or a deadline or stop ends a wait. A plain connection returns true at once.
bool Connection::handshake(SteadyClock::time_point deadline)
{
    if (!tls_)
        return true;
    for (;;) {
        switch (tlsOutcome(SSL_accept(tls_.get()))) {
        case Outcome::Done:
            return true;
        case Outcome::WaitToRead:
            if (!waitFor(POLLIN, deadline))
                return false;
            break;
        case Outcome::WaitToWrite:
            if (!waitFor(POLLOUT, deadline))
                return false;
            break;
        case Outcome::Failed:
            return false;
        }
    }
}

bool Connection::waitReadable(SteadyClock::time_point until)
{
    // Data the TLS layer has already decrypted is no longer in the socket, so polling alone would
    // miss it and wait for nothing.
    if (bufferStart_ < bufferEnd_ || (tls_ && SSL_pending(tls_.get()) > 0))
        return true;
    return waitFor(POLLIN, until);
}

// Serves data from the buffer first, and refills the whole buffer from the peer only when it is
// empty. For example, size 10 with 100 bytes buffered returns 10 and leaves 90 for later calls.
// Returns 0 when the peer has closed and -1 on error, timeout or stop.
ssize_t Connection::read(char *destination, std::size_t size, SteadyClock::time_point until)
{
    if (bufferStart_ == bufferEnd_) {
        const ssize_t count = readFromPeer(buffer_.data(), buffer_.size(), until);
        if (count <= 0)
            return count;
        bufferStart_ = 0;
        bufferEnd_ = static_cast<std::size_t>(count);
    }
    const std::size_t count = std::min(size, bufferEnd_ - bufferStart_);
    std::memcpy(destination, buffer_.data() + bufferStart_, count);
    bufferStart_ += count;
    return static_cast<ssize_t>(count);
}

// Returns 0 for an orderly close, which is a TLS close_notify or recv returning 0. Returns -1 for
// any other failure, a timeout or a stop.
ssize_t Connection::readFromPeer(char *destination, std::size_t size, SteadyClock::time_point until)
{
    for (;;) {
        if (tls_) {
            const int result = SSL_read(tls_.get(), destination, static_cast<int>(size));
            const Outcome outcome = tlsOutcome(result);
            if (outcome == Outcome::Done)
                return result;
            if (outcome == Outcome::Failed)
                return SSL_get_error(tls_.get(), result) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
            // SSL_read can ask to wait for either direction, so the wait follows the outcome
            // rather than always waiting to read.
            if (!waitFor(outcome == Outcome::WaitToRead ? POLLIN : POLLOUT, until))
                return -1;
        } else {
            const ssize_t result = ::recv(socket_, destination, size, 0);
            if (result >= 0)
                return result;
            // On would-block or EINTR, the loop polls and then retries recv; any other errno ends
            // the read.
            if ((errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || !waitFor(POLLIN, until))
                return -1;
        }
    }
}

// A partial write only advances written, and the loop resends the rest. A false return leaves an
// unknown amount already sent.
bool Connection::writeAll(const char *data, std::size_t size, SteadyClock::time_point until)
{
    std::size_t written = 0;
    while (written < size) {
        const std::size_t remaining = size - written;
        if (tls_) {
            const int result = SSL_write(tls_.get(), data + written, static_cast<int>(remaining));
            const Outcome outcome = tlsOutcome(result);
            if (outcome == Outcome::Done)
                written += static_cast<std::size_t>(result);
            else if (outcome == Outcome::Failed || !waitFor(outcome == Outcome::WaitToRead ? POLLIN : POLLOUT, until))
                return false;
        } else {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a
            // SIGPIPE.
            const ssize_t result = ::send(socket_, data + written, remaining, MSG_NOSIGNAL);
            if (result >= 0)
                written += static_cast<std::size_t>(result);
            else if ((errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || !waitFor(POLLOUT, until))
                return false;
        }
    }
    return true;
}

// Checks with a zero timeout and never waits.
bool Connection::isWritable() const
{
    pollfd entry{socket_, POLLOUT, 0};
    return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLOUT) != 0;
}

// SSL_get_error reads the state left by the most recent TLS call on this connection, so this must
// be called right after that call.
Connection::Outcome Connection::tlsOutcome(int result) const
{
    if (result > 0)
        return Outcome::Done;
    switch (SSL_get_error(tls_.get(), result)) {
    case SSL_ERROR_WANT_READ:
        return Outcome::WaitToRead;
    case SSL_ERROR_WANT_WRITE:
        return Outcome::WaitToWrite;
    default:
        return Outcome::Failed;
    }
}

// Returns true when the socket reports the requested event, or a hangup or error that the next
// call will surface. Returns false on stop, on a poll failure, or when the deadline passes with
// nothing ready.
bool Connection::waitFor(short events, SteadyClock::time_point until) const
{
    for (;;) {
        if (stopping_())
            return false;
        // Once past `until`, one look without waiting still tells whether the socket is ready.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - SteadyClock::now());
        pollfd entry{socket_, events, 0};
        // For example, with 250 ms left the waits are 100, 100 and then 50 ms. A deadline already
        // past gives one poll with a timeout of 0.
        const int ready = ::poll(&entry, 1, static_cast<int>(std::clamp(left, 0ms, waitSlice).count()));
        if (ready > 0)
            return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
        // EINTR simply retries. A poll that found nothing after the deadline had already passed
        // counts as a timeout.
        if ((ready < 0 && errno != EINTR) || left <= 0ms)
            return false;
    }
}

} // namespace obralin::server
