/*
 * Runs the service as a child process of the test on POSIX systems. The LocalAccountService
 * constructor makes a temporary root and copies a given TLS folder into its data folder before
 * starting a Process. That Process spawns the server with its output logged to a file and polls
 * the log until the server prints the address it listens on. Destroying or restarting the service
 * stops the process with SIGTERM, then SIGKILL after a timeout, and reports any non-zero exit
 * together with the log. totpCode is computed locally with the server's own base32 and TOTP code.
 */
#include "local_account_service.h"
#include "logged_process.h"

#include "crypto/base32.h"
#include "crypto/totp.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

// The service as a child process of the test.

namespace obralin::testing {
namespace {

using namespace std::chrono_literals;

// A sanitizer build starts slowly; a healthy start takes well under a second.
constexpr auto startTimeout = 60s;
constexpr auto stopTimeout = 10s;
constexpr std::string_view announcement = "listening on ";

std::filesystem::path makeTemporaryFolder()
{
    // mkdtemp replaces the trailing XXXXXX in the buffer in place, so afterwards the string holds
    // the created folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "obralin-service-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

std::string readLog(const std::filesystem::path &path)
{
    std::ifstream stream(path);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

// The log holds standard error too, which may say something before the announcement.
std::optional<std::string> announcedUrl(const std::string &log)
{
    std::istringstream lines(log);
    std::string line;
    // A line is taken only when more text follows it. A final line without its newline may still
    // be half written, and getline then reaches end of file.
    while (std::getline(lines, line) && !lines.eof())
        if (line.starts_with(announcement))
            return line.substr(announcement.size());
    return std::nullopt;
}

} // namespace

class LocalAccountService::Process {
public:
    // Starts the service on `port` (0: a free one) and waits until it announces its address.
    Process(const LocalAccountService &service, int port);
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;
    ~Process() { stop(); }

    const std::string &url() const { return url_; }

private:
    void stop();

    std::filesystem::path logPath_;
    pid_t pid_ = -1;
    std::string url_;
};

LocalAccountService::Process::Process(const LocalAccountService &service, int port)
    : logPath_(service.logPath())
{
    // The token lifetime is passed in whole seconds, and port 0 lets the server pick a free port.
    std::vector<std::string> arguments{OBRALIN_SERVER_EXECUTABLE, "--port", std::to_string(port), "--data-dir",
                                       service.dataDir().string(), "--token-lifetime",
                                       std::to_string(service.options_.tokenLifetime.count())};
    if (!service.options_.tls)
        arguments.emplace_back("--no-tls");
    pid_ = spawnLogged(std::move(arguments), logPath_);

    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // The log is reread in full every 10 ms until the announcement appears.
        if (const auto url = announcedUrl(readLog(logPath_))) {
            url_ = *url;
            return;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child has already been reaped, so stop must not signal that pid again.
            pid_ = -1;
            throw std::runtime_error("obralin-server exited at start:\n" + readLog(logPath_));
        }
        std::this_thread::sleep_for(10ms);
    }
    // A throwing constructor never runs ~Process, so the child is stopped here before the error
    // goes up.
    stop();
    throw std::runtime_error("obralin-server did not announce its port in time:\n" + readLog(logPath_));
}

void LocalAccountService::Process::stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + stopTimeout;
    int status = 0;
    // waitpid with WNOHANG returns 0 while the child still runs; after the deadline, SIGKILL and a
    // blocking wait reap it.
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
                  << readLog(logPath_) << std::endl;
}

LocalAccountService::LocalAccountService(Options options)
    : options_(std::move(options))
    , root_(makeTemporaryFolder())
{
    try {
        // The TLS files must be in place before the server starts, so that it uses them rather
        // than making its own.
        if (!options_.tlsFolder.empty()) {
            std::filesystem::create_directories(dataDir());
            std::filesystem::copy(options_.tlsFolder, dataDir() / "tls", std::filesystem::copy_options::recursive);
        }
        process_ = std::make_unique<Process>(*this, 0);
        useBaseUrl(process_->url());
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        throw;
    }
}

LocalAccountService::~LocalAccountService()
{
    // Stops the server before its folder is removed.
    process_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void LocalAccountService::restart()
{
    // The old process is stopped first so that the same port is free for the new one.
    process_.reset();
    process_ = std::make_unique<Process>(*this, port_);
    useBaseUrl(process_->url());
}

std::string LocalAccountService::totpCode(const std::string &base32Secret, std::chrono::system_clock::time_point time)
{
    auto secret = server::base32Decode(base32Secret);
    if (!secret)
        throw std::invalid_argument("not a base32 secret: " + base32Secret);
    // The time is floored to whole seconds before the code is computed.
    return server::Totp(std::move(*secret)).codeAt(std::chrono::floor<std::chrono::seconds>(time));
}

} // namespace obralin::testing
