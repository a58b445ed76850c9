#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace obralin::testing {

// Runs the real obralin-server as a child process on a free loopback port with a fresh data
// folder, for tests that need a backend. Qt-free, so service tests and client tests share it.
// The process is stopped and the folder removed when the object is destroyed.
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
    };

    // Throws std::runtime_error, with the service's output, when it does not come up.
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
    // authenticator app would show it.
    static std::string totpCode(const std::string &base32Secret,
                                std::chrono::system_clock::time_point time = std::chrono::system_clock::now());

private:
    void start(int port);
    void stop();
    std::string readLog() const;

    Options options_;
    std::filesystem::path root_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string baseUrl_;
};

} // namespace obralin::testing
