/*
 * Drives the obralin-service-host executable through its line protocol. Each `ask` opens a plain
 * TCP connection, sends one line and reads until the host closes the connection. The fixture
 * starts the host in a fresh temporary folder with a port file and a CA file, and waits for the
 * port file to appear. TearDown sends SIGTERM and expects exit code 0 unless a test has already
 * reaped the host. The tests start, restart and stop services, ask for TOTP codes, send malformed
 * requests and end the host with quit or SIGTERM.
 */
#include "local_account_service.h"
#include "logged_process.h"
#include "raw_connection.h"

#include "core/private_files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <thread>

namespace obralin::testing {
namespace {

using namespace std::chrono_literals;

// Starting a service under the sanitizers takes a few seconds.
constexpr auto replyTimeout = 60s;

struct StartedService {
    std::string id;
    std::string url;
    std::filesystem::path dataDir;

    int port() const { return std::stoi(url.substr(url.rfind(':') + 1)); }
};

// The real obralin-service-host, as a test fixture starts it in the background.
class ServiceHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "obralin-host-test-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, which is why it gets the string's own buffer; it
        // returns null on failure, which stops the setup.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;

        ASSERT_NO_THROW(pid = spawnLogged({OBRALIN_SERVICE_HOST_EXECUTABLE, "--port-file", portFile().string(),
                                            "--ca-file", caFile().string()},
                                           logFile()));

        const auto deadline = std::chrono::steady_clock::now() + replyTimeout;
        // The port file is the readiness signal. Every 10 ms the loop checks that the host is
        // still running (WNOHANG returns 0 for a live child) and that the deadline has not passed.
        while (!std::filesystem::exists(portFile())) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the host ended at start:\n" << log();
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no port file in time:\n" << log();
            std::this_thread::sleep_for(10ms);
        }
        // The file holds the host's own listening port, which `ask` connects to.
        port = std::stoi(server::readFile(portFile()));
    }

    void TearDown() override
    {
        // pid is -1 once exitStatus has reaped the host, as in the quit and SIGTERM tests, so the
        // host is neither signalled nor waited for twice.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            EXPECT_EQ(exitStatus(), 0) << log();
        }
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path portFile() const { return folder / "host.port"; }
    std::filesystem::path caFile() const { return folder / "ca.crt"; }
    std::filesystem::path logFile() const { return folder / "host.log"; }
    std::string log() const { return server::readFile(logFile()); }

    std::string ask(const std::string &request) const
    {
        RawConnection connection(port);
        // The host reads newline-ended lines, and closing the connection marks the end of its
        // reply.
        connection.send(request + "\n");
        return connection.receiveUntilClosed(replyTimeout);
    }

    StartedService start(const std::string &options = "tls 3600") const
    {
        // A good reply is "ok <id> <url> <dataDir>", split on whitespace; any other first word
        // throws with the whole reply in the message.
        std::istringstream reply(ask("start " + options));
        std::string ok;
        StartedService service;
        std::string dataDir;
        reply >> ok >> service.id >> service.url >> dataDir;
        if (ok != "ok")
            throw std::runtime_error("no service: " + reply.str());
        service.dataDir = dataDir;
        return service;
    }

    // Waits for the host to end; its exit code, or -1 when a signal ended it.
    int exitStatus()
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        // An end by signal gives -1, which never equals the 0 the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path folder;
    pid_t pid = -1;
    int port = 0;
};

// A request the service answers only when its TLS certificate verifies against `ca`.
std::string ipEcho(const StartedService &service, const std::filesystem::path &ca)
{
    // A failed handshake returns a marker string instead of throwing, so the starts_with checks
    // fail with a readable value; "Connection: close" lets receiveUntilClosed end as soon as the
    // reply is done.
    RawConnection connection(service.port());
    if (!connection.startTls(ca))
        return "TLS handshake failed";
    connection.send("GET /ip-echo/text HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
    return connection.receiveUntilClosed(replyTimeout);
}

TEST_F(ServiceHostTest, StartsFreshServicesThatAllTrustOneCa)
{
    // The host writes one CA file, and each service's copy of it must match byte for byte.
    const std::string ca = server::readFile(caFile());
    const StartedService first = start();
    const StartedService second = start("tls 60");
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first.port(), second.port());
    EXPECT_NE(first.dataDir, second.dataDir);
    for (const StartedService &service : {first, second}) {
        EXPECT_TRUE(service.url.starts_with("https://127.0.0.1:")) << service.url;
        EXPECT_EQ(server::readFile(service.dataDir / "tls" / "ca.crt"), ca);
        EXPECT_TRUE(ipEcho(service, caFile()).starts_with("HTTP/1.1 200")) << service.url;
        // The service log sits one level above the data folder, in the folder that stop removes as
        // a whole.
        EXPECT_TRUE(std::filesystem::exists(service.dataDir.parent_path() / "service.log"));
    }

    const StartedService plain = start("plain 3600");
    EXPECT_TRUE(plain.url.starts_with("http://127.0.0.1:")) << plain.url;
    EXPECT_FALSE(std::filesystem::exists(plain.dataDir / "tls"));
}

TEST_F(ServiceHostTest, RestartKeepsThePortAndTheData)
{
    const StartedService service = start();
    const std::string jwtSecret = server::readFile(service.dataDir / "jwt_secret");
    // The reply repeats the unchanged URL, so the restarted service keeps its port.
    EXPECT_EQ(ask("restart " + service.id), "ok " + service.url + "\n");
    EXPECT_EQ(server::readFile(service.dataDir / "jwt_secret"), jwtSecret);
    EXPECT_TRUE(ipEcho(service, caFile()).starts_with("HTTP/1.1 200"));
}

TEST_F(ServiceHostTest, StopEndsTheServiceAndRemovesItsFolder)
{
    const StartedService stopped = start();
    const StartedService other = start();
    EXPECT_EQ(ask("stop " + stopped.id), "ok\n");
    // Connecting throws once nothing listens on the port.
    EXPECT_THROW(RawConnection{stopped.port()}, std::runtime_error) << "nobody listens there any more";
    EXPECT_FALSE(std::filesystem::exists(stopped.dataDir.parent_path()));
    // Stopping the same id a second time is an error, not a silent success.
    EXPECT_EQ(ask("stop " + stopped.id), "error no service " + stopped.id + "\n");
    EXPECT_TRUE(ipEcho(other, caFile()).starts_with("HTTP/1.1 200")) << "the other one goes on";
}

TEST_F(ServiceHostTest, TotpCodesAreOathtoolsAndAgreeWithTheService)
{
    // RFC 6238's SHA-1 key, with its first test vector cut to six digits.
    const std::string secret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
    EXPECT_EQ(ask("totp " + secret + " 59"), "ok 287082\n");
    EXPECT_EQ(ask("totp " + secret + " 1111111109"), "ok 081804\n") << "leading zeros kept";

    // Without a time the host uses the current time, which may cross a 30-second step between
    // `before` and `after`, so either code is accepted.
    const auto before = std::chrono::system_clock::now();
    const std::string now = ask("totp " + secret);
    const auto after = std::chrono::system_clock::now();
    EXPECT_TRUE(now == "ok " + LocalAccountService::totpCode(secret, before) + "\n"
                || now == "ok " + LocalAccountService::totpCode(secret, after) + "\n")
        << now;
}

struct BadRequest {
    const char *name;
    std::string request;
    std::string reply;
};

class ServiceHostBadRequest : public ServiceHostTest, public ::testing::WithParamInterface<BadRequest> {};

TEST_P(ServiceHostBadRequest, IsRefusedAndTheHostGoesOn)
{
    // Replies that end in "\n" are matched whole; the others are prefixes, so the host may add
    // detail after them.
    const BadRequest &bad = GetParam();
    const std::string reply = ask(bad.request);
    EXPECT_TRUE(reply.starts_with(bad.reply)) << reply;
    EXPECT_TRUE(reply.ends_with("\n")) << reply;
    // A default time_point is the epoch, the same instant as time 0 in the request.
    EXPECT_EQ(ask("totp GEZDGNBV 0"), "ok " + LocalAccountService::totpCode("GEZDGNBV", {}) + "\n")
        << "still answering";
}

// The first argument is empty, so each test is named only by its `name` field.
INSTANTIATE_TEST_SUITE_P(
    , ServiceHostBadRequest,
    ::testing::Values(
        BadRequest{"secretNotBase32", "totp GEZDGNBV1", "error not a base32 secret\n"},
        BadRequest{"secretAnOption", "totp --help", "error not a base32 secret\n"},
        BadRequest{"secretEmpty", "totp  59", "error not a base32 secret\n"},
        BadRequest{"timeNotANumber", "totp GEZDGNBV 12x", "error not a whole number"},
        BadRequest{"timeNegative", "totp GEZDGNBV -30", "error not a whole number"},
        BadRequest{"tooManyFields", "totp GEZDGNBV 59 60", "error not a request"},
        BadRequest{"neitherTlsNorPlain", "start maybe 60", "error neither tls nor plain"},
        BadRequest{"lifetimeNotANumber", "start tls soon", "error not a whole number"},
        BadRequest{"unknownService", "restart 42", "error no service 42\n"},
        BadRequest{"unknownCommand", "launch", "error not a request"},
        BadRequest{"emptyLine", "", "error not a request"}),
    [](const ::testing::TestParamInfo<BadRequest> &info) { return info.param.name; });

TEST_F(ServiceHostTest, QuitStopsEveryServiceAndTheHost)
{
    const StartedService service = start();
    // Quit also removes the port file and ends the host with exit code 0.
    EXPECT_EQ(ask("quit"), "ok\n");
    EXPECT_EQ(exitStatus(), 0) << log();
    EXPECT_FALSE(std::filesystem::exists(service.dataDir.parent_path()));
    EXPECT_FALSE(std::filesystem::exists(portFile())) << "nobody is to reach for a port that is gone";
}

TEST_F(ServiceHostTest, SigtermStopsEveryServiceAndTheHost)
{
    const StartedService service = start();
    ::kill(pid, SIGTERM);
    EXPECT_EQ(exitStatus(), 0) << log();
    EXPECT_FALSE(std::filesystem::exists(service.dataDir.parent_path()));
    EXPECT_THROW(RawConnection{service.port()}, std::runtime_error);
}

} // namespace
} // namespace obralin::testing
