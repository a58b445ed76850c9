#include "raw_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace obralin::testing {

RawConnection::RawConnection(int port)
    : socket_(::socket(AF_INET, SOCK_STREAM, 0))
{
    // OpenSSL writes to the socket without MSG_NOSIGNAL: a service that has hung up on an oversized
    // request must fail the write, not end the test run.
    std::signal(SIGPIPE, SIG_IGN);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket_ < 0 || ::connect(socket_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        if (socket_ >= 0)
            ::close(socket_);
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
}

RawConnection::~RawConnection()
{
    tls_.reset();
    ::close(socket_);
}

bool RawConnection::startTls(const std::filesystem::path &caCertificate, const TlsSettings &settings)
{
    context_.reset(SSL_CTX_new(TLS_client_method()));
    SSL_CTX_load_verify_locations(context_.get(), caCertificate.c_str(), nullptr);
    SSL_CTX_set_verify(context_.get(), SSL_VERIFY_PEER, nullptr);
    if (settings.maximumVersion != 0)
        SSL_CTX_set_max_proto_version(context_.get(), settings.maximumVersion);
    // Old protocol versions and ciphers are off at OpenSSL's default security level.
    SSL_CTX_set_security_level(context_.get(), 0);
    if (!settings.tls12Ciphers.empty())
        SSL_CTX_set_cipher_list(context_.get(), settings.tls12Ciphers.c_str());
    tls_.reset(SSL_new(context_.get()));
    SSL_set_fd(tls_.get(), socket_);
    SSL_set_tlsext_host_name(tls_.get(), "localhost");
    return SSL_connect(tls_.get()) == 1;
}

std::string RawConnection::cipher() const
{
    return SSL_get_cipher_name(tls_.get());
}

bool RawConnection::send(std::string_view bytes)
{
    if (tls_)
        return SSL_write(tls_.get(), bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::string RawConnection::receiveUntilClosed(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string received;
    std::array<char, 4096> buffer{};
    while (!closed_) {
        // Once the time is over it still takes what has already arrived: a time-out of zero looks once.
        const auto left = std::max(std::chrono::milliseconds::zero(),
                                   std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
        pollfd entry{socket_, POLLIN, 0};
        if (!(tls_ && SSL_pending(tls_.get()) > 0) && ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            break;
        const int count = tls_ ? readTlsWithoutWaiting(buffer.data(), buffer.size())
                               : static_cast<int>(::recv(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT));
        if (count > 0)
            received.append(buffer.data(), static_cast<std::size_t>(count));
        else if (count == 0 || errno != EAGAIN)
            closed_ = true;
    }
    return received;
}

int RawConnection::readTlsWithoutWaiting(char *destination, std::size_t size)
{
    // What made the socket readable may have been a TLS message without data (a session ticket).
    const int flags = ::fcntl(socket_, F_GETFL);
    ::fcntl(socket_, F_SETFL, flags | O_NONBLOCK);
    const int count = SSL_read(tls_.get(), destination, static_cast<int>(size));
    const int error = SSL_get_error(tls_.get(), count);
    ::fcntl(socket_, F_SETFL, flags);
    errno = count <= 0 && error == SSL_ERROR_WANT_READ ? EAGAIN : 0;
    return count;
}

bool RawConnection::closedWithin(std::chrono::milliseconds timeout)
{
    receiveUntilClosed(timeout);
    return closed_;
}

} // namespace obralin::testing
