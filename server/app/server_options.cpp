/*
 * Turns the command-line arguments into ServerOptions, checking numbers against their ranges and
 * rejecting unknown flags with a UsageError, and supplies the help text and the outbox folder's
 * default.
 */
#include "app/server_options.h"

#include "core/ip_address.h"

#include <charconv>
#include <string_view>

namespace obralin::server {
namespace {

// 366 days in seconds: 31,622,400.
constexpr long long maximumTokenLifetime = 366LL * 24 * 3600;

long long parseNumber(std::string_view flag, std::string_view text, long long minimum, long long maximum)
{
    // from_chars must consume the whole text and stay within the range: "80x" fails because end
    // stops before the x, "-1" parses but falls below a minimum of 0, and values too large for
    // long long report an error.
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < minimum || value > maximum)
        throw UsageError(std::string(flag) + " needs a whole number from " + std::to_string(minimum) + " to "
                         + std::to_string(maximum) + ", not \"" + std::string(text) + "\"");
    return value;
}

} // namespace

std::filesystem::path ServerOptions::effectiveOutboxDirectory() const
{
    // An explicit --outbox-dir wins; otherwise the outbox lives inside the data folder.
    return outboxDirectory.value_or(dataDirectory / "outbox");
}

ServerOptions parseServerOptions(std::span<const char *const> arguments)
{
    ServerOptions options;
    // Flags without a value continue at once; every other flag consumes the next argument, so a
    // repeated flag keeps its last value. The loopback check for --no-tls runs after the loop, so
    // --bind and --no-tls may come in either order.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view flag = arguments[i];
        if (flag == "--help" || flag == "-h") {
            options.helpRequested = true;
            continue;
        }
        if (flag == "--no-tls") {
            options.tls = false;
            continue;
        }
        // A trailing argument has no value to take: "--port" alone reports that it needs a value,
        // while a bare word such as "foo" is reported as an unknown argument.
        if (i + 1 == arguments.size())
            throw UsageError(flag.starts_with("--") ? std::string(flag) + " needs a value"
                                                    : "unknown argument \"" + std::string(flag) + "\"");
        const std::string_view value = arguments[++i];
        // Port 0 is accepted here and means any free port when binding.
        if (flag == "--port")
            options.port = static_cast<int>(parseNumber(flag, value, 0, 65535));
        else if (flag == "--data-dir")
            options.dataDirectory = value;
        else if (flag == "--outbox-dir")
            options.outboxDirectory = value;
        else if (flag == "--token-lifetime")
            options.tokenLifetime = std::chrono::seconds{parseNumber(flag, value, 1, maximumTokenLifetime)};
        else if (flag == "--bind")
            options.bindAddress = value;
        else
            throw UsageError("unknown option \"" + std::string(flag) + "\"");
    }
    // Without TLS, passwords and tokens would cross the network in the clear.
    if (!options.tls && !isLoopback(options.bindAddress))
        throw UsageError("--no-tls is allowed only when binding a loopback address");
    return options;
}

std::string usageText()
{
    // The defaults written here match ServerOptions' initialisers; change both together.
    return R"(Usage: obralin-server [options]

The local Obralin account service: accounts, sign-in, profile, two-factor authentication and
sessions for development and tests. Mail goes to an outbox folder instead of being sent.

Options:
  --port N                  TCP port to listen on (default 8443; 0 picks a free port)
  --bind ADDR               address to listen on (default 127.0.0.1)
  --data-dir DIR            database, keys and TLS files (default ./obralin-server-data)
  --outbox-dir DIR          where messages are written as .eml files (default <data-dir>/outbox)
  --no-tls                  plain HTTP instead of HTTPS; only with a loopback --bind address
  --token-lifetime SECONDS  how long an access token is valid (default 3600)
  -h, --help                show this text and exit

The first line on standard output is "listening on <url>". With TLS the service creates a private
CA in <data-dir>/tls/ca.crt on first start; clients trust that file. The token signing key comes
from the environment variable OBRALIN_SERVER_JWT_SECRET, else from <data-dir>/jwt_secret, which is
generated on first start.
)";
}

} // namespace obralin::server
