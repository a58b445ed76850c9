#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace obralin::server {

struct ServerOptions
{
    int port = 8443; // 0: any free port
    std::filesystem::path dataDirectory = "obralin-server-data";
    std::optional<std::filesystem::path> outboxDirectory; // default: <data-dir>/outbox
    bool tls = true;
    std::chrono::seconds tokenLifetime{3600};
    std::string bindAddress = "127.0.0.1";
    bool helpRequested = false;

    std::filesystem::path effectiveOutboxDirectory() const;
};

class UsageError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// Parses the arguments after the program name; throws UsageError for anything it does not accept.
ServerOptions parseServerOptions(std::span<const char *const> arguments);
std::string usageText();

} // namespace obralin::server
