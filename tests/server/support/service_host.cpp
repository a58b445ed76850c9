/*
 * Answers the host's one-line requests. answer splits a request into fields, dispatches on the
 * first one and turns any exception into an "error" reply, so a bad request never ends the host.
 * Services live in a map from id to owning pointer, and erasing or clearing an entry destroys its
 * service. The constructor makes a private temporary folder and copies into it the tls folder of a
 * service started only for that. TLS services started later are pointed at that copy; the
 * destructor removes the folder. One-time codes come from a separate oathtool process, and the
 * secret and times are checked before they become its arguments.
 */
#include "service_host.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

extern char **environ;

namespace obralin::testing {
namespace {

// Splits at every single space: "a  b" gives "a", "" and "b", so a doubled space changes the field
// count, while one trailing space adds no field and an empty line gives none.
std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        const std::size_t end = line.find(' ');
        fields.push_back(line.substr(0, end));
        line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    }
    return fields;
}

// Bounds that keep numbers sane; the service and oathtool check the rest.
constexpr long long maximumUnixTime = 1LL << 40;
// 2^40 is about 1.1e12 seconds and 2^31 is 2147483648 seconds.
constexpr long long maximumTokenLifetime = 1LL << 31;

// from_chars takes no sign, space or suffix, and the end check rejects leftovers: "60s" and ""
// both throw, and so does a value too large for long long. Zero is accepted.
long long wholeNumber(std::string_view text, long long maximum)
{
    long long value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > maximum)
        throw std::invalid_argument("not a whole number up to " + std::to_string(maximum) + ": " + std::string(text));
    return value;
}

// Checked before it becomes an argument of oathtool. Not repeated in errors: it is a secret.
bool isBase32(std::string_view text)
{
    // Trailing '=' padding is dropped before the checks, so a secret of only "=" signs ends up
    // empty and is refused.
    while (text.ends_with('='))
        text.remove_suffix(1);
    return !text.empty() && text.size() <= 1024 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '2' && c <= '7');
    });
}

// An authenticator app of its own, rather than the service's code, so that tests compare the two.
std::string oathtoolCode(std::string_view secret, std::optional<long long> unixTime)
{
    std::vector<std::string> arguments{"oathtool", "--totp", "--base32"};
    // Without a time, oathtool uses its own clock.
    if (unixTime)
        arguments.insert(arguments.end(), {"--now", "@" + std::to_string(*unixTime)});
    arguments.emplace_back(secret);
    std::vector<char *> argv;
    for (auto &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::array<int, 2> output{};
    // Both ends are close-on-exec. The child still gets the write end, because dup2 onto stdout
    // and stderr makes copies that stay open across exec.
    if (::pipe2(output.data(), O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot make a pipe for oathtool");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawnp searches PATH for oathtool.
    const int spawnError = posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawnError != 0) {
        ::close(output[0]);
        throw std::runtime_error(std::string("cannot run oathtool (Debian package oathtool): ")
                                 + std::strerror(spawnError));
    }
    std::string printed;
    std::array<char, 256> buffer{};
    // Reads until end of file before waiting for the child, so a child blocked on a full pipe
    // cannot deadlock the host.
    for (ssize_t count; (count = ::read(output[0], buffer.data(), buffer.size())) > 0;)
        printed.append(buffer.data(), static_cast<std::size_t>(count));
    ::close(output[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("oathtool failed (wait status " + std::to_string(status) + "): " + printed);
    // Only the trailing newlines are removed; the code itself is returned as printed.
    while (printed.ends_with('\n'))
        printed.pop_back();
    return printed;
}

} // namespace

ServiceHost::ServiceHost()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "obralin-service-host-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it writes through pattern.data().
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    folder_ = pattern;
    // A constructor that throws runs no destructor, so the folder is removed here before the
    // exception is rethrown.
    try {
        // Lives only for this block: it is destroyed right after its tls folder has been copied.
        const LocalAccountService first;
        std::filesystem::copy(first.dataDir() / "tls", tlsFolder(), std::filesystem::copy_options::recursive);
    } catch (...) {
        std::filesystem::remove_all(folder_);
        throw;
    }
}

ServiceHost::~ServiceHost()
{
    std::error_code ignored;
    // The error_code overload, so a failed removal cannot throw out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

std::string ServiceHost::answer(std::string_view request)
{
    try {
        const std::vector<std::string_view> fields = fieldsOf(request);
        const std::string_view command = fields.empty() ? std::string_view() : fields.front();
        // Each command needs its exact field count: "stop 1 x" matches nothing and gets the "not a
        // request" error.
        if (command == "start" && fields.size() == 3)
            return start(fields[1], fields[2]);
        if (command == "restart" && fields.size() == 2) {
            // entryOf throws for an unknown id, and the catch below turns that into an error
            // reply.
            LocalAccountService &restarted = *entryOf(fields[1])->second;
            restarted.restart();
            return "ok " + restarted.baseUrl() + "\n";
        }
        if (command == "stop" && fields.size() == 2) {
            // Destroys the owned service through its unique_ptr.
            services_.erase(entryOf(fields[1]));
            return "ok\n";
        }
        if (command == "totp" && (fields.size() == 2 || fields.size() == 3)) {
            if (!isBase32(fields[1]))
                return "error not a base32 secret\n";
            std::optional<long long> unixTime;
            if (fields.size() == 3)
                unixTime = wholeNumber(fields[2], maximumUnixTime);
            return "ok " + oathtoolCode(fields[1], unixTime) + "\n";
        }
        if (command == "quit" && fields.size() == 1) {
            // Services are stopped before the flag is set, so by the time the caller sees
            // quitting() they are all gone.
            services_.clear();
            quitting_ = true;
            return "ok\n";
        }
        return "error not a request (see service_host.h)\n";
    } catch (const std::exception &error) {
        return "error " + std::string(error.what()) + "\n";
    }
}

std::string ServiceHost::start(std::string_view tls, std::string_view tokenLifetime)
{
    // Only these two exact words are accepted; "TLS" is refused.
    if (tls != "tls" && tls != "plain")
        throw std::invalid_argument("neither tls nor plain: " + std::string(tls));
    LocalAccountService::Options options;
    options.tls = tls == "tls";
    // For example "3600" gives one hour; "0" passes wholeNumber as well.
    options.tokenLifetime = std::chrono::seconds(wholeNumber(tokenLifetime, maximumTokenLifetime));
    if (options.tls)
        options.tlsFolder = tlsFolder();
    auto started = std::make_unique<LocalAccountService>(std::move(options));
    // Ids start at 1 and only grow, so a stopped service's id is never given out again.
    const int id = ++lastId_;
    const std::string reply =
        "ok " + std::to_string(id) + " " + started->baseUrl() + " " + started->dataDir().string() + "\n";
    services_.emplace(id, std::move(started));
    return reply;
}

ServiceHost::Services::iterator ServiceHost::entryOf(std::string_view id)
{
    // The int bound makes the cast lossless. "0" parses but is never found, because ids start at
    // 1.
    const auto found = services_.find(static_cast<int>(wholeNumber(id, std::numeric_limits<int>::max())));
    if (found == services_.end())
        throw std::invalid_argument("no service " + std::string(id));
    return found;
}

} // namespace obralin::testing
