#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace obralin::testing {

// Runs the real obralin-server as a child process on a free loopback port with a fresh data
// folder, for tests that need a backend. Qt-free, so service tests and client tests share it.
// The process is stopped and the folder removed when the object is destroyed.
// On Windows, where the service cannot run, the service host on Linux runs it instead
// (service_host.h); the paths then lead there through Wine's drive Z:.
class LocalAccountService {
public:
    // The kinds of message the service writes to its outbox: links, then notices.
    enum class MailKind {
        ConfirmEmail,
        ResetPassword,
        ConfirmEmailChange,
        NewDeviceAlert,
        PasswordChangeNotice,
        PasswordResetNotice,
        EmailChangeNotice,
    };

    struct OutboxMessage {
        std::string subject; // decoded
        std::string body; // lines end in "\n"
        std::string link; // the first one in the body; empty in a notice
    };

    struct Options {
        bool tls = true;
        std::chrono::seconds tokenLifetime{3600};
        // TLS files to start with, copied into the data folder, so that services share one CA;
        // empty: the service makes its own. Not on Windows, where the host shares its CA.
        std::filesystem::path tlsFolder{};
    };

    // Throws std::runtime_error, with the service's output, when it does not come up (on Windows
    // also when the service host is not there).
    LocalAccountService();
    explicit LocalAccountService(Options options);
    LocalAccountService(const LocalAccountService &) = delete;
    LocalAccountService &operator=(const LocalAccountService &) = delete;
    ~LocalAccountService();

    // "https://127.0.0.1:<port>" ("http://..." without TLS).
    const std::string &baseUrl() const { return baseUrl_; }
    int port() const { return port_; }
    // The private CA to trust; empty without TLS.
    std::filesystem::path caCertificatePath() const;
    std::filesystem::path dataDir() const;
    std::filesystem::path outboxDir() const;
    // Everything the service printed (standard output and error).
    std::filesystem::path logPath() const;

    // The link in the newest message of `kind` to `address` (compared case-insensitively), or nullopt.
    std::optional<std::string> newestOutboxLink(const std::string &address, MailKind kind) const;
    // Every message of `kind` to `address`, newest first.
    std::vector<OutboxMessage> outboxMessages(const std::string &address, MailKind kind) const;

    // Stops the service and starts it again on the same port and data folder.
    void restart();

    // The current one-time code for a secret as /auth/2fa/setup returns it (base32), as an
    // authenticator app would show it. On Windows the service host computes it with oathtool.
    static std::string totpCode(const std::string &base32Secret,
                                std::chrono::system_clock::time_point time = std::chrono::system_clock::now());

private:
    // The running service: a child process, or on Windows one the service host started.
    class Process;

    void useBaseUrl(std::string url);

    Options options_;
    std::filesystem::path root_;
    std::unique_ptr<Process> process_;
    int port_ = 0;
    std::string baseUrl_;
};

} // namespace obralin::testing
