/*
 * Starts the service on Windows under Wine by asking a service host on the loopback interface to
 * start, restart and stop services and to compute one-time codes. Each request is one text line
 * sent over a fresh TCP connection. The host replies with "ok", "ok" followed by fields, or
 * "error" with a message, then closes the connection; ask turns the reply into the fields or an
 * exception. The service's folders are the host's Linux paths, reached through Wine's drive Z:.
 */
#include "local_account_service.h"

#include <winsock2.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string_view>

// The service as the service host on Linux runs it (service_host.h), for a Windows test under Wine.
// The host's port is in OBRALIN_SERVICE_HOST_PORT, or in the file OBRALIN_SERVICE_HOST_PORT_FILE
// names (the host's --port-file, as a Windows path).

namespace obralin::testing {
namespace {

int portFrom(std::string_view text)
{
    // Trailing newlines are stripped, then from_chars must consume every character and yield 1 to
    // 65535. So "8080\n" gives 8080, while "80x" or "0" throws.
    while (text.ends_with('\n'))
        text.remove_suffix(1);
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port <= 0 || port > 65535)
        throw std::runtime_error("not a port of the service host: " + std::string(text));
    return port;
}

int hostPort()
{
    // The environment variable wins over the port file when both are set.
    if (const char *port = std::getenv("OBRALIN_SERVICE_HOST_PORT"))
        return portFrom(port);
    if (const char *file = std::getenv("OBRALIN_SERVICE_HOST_PORT_FILE")) {
        std::ifstream stream(file);
        std::string port;
        if (!std::getline(stream, port))
            throw std::runtime_error(std::string("cannot read the service host's port from ") + file);
        return portFrom(port);
    }
    throw std::runtime_error("neither OBRALIN_SERVICE_HOST_PORT nor OBRALIN_SERVICE_HOST_PORT_FILE is set: "
                             "a Windows test reaches the account service through obralin-service-host");
}

// Wine shows the Linux file system as drive Z:.
std::filesystem::path fromLinux(std::string_view path)
{
    // A Linux path such as /tmp/x becomes Z:/tmp/x.
    return std::filesystem::path("Z:" + std::string(path));
}

[[noreturn]] void throwWinsockError(const std::string &what)
{
    throw std::runtime_error(what + " (Winsock error " + std::to_string(::WSAGetLastError()) + ")");
}

class Winsock {
public:
    Winsock()
    {
        WSADATA data;
        if (const int error = ::WSAStartup(MAKEWORD(2, 2), &data); error != 0)
            throw std::runtime_error("cannot start Winsock (error " + std::to_string(error) + ")");
    }
    Winsock(const Winsock &) = delete;
    Winsock &operator=(const Winsock &) = delete;
    ~Winsock() { ::WSACleanup(); }
};

class Connection {
public:
    Connection()
        : socket_(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP))
    {
        if (socket_ == INVALID_SOCKET)
            throwWinsockError("cannot create a socket");
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection() { ::closesocket(socket_); }

    SOCKET socket() const { return socket_; }

private:
    SOCKET socket_;
};

// The fields of the host's "ok" reply to one request; throws with the host's error.
std::string ask(const std::string &request)
{
    // Started once, on the first request, and cleaned up at program exit.
    static const Winsock winsock;
    // The socket is closed when ask returns or throws.
    const Connection connection;
    const int port = hostPort();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = ::htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    if (::connect(connection.socket(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        throwWinsockError("cannot reach the service host on 127.0.0.1:" + std::to_string(port));

    const std::string line = request + "\n";
    // send may take only part of the line, so it is repeated from where it stopped.
    for (std::size_t sent = 0; sent < line.size();) {
        const int count = ::send(connection.socket(), line.data() + sent, static_cast<int>(line.size() - sent), 0);
        if (count == SOCKET_ERROR)
            throwWinsockError("cannot send to the service host");
        sent += static_cast<std::size_t>(count);
    }
    std::string reply;
    std::array<char, 4096> buffer{};
    int count = 0;
    // The host closes the connection after its reply, so reading until recv returns 0 collects the
    // whole reply.
    while ((count = ::recv(connection.socket(), buffer.data(), static_cast<int>(buffer.size()), 0)) > 0)
        reply.append(buffer.data(), static_cast<std::size_t>(count));
    if (count == SOCKET_ERROR)
        throwWinsockError("cannot read the service host's reply");

    if (reply == "ok\n")
        return {};
    // Strips "ok " and the final newline, so "ok 3 x\n" gives "3 x".
    if (reply.starts_with("ok ") && reply.ends_with('\n'))
        return reply.substr(3, reply.size() - 4);
    // An "error " prefix is dropped from the message; any other reply is quoted whole.
    throw std::runtime_error("service host: " + (reply.starts_with("error ") ? reply.substr(6) : reply));
}

} // namespace

class LocalAccountService::Process {
public:
    explicit Process(std::string id)
        : id_(std::move(id))
    {
    }
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;
    // Errors are printed rather than thrown, since an exception leaving a destructor would end the
    // program.
    ~Process()
    {
        try {
            ask("stop " + id_);
        } catch (const std::exception &error) {
            std::cerr << "cannot stop service " << id_ << ": " << error.what() << std::endl;
        }
    }

    const std::string &id() const { return id_; }

private:
    std::string id_;
};

LocalAccountService::LocalAccountService(Options options)
    : options_(std::move(options))
{
    // Every service shares the host's CA, so a TLS folder of its own cannot be given here.
    if (!options_.tlsFolder.empty())
        throw std::invalid_argument("on Windows every service shares the service host's CA");
    std::istringstream fields(ask(std::string("start ") + (options_.tls ? "tls " : "plain ")
                                  + std::to_string(options_.tokenLifetime.count())));
    std::string id;
    std::string url;
    std::string dataFolder;
    // The start reply is an id, the URL, and the data folder as the rest of the line, which keeps
    // a path that contains spaces whole.
    fields >> id >> url >> std::ws;
    if (!std::getline(fields, dataFolder))
        throw std::runtime_error("not a reply to start: " + fields.str());
    process_ = std::make_unique<Process>(std::move(id));
    // The root is the data folder's parent, matching dataDir() being root_/data; logPath() then
    // also leads into the host's folder.
    root_ = fromLinux(dataFolder).parent_path();
    useBaseUrl(std::move(url));
}

// No folder is removed here; releasing the process asks the host to stop the service.
LocalAccountService::~LocalAccountService() = default;

void LocalAccountService::restart()
{
    // The host replies to restart with the new URL alone.
    useBaseUrl(ask("restart " + process_->id()));
}

std::string LocalAccountService::totpCode(const std::string &base32Secret, std::chrono::system_clock::time_point time)
{
    // One field of one request line; the host checks the rest.
    if (base32Secret.find_first_of(" \r\n") != std::string::npos)
        throw std::invalid_argument("not a base32 secret");
    // The time is sent as whole seconds since the epoch.
    const auto unixTime = std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
    return ask("totp " + base32Secret + " " + std::to_string(unixTime));
}

} // namespace obralin::testing
