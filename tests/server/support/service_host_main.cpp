// obralin-service-host: runs local account services for tests that cannot (service_host.h).
//
//   obralin-service-host [--port N] [--port-file FILE] [--ca-file FILE]
//
// Listens on 127.0.0.1, on port N or, without it, on a free one. Once ready it writes the CA of
// its services to the CA file, then the port to the port file, whose appearance tells a script
// that both may be used. SIGTERM, SIGINT or a "quit" request stop it and all its services.

#include "service_host.h"

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

namespace {

using obralin::testing::ServiceHost;

constexpr std::size_t maximumRequestSize = 4096;

struct Arguments {
    int port = 0;
    std::filesystem::path portFile;
    std::filesystem::path caFile;
};

std::optional<Arguments> parseArguments(int argc, char **argv)
{
    Arguments arguments;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        const std::string_view value = argv[i + 1];
        if (flag == "--port") {
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), arguments.port);
            if (error != std::errc() || end != value.data() + value.size() || arguments.port < 0
                || arguments.port > 65535)
                return std::nullopt;
        } else if (flag == "--port-file") {
            arguments.portFile = value;
        } else if (flag == "--ca-file") {
            arguments.caFile = value;
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0)
        return std::nullopt;
    return arguments;
}

class Socket {
public:
    explicit Socket(int descriptor)
        : descriptor_(descriptor)
    {
    }
    Socket(Socket &&other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1))
    {
    }
    Socket &operator=(Socket &&) = delete;
    ~Socket()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

[[noreturn]] void throwErrno(const std::string &what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Close-on-exec, like every descriptor here: the services and oathtool must not keep a client's
// connection open after the host has answered.
Socket listenOnLoopback(int port)
{
    Socket listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (listener.descriptor() < 0)
        throwErrno("cannot create a socket");
    const int on = 1;
    ::setsockopt(listener.descriptor(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener.descriptor(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        throwErrno("cannot listen on 127.0.0.1:" + std::to_string(port));
    if (::listen(listener.descriptor(), SOMAXCONN) != 0)
        throwErrno("cannot listen");
    return listener;
}

int boundPort(const Socket &listener)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(listener.descriptor(), reinterpret_cast<sockaddr *>(&address), &size) != 0)
        throwErrno("cannot read the port");
    return ntohs(address.sin_port);
}

// Renamed into place, so that whoever waits for the file never reads half of it.
void writeFile(const std::filesystem::path &path, const std::string &content)
{
    const std::filesystem::path temporary = path.string() + ".tmp";
    std::ofstream(temporary) << content;
    std::filesystem::rename(temporary, path);
}

// The request line without its "\n"; nullopt when the client sent no whole line.
std::optional<std::string> readRequest(const Socket &client)
{
    // A client that connects and says nothing must not hold the host up for ever.
    const timeval patience{10, 0};
    ::setsockopt(client.descriptor(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::string received;
    std::array<char, 512> buffer{};
    while (received.find('\n') == std::string::npos && received.size() < maximumRequestSize) {
        const ssize_t count = ::recv(client.descriptor(), buffer.data(), buffer.size(), 0);
        if (count <= 0)
            return std::nullopt;
        received.append(buffer.data(), static_cast<std::size_t>(count));
    }
    const std::size_t end = received.find('\n');
    if (end == std::string::npos)
        return std::nullopt;
    return received.substr(0, end);
}

// A client that has gone away misses its reply; the host goes on.
void sendReply(const Socket &client, std::string_view reply)
{
    while (!reply.empty()) {
        const ssize_t count = ::send(client.descriptor(), reply.data(), reply.size(), MSG_NOSIGNAL);
        if (count <= 0)
            return;
        reply.remove_prefix(static_cast<std::size_t>(count));
    }
}

// Only there so that a shutdown signal interrupts the wait for a connection instead of killing
// the host with its services still running.
void onShutdownSignal(int) {}

int run(const Arguments &arguments)
{
    // Blocked but while waiting for a connection, so a request under way is answered whole.
    sigset_t shutdownSignals;
    sigemptyset(&shutdownSignals);
    sigaddset(&shutdownSignals, SIGINT);
    sigaddset(&shutdownSignals, SIGTERM);
    sigset_t whileWaiting;
    ::sigprocmask(SIG_BLOCK, &shutdownSignals, &whileWaiting);
    struct sigaction action {};
    action.sa_handler = onShutdownSignal;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);

    ServiceHost host;
    const Socket listener = listenOnLoopback(arguments.port);
    const int port = boundPort(listener);
    if (!arguments.caFile.empty())
        std::filesystem::copy_file(host.caCertificatePath(), arguments.caFile,
                                   std::filesystem::copy_options::overwrite_existing);
    if (!arguments.portFile.empty())
        writeFile(arguments.portFile, std::to_string(port) + "\n");
    std::cout << "obralin-service-host listening on 127.0.0.1:" << port << std::endl;

    while (!host.quitting()) {
        pollfd waitingFor{listener.descriptor(), POLLIN, 0};
        if (::ppoll(&waitingFor, 1, nullptr, &whileWaiting) < 0) {
            if (errno == EINTR)
                break;
            throwErrno("cannot wait for a connection");
        }
        const Socket client(::accept4(listener.descriptor(), nullptr, nullptr, SOCK_CLOEXEC));
        if (client.descriptor() < 0)
            continue;
        const std::optional<std::string> request = readRequest(client);
        sendReply(client, request ? host.answer(*request) : "error no whole request line\n");
    }
    // So that nobody reaches for a port that is gone.
    if (!arguments.portFile.empty())
        std::filesystem::remove(arguments.portFile);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::cerr << "usage: obralin-service-host [--port N] [--port-file FILE] [--ca-file FILE]\n";
        return 2;
    }
    try {
        return run(*arguments);
    } catch (const std::exception &error) {
        std::cerr << "obralin-service-host: " << error.what() << std::endl;
        return 1;
    }
}
