#pragma once

#include "net/connection.h"
#include "net/connection_limits.h"

#include <httplib.h>

#include <optional>
#include <string_view>

namespace obralin::server {

// What cpp-httplib reads one request from and writes its reply to. It holds the request to the
// connection's limits: a request that runs out of time or overruns a size limit is answered here
// (408, 431 or 413), and the connection is to be closed.
class RequestStream final : public httplib::Stream
{
public:
    RequestStream(Connection &connection, const ConnectionLimits &limits, Connection::SteadyClock::time_point deadline);

    // The head has been parsed: later bytes are the body. A body of a declared length is bounded by
    // cpp-httplib (413 after reading it); one without (chunked, or up to the end) is bounded here.
    void beginBody(const httplib::Request &request);
    bool refused() const { return refused_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *destination, size_t size) override;
    ssize_t write(const char *data, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override;

private:
    // Whether the bytes just read keep the request within its limits; answers it when not.
    bool withinLimits(const char *data, std::size_t size);
    void refuse(int status);

    Connection &connection_;
    const ConnectionLimits &limits_;
    Connection::SteadyClock::time_point deadline_;
    bool inBody_ = false;
    std::size_t headBytes_ = 0;
    std::size_t headLines_ = 0;
    std::size_t bodyBytes_ = 0;
    std::optional<std::size_t> bodyLimit_;
    bool refused_ = false;
};

} // namespace obralin::server
