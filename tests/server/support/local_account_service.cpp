#include "local_account_service.h"

#include "crypto/base32.h"
#include "crypto/base64_url.h"
#include "crypto/totp.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char **environ;

namespace obralin::testing {
namespace {

using namespace std::chrono_literals;

// A sanitizer build starts slowly; a healthy start takes well under a second.
constexpr auto startTimeout = 60s;
constexpr auto stopTimeout = 10s;
constexpr std::string_view announcement = "listening on ";

std::string_view nameOf(LocalAccountService::MailKind kind)
{
    switch (kind) {
    case LocalAccountService::MailKind::ConfirmEmail: return "confirm-email";
    case LocalAccountService::MailKind::ResetPassword: return "reset-password";
    case LocalAccountService::MailKind::ConfirmEmailChange: return "confirm-email-change";
    case LocalAccountService::MailKind::NewDeviceAlert: return "new-device-alert";
    case LocalAccountService::MailKind::PasswordChangeNotice: return "password-change-notice";
    case LocalAccountService::MailKind::PasswordResetNotice: return "password-reset-notice";
    case LocalAccountService::MailKind::EmailChangeNotice: return "email-change-notice";
    }
    return {};
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::filesystem::path makeTemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "obralin-service-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

// The log holds standard error too, which may say something before the announcement.
std::optional<std::string> announcedUrl(const std::string &log)
{
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line) && !lines.eof())
        if (line.starts_with(announcement))
            return line.substr(announcement.size());
    return std::nullopt;
}

struct MailSummary {
    std::string to;
    std::string kind;
    LocalAccountService::OutboxMessage message;
};

// A header as the service writes it: plain ASCII, or RFC 2047 encoded words of UTF-8 in base64,
// folded onto several lines.
std::string decodedHeader(const std::string &value)
{
    static constexpr std::string_view prefix = "=?UTF-8?B?";
    static constexpr std::string_view suffix = "?=";
    if (!value.starts_with(prefix))
        return value;
    std::istringstream words(value);
    std::string decoded;
    std::string word;
    while (words >> word) {
        if (!word.starts_with(prefix) || !word.ends_with(suffix))
            throw std::runtime_error("not an encoded word: " + word);
        const std::string_view encoded = std::string_view(word).substr(prefix.size());
        const auto bytes = server::base64Decode(encoded.substr(0, encoded.size() - suffix.size()));
        if (!bytes)
            throw std::runtime_error("not base64: " + word);
        decoded.append(bytes->begin(), bytes->end());
    }
    return decoded;
}

MailSummary summarize(const std::filesystem::path &file)
{
    std::ifstream stream(file);
    MailSummary mail;
    std::string subject;
    std::string line;
    bool inBody = false;
    bool inSubject = false;
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (inBody) {
            mail.message.body += line + "\n";
            if (mail.message.link.empty() && (line.starts_with("https://") || line.starts_with("http://")))
                mail.message.link = line;
            continue;
        }
        if (inSubject && line.starts_with(' ')) {
            subject += line;
            continue;
        }
        inSubject = line.starts_with("Subject: ");
        if (line.empty())
            inBody = true;
        else if (inSubject)
            subject = line.substr(9);
        else if (line.starts_with("To: "))
            mail.to = line.substr(4);
        else if (line.starts_with("X-Obralin-Kind: "))
            mail.kind = line.substr(16);
    }
    mail.message.subject = decodedHeader(subject);
    return mail;
}

} // namespace

LocalAccountService::LocalAccountService()
    : LocalAccountService(Options{})
{
}

LocalAccountService::LocalAccountService(Options options)
    : options_(options)
    , root_(makeTemporaryFolder())
{
    try {
        start(0);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        throw;
    }
}

LocalAccountService::~LocalAccountService()
{
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path LocalAccountService::caCertificatePath() const
{
    return options_.tls ? dataDir() / "tls" / "ca.crt" : std::filesystem::path();
}

std::filesystem::path LocalAccountService::dataDir() const
{
    return root_ / "data";
}

std::filesystem::path LocalAccountService::outboxDir() const
{
    return dataDir() / "outbox";
}

std::filesystem::path LocalAccountService::logPath() const
{
    return root_ / "service.log";
}

std::optional<std::string> LocalAccountService::newestOutboxLink(const std::string &address, MailKind kind) const
{
    const std::vector<OutboxMessage> messages = outboxMessages(address, kind);
    if (messages.empty())
        return std::nullopt;
    return messages.front().link;
}

std::vector<LocalAccountService::OutboxMessage> LocalAccountService::outboxMessages(const std::string &address,
                                                                                    MailKind kind) const
{
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(outboxDir()))
        if (entry.path().extension() == ".eml")
            files.push_back(entry.path());
    // The service names its messages after the time they were written.
    std::sort(files.rbegin(), files.rend());
    std::vector<OutboxMessage> messages;
    for (const auto &file : files) {
        MailSummary mail = summarize(file);
        if (lowerCase(mail.to) == lowerCase(address) && mail.kind == nameOf(kind))
            messages.push_back(std::move(mail.message));
    }
    return messages;
}

void LocalAccountService::restart()
{
    stop();
    start(port_);
}

std::string LocalAccountService::totpCode(const std::string &base32Secret, std::chrono::system_clock::time_point time)
{
    auto secret = server::base32Decode(base32Secret);
    if (!secret)
        throw std::invalid_argument("not a base32 secret: " + base32Secret);
    return server::Totp(std::move(*secret)).codeAt(std::chrono::floor<std::chrono::seconds>(time));
}

void LocalAccountService::start(int port)
{
    std::vector<std::string> arguments{OBRALIN_SERVER_EXECUTABLE, "--port", std::to_string(port), "--data-dir",
                                       dataDir().string(), "--token-lifetime",
                                       std::to_string(options_.tokenLifetime.count())};
    if (!options_.tls)
        arguments.emplace_back("--no-tls");
    std::vector<char *> argv;
    for (auto &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Output goes to a file, not a pipe: nobody has to keep reading it for the service to go on.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawnError = posix_spawn(&pid_, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + arguments.front());
    }

    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto url = announcedUrl(readLog())) {
            baseUrl_ = *url;
            port_ = std::stoi(baseUrl_.substr(baseUrl_.rfind(':') + 1));
            return;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("obralin-server exited at start:\n" + readLog());
        }
        std::this_thread::sleep_for(10ms);
    }
    stop();
    throw std::runtime_error("obralin-server did not announce its port in time:\n" + readLog());
}

void LocalAccountService::stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + stopTimeout;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    pid_ = -1;
    // A clean stop exits with 0; anything else (a crash, a sanitizer report) must not go unseen.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::cerr << "obralin-server did not stop cleanly (wait status " << status << "); its output:\n"
                  << readLog() << std::endl;
}

std::string LocalAccountService::readLog() const
{
    std::ifstream stream(logPath());
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

} // namespace obralin::testing
