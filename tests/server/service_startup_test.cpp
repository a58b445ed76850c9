/*
 * Tests how the service starts: the permissions of its keys and data, reuse of the CA and JWT
 * secret across restarts, port binding, the certificate's host names, the peer-address echo,
 * plain-HTTP mode, outbox links and command-line checks. Most tests use a LocalAccountService and
 * reach it with ServiceClient, RawConnection or httplib. runServer instead runs the server
 * executable through a shell and captures its exit code and its combined output.
 */
#include "local_account_service.h"
#include "raw_connection.h"
#include "service_client.h"

#include "core/private_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <memory>
#include <thread>
#include <vector>
#include <cstdio>

namespace obralin::testing {
namespace {

using std::filesystem::perms;

struct CommandResult {
    int exitCode = -1;
    std::string output;
};

// `wrapper` runs the service, e.g. "timeout 20 " for a run that would not end by itself.
CommandResult runServer(const std::string &arguments, const std::string &wrapper = {})
{
    // Redirecting with 2>&1 puts error messages into the captured output, and the wrapper goes
    // first, as in "timeout 20 <server> --port ... 2>&1".
    const std::string command = wrapper + OBRALIN_SERVER_EXECUTABLE + " " + arguments + " 2>&1";
    FILE *pipe = ::popen(command.c_str(), "r");
    CommandResult result;
    std::array<char, 4096> buffer{};
    // fgets reads at most 4095 characters at a time, so a longer line arrives in pieces, which are
    // still appended in order.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        result.output += buffer.data();
    const int status = ::pclose(pipe);
    // An end by signal gives -1, which matches neither 0, 1 nor 2 below.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

perms permissionsOf(const std::filesystem::path &path)
{
    // Masking keeps only the permission bits, so the comparisons below look at modes such as 0600
    // and nothing else.
    return std::filesystem::status(path).permissions() & perms::mask;
}

TEST(ServiceStartup, KeepsItsKeysPrivateAndReusesTheCaOnRestart)
{
    LocalAccountService service;
    const auto tls = service.dataDir() / "tls";
    // Both TLS keys, the JWT secret and the encryption key must each be 0600.
    for (const auto &secret : {tls / "ca.key", tls / "server.key", service.dataDir() / "jwt_secret",
                               service.dataDir() / "encryption_key"}) {
        EXPECT_EQ(permissionsOf(secret), perms::owner_read | perms::owner_write) << secret;
    }
    EXPECT_TRUE(std::filesystem::exists(tls / "server.crt"));

    const std::string ca = server::readFile(service.caCertificatePath());
    const std::string jwtSecret = server::readFile(service.dataDir() / "jwt_secret");
    service.restart();
    EXPECT_EQ(server::readFile(service.caCertificatePath()), ca);
    EXPECT_EQ(server::readFile(service.dataDir() / "jwt_secret"), jwtSecret);
    // The client verifies the server against the CA file, so a 200 shows that the certificate
    // served after the restart still chains to the reused CA.
    EXPECT_EQ(ServiceClient(service).get("/ip-echo/text").status, 200) << "the reused certificate still verifies";
}

TEST(ServiceStartup, KeepsTheDataFolderAndTheDatabasePrivateEvenWhenTheyWereNot)
{
    LocalAccountService service;
    const auto data = service.dataDir();
    const auto database = data / "obralin.sqlite3";
    // The data folder must be 0700 and the database with its WAL and SHM files 0600; an ASSERT
    // inside the lambda only leaves the lambda.
    const auto expectPrivate = [&] {
        EXPECT_EQ(permissionsOf(data), perms::owner_all);
        for (const auto &file : {database, data / "obralin.sqlite3-wal", data / "obralin.sqlite3-shm"}) {
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            EXPECT_EQ(permissionsOf(file), perms::owner_read | perms::owner_write) << file;
        }
    };
    expectPrivate();

    // As a laxer umask, or an older version of the service, would have left them.
    const perms laxFolder = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec;
    const perms laxFile = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    // The folder is loosened to 0755 and the database to 0644; the restart must tighten both
    // again.
    std::filesystem::permissions(data, laxFolder);
    std::filesystem::permissions(database, laxFile);
    service.restart();
    expectPrivate();
}

TEST(ServiceStartup, StartsAgainAtOnceWhileOldConnectionsLinger)
{
    LocalAccountService service;
    // Clients that keep their connections open: when the service stops, its ends linger on the port
    // (FIN_WAIT_2, then TIME_WAIT) for up to a minute after the process has gone.
    std::vector<std::unique_ptr<RawConnection>> kept;
    // Each of the three TLS connections sends a request without "Connection: close" and is kept
    // open across the restart.
    for (int i = 0; i < 3; ++i) {
        kept.push_back(std::make_unique<RawConnection>(service.port()));
        ASSERT_TRUE(kept.back()->startTls(service.caCertificatePath()));
        kept.back()->send("GET /ip-echo/text HTTP/1.1\r\nHost: localhost\r\n\r\n");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    service.restart();
    // The restarted service must bind the same port at once, despite the lingering connections.
    EXPECT_EQ(ServiceClient(service).get("/ip-echo/text").status, 200);
}

TEST(ServiceStartup, RefusesAPortAnotherServiceListensOn)
{
    const LocalAccountService first;
    const auto data = std::filesystem::path(::testing::TempDir()) / "second-service";
    // Port sharing (SO_REUSEPORT) would let this one start too, and take half of the other's clients.
    const CommandResult second =
        runServer("--port " + std::to_string(first.port()) + " --data-dir " + data.string(), "timeout 20 ");
    // The data folder that the second run may have made is removed before checking the result.
    std::filesystem::remove_all(data);
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("cannot listen"), std::string::npos) << second.output;
}

TEST(ServiceStartup, CertificateHoldsForLocalhostToo)
{
    LocalAccountService service;
    httplib::Client client("https://localhost:" + std::to_string(service.port()));
    client.set_ca_cert_path(service.caCertificatePath().string());
    client.enable_server_certificate_verification(true);
    const auto reply = client.Get("/ip-echo/text");
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, 200);
}

TEST(ServiceStartup, EchoesThePeerAddress)
{
    LocalAccountService service;
    const ServiceClient client(service);
    // The JSON form is given only with format=json; the same path without it answers in text.
    EXPECT_EQ(client.get("/ip-echo/json?format=json").json, nlohmann::json({{"ip", "127.0.0.1"}}));
    EXPECT_EQ(client.get("/ip-echo/json").body, "127.0.0.1\n");
    EXPECT_EQ(client.get("/ip-echo/text").body, "127.0.0.1\n");
}

TEST(ServiceStartup, ServesPlainHttpOnLoopbackWhenAsked)
{
    // Without TLS the CA path is empty, so ServiceClient sets up no certificate verification.
    LocalAccountService service({.tls = false});
    EXPECT_TRUE(service.baseUrl().starts_with("http://127.0.0.1:"));
    EXPECT_TRUE(service.caCertificatePath().empty());
    EXPECT_EQ(ServiceClient(service).get("/ip-echo/text").status, 200);
}

TEST(ServiceStartup, OutboxLinksUseTheAddressTheServiceListensOn)
{
    LocalAccountService service({.tls = false});
    const ServiceClient client(service);
    // Registering is what puts a confirm-email mail into the outbox.
    ASSERT_EQ(client.post("/auth/register", {{"email", "link@obralin.hu"}, {"full_name", "L"}, {"password", "correct horse"}})
                  .status,
              201);
    const auto link = service.newestOutboxLink("link@obralin.hu", LocalAccountService::MailKind::ConfirmEmail);
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->starts_with(service.baseUrl() + "/auth/confirm-email?token=")) << *link;
    // The log carries the same link after an "[outbox] confirm-email for <address>: " prefix.
    EXPECT_NE(server::readFile(service.logPath()).find("[outbox] confirm-email for link@obralin.hu: " + *link),
              std::string::npos);
}

TEST(ServiceStartup, CommandLine)
{
    const CommandResult help = runServer("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char *flag : {"--port", "--data-dir", "--outbox-dir", "--no-tls", "--token-lifetime", "--bind"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;

    // Each of these misuses must end with exit code 2: plain HTTP beyond loopback, a port above
    // 65535, a zero token lifetime and an unknown flag.
    EXPECT_EQ(runServer("--no-tls --bind 0.0.0.0 --port 0").exitCode, 2) << "no plain HTTP beyond loopback";
    EXPECT_EQ(runServer("--port 70000").exitCode, 2);
    EXPECT_EQ(runServer("--token-lifetime 0").exitCode, 2);
    EXPECT_EQ(runServer("--frobnicate").exitCode, 2);
}

} // namespace
} // namespace obralin::testing
