/*
 * Adapts one Connection to cpp-httplib's Stream for a single request. Every read uses the one
 * deadline fixed for the whole request, and each chunk read is counted against the head limits, or
 * against the body limit once beginBody has been called. When a request in progress runs out of
 * time or overruns a limit, refuse writes a JSON error reply with Connection: close and sets
 * refused_. From then on every read and write returns -1, so cpp-httplib stops.
 */
#include "net/request_stream.h"

#include "http/status_text.h"

#include <netdb.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace obralin::server {
namespace {

// getpeername or getsockname.
using NameLookup = int(int, sockaddr *, socklen_t *);

// Leaves ip and port as they were when either lookup fails. The numeric flags avoid any DNS query,
// and they make the service string a port number that stoi can parse.
void describeAddress(int socket, NameLookup *lookUp, std::string &ip, int &port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    if (lookUp(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || ::getnameinfo(reinterpret_cast<sockaddr *>(&address), length, host.data(), host.size(), service.data(),
                         service.size(), NI_NUMERICHOST | NI_NUMERICSERV)
            != 0)
        return;
    ip = host.data();
    port = std::stoi(service.data());
}

} // namespace

RequestStream::RequestStream(Connection &connection, const ConnectionLimits &limits,
                             Connection::SteadyClock::time_point deadline)
    : connection_(connection)
    , limits_(limits)
    , deadline_(deadline)
{
}

void RequestStream::beginBody(const httplib::Request &request)
{
    inBody_ = true;
    // Only a chunked body, or one with no Content-Length, gets a limit here. Otherwise bodyLimit_
    // stays empty, and withinLimits counts the bytes but never refuses them.
    if (request.has_header("Transfer-Encoding") || !request.has_header("Content-Length"))
        bodyLimit_ = limits_.bodyBytes;
}

bool RequestStream::is_readable() const
{
    // Passing the present moment as the limit gives the wait no time to run on.
    return !refused_ && connection_.waitReadable(Connection::SteadyClock::now());
}

bool RequestStream::is_writable() const
{
    return !refused_ && connection_.isWritable();
}

ssize_t RequestStream::read(char *destination, size_t size)
{
    if (refused_)
        return -1;
    // Every read shares the same deadline_, so a client sending one byte at a time cannot stretch
    // the request past it.
    const ssize_t count = connection_.read(destination, size, deadline_);
    if (count <= 0) {
        // A request begun but not finished in time is answered; silence before it is merely idle.
        if (count < 0 && headBytes_ > 0 && Connection::SteadyClock::now() >= deadline_)
            refuse(408);
        // Zero (the peer closed) and -1 both pass to cpp-httplib. A timeout before any head byte
        // returns -1 without a reply.
        return count;
    }
    // A chunk that crosses a limit yields -1 after the refusal has been written, so its bytes
    // never reach the parser.
    return withinLimits(destination, static_cast<std::size_t>(count)) ? count : -1;
}

ssize_t RequestStream::write(const char *data, size_t size)
{
    // After a refusal cpp-httplib would add a reply of its own: the client has had one already.
    if (refused_ || !connection_.writeAll(data, size, Connection::SteadyClock::now() + limits_.writeTimeout))
        return -1;
    return static_cast<ssize_t>(size);
}

void RequestStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    describeAddress(connection_.socket(), ::getpeername, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    describeAddress(connection_.socket(), ::getsockname, ip, port);
}

socket_t RequestStream::socket() const
{
    return connection_.socket();
}

bool RequestStream::withinLimits(const char *data, std::size_t size)
{
    if (inBody_) {
        // These are raw bytes read, chunk-size lines included. With the defaults, a chunked body
        // reaching 65537 bytes is answered with 413.
        bodyBytes_ += size;
        if (bodyLimit_ && bodyBytes_ > *bodyLimit_)
            refuse(413);
    } else {
        // With the default limits, a head of 16385 bytes, or one with 103 newlines (100 headers
        // plus 2), is refused.
        headBytes_ += size;
        headLines_ += static_cast<std::size_t>(std::count(data, data + size, '\n'));
        // The request line and the blank line that ends the head come on top of the headers.
        if (headBytes_ > limits_.headBytes || headLines_ > limits_.headerCount + 2)
            refuse(431);
    }
    return !refused_;
}

void RequestStream::refuse(int status)
{
    // The body is {"detail": status text}, and Content-Length is taken from its size.
    const std::string body = nlohmann::json{{"detail", statusText(status)}}.dump();
    const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + std::string(statusText(status))
        + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
    connection_.writeAll(reply.data(), reply.size(), Connection::SteadyClock::now() + limits_.writeTimeout);
    // This is set whether or not the reply got out, so the connection ends either way.
    refused_ = true;
}

} // namespace obralin::server
