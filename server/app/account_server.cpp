/*
 * Assembles the account service: it creates the HTTP server (with TLS certificate and key from the
 * data folder when TLS is on), binds the port, then builds the stores, keys, throttles, mailer and
 * route groups over one database and registers every route group on that server. Members are
 * initialised in the header's declaration order, so http_ is created and bound before baseUrl_ is
 * built from the chosen port, and database_ exists before any store that takes it. run() blocks
 * serving on the socket bound in the constructor; stop() ends it from another thread.
 */
#include "app/account_server.h"

#include "app/key_file.h"
#include "app/tls_files.h"
#include "core/private_files.h"
#include "http/error_replies.h"
#include "net/guarded_http_server.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace obralin::server {
namespace {

// The data folder is created before anything is written into it; with TLS the certificate and key
// come from TlsFiles::ensure under <data-dir>/tls.
std::unique_ptr<httplib::Server> createHttpServer(const ServerOptions &options, const Clock &clock)
{
    createPrivateDirectory(options.dataDirectory);
    std::unique_ptr<TlsContext> tls;
    if (options.tls) {
        const TlsFiles files = TlsFiles::ensure(options.dataDirectory / "tls", clock);
        tls = std::make_unique<TlsContext>(files.serverCertificate, files.serverKey);
    }
    return std::make_unique<GuardedHttpServer>(std::move(tls), ConnectionLimits{});
}

int bindPort(httplib::Server &server, const ServerOptions &options)
{
    // Port 0 lets the library pick a free port and return it; any other port is returned on
    // success and -1 on failure. For example --port 0 might yield 41237, which then appears in
    // baseUrl_; a result of 0 or less throws.
    const int port = options.port == 0 ? server.bind_to_any_port(options.bindAddress)
                                       : (server.bind_to_port(options.bindAddress, options.port) ? options.port : -1);
    if (port <= 0)
        throw std::runtime_error("cannot listen on " + options.bindAddress + " port " + std::to_string(options.port));
    return port;
}

// The host part of the service's URLs: a wildcard bind is reached through loopback.
std::string urlHost(const std::string &bindAddress)
{
    if (bindAddress == "0.0.0.0" || bindAddress.empty())
        return "127.0.0.1";
    if (bindAddress == "::")
        return "[::1]";
    in6_addr ipv6{};
    return inet_pton(AF_INET6, bindAddress.c_str(), &ipv6) == 1 ? "[" + bindAddress + "]" : bindAddress;
}

std::string jwtSecret(const ServerOptions &options)
{
    // A non-empty environment value wins; an unset or empty one falls through to the key file in
    // the data folder.
    const char *fromEnvironment = std::getenv("OBRALIN_SERVER_JWT_SECRET");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0')
        return fromEnvironment;
    return loadOrCreateKeyFile(options.dataDirectory / "jwt_secret");
}

} // namespace

// Throws if binding fails, so an AccountServer that exists always has a bound port; mailer_ gets
// baseUrl_ so its mailed links start with the URL actually served.
AccountServer::AccountServer(const ServerOptions &options, const Clock &clock)
    : http_(createHttpServer(options, clock))
    , baseUrl_(std::string(options.tls ? "https" : "http") + "://" + urlHost(options.bindAddress) + ":"
               + std::to_string(bindPort(*http_, options)))
    , database_(options.dataDirectory / "obralin.sqlite3")
    , users_(database_)
    , sessions_(database_)
    , knownDevices_(database_)
    , linkTokens_(database_)
    , secretBox_(loadOrCreateKeyFile(options.dataDirectory / "encryption_key"))
    , tokens_(jwtSecret(options))
    , passwordGuesses_(clock)
    , codeGuesses_(clock)
    , resetRequests_(clock)
    , twoFactorCodes_(users_, hasher_, secretBox_, codeGuesses_, clock)
    , outbox_(options.effectiveOutboxDirectory(), clock)
    , mailer_(linkTokens_, outbox_, clock, baseUrl_)
    , authenticator_(tokens_, sessions_, users_, clock)
    , authRoutes_({users_, sessions_, knownDevices_, hasher_, tokens_, passwordGuesses_, twoFactorCodes_,
                   resetRequests_, mailer_, authenticator_, clock, options.tokenLifetime})
    , profileRoutes_(users_, sessions_, hasher_, passwordGuesses_, mailer_, authenticator_)
    , twoFactorRoutes_(users_, hasher_, secretBox_, twoFactorCodes_, authenticator_)
    , sessionRoutes_(sessions_, authenticator_, clock)
    , linkRoutes_(linkTokens_, users_, sessions_, hasher_, mailer_, clock)
{
    installErrorReplies(*http_);
    authRoutes_.registerOn(*http_);
    profileRoutes_.registerOn(*http_);
    twoFactorRoutes_.registerOn(*http_);
    sessionRoutes_.registerOn(*http_);
    linkRoutes_.registerOn(*http_);
    ipEchoRoutes_.registerOn(*http_);
}

void AccountServer::run()
{
    const std::string announcement = "listening on " + baseUrl_ + "\n";
    std::fwrite(announcement.data(), 1, announcement.size(), stdout);
    std::fflush(stdout);
    // Serves on the socket bound in the constructor and blocks until stopped; finished_ is set
    // afterwards so stop() cannot wait forever once serving has ended, even if it never started.
    http_->listen_after_bind();
    finished_ = true;
}

void AccountServer::stop()
{
    // cpp-httplib ignores stop() until its accept loop runs: wait for that, unless serving has ended.
    while (!http_->is_running() && !finished_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Reached only once the accept loop runs or serving has finished.
    http_->stop();
}

} // namespace obralin::server
