#include "raw_connection.h"
#include "service_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace obralin::testing {
namespace {

using namespace std::chrono_literals;

// Generous: these tests check that a limit holds at all, on a machine that may be loaded.
constexpr auto replyTimeout = 30s;

std::string chunked(const std::string &body, std::size_t chunkSize)
{
    std::string framed;
    for (std::size_t at = 0; at < body.size(); at += chunkSize) {
        const std::string chunk = body.substr(at, chunkSize);
        char size[20];
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        framed += size + chunk + "\r\n";
    }
    return framed + "0\r\n\r\n";
}

int statusOf(const std::string &reply)
{
    return reply.starts_with("HTTP/1.1 ") ? std::stoi(reply.substr(9, 3)) : 0;
}

class ConnectionLimits : public ServiceTest {
protected:
    // Sends `request` over a fresh TLS connection; returns everything the service answered.
    std::string exchange(const std::string &request)
    {
        RawConnection connection(service.port());
        if (!connection.startTls(service.caCertificatePath()))
            throw std::runtime_error("TLS handshake failed");
        connection.send(request); // may fail half-way once the service has had enough
        return connection.receiveUntilClosed(replyTimeout);
    }
};

struct OversizedRequest {
    const char *name;
    std::string request;
    int status;
};

TEST_F(ConnectionLimits, OversizedRequestsAreRefusedHoweverTheyAreFramed)
{
    const std::string bigJson = R"({"email": ")" + std::string(100 * 1024, 'a') + R"("})";
    std::string manyHeaders;
    for (int i = 0; i < 150; ++i)
        manyHeaders += "X-Filler-" + std::to_string(i) + ": x\r\n";
    std::string bigHeaders;
    for (int i = 0; i < 4; ++i)
        bigHeaders += "X-Big-" + std::to_string(i) + ": " + std::string(6000, 'b') + "\r\n";
    const std::string post = "POST /auth/forgot-password HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n";

    const OversizedRequest cases[] = {
        {"chunked body in large chunks", post + "Transfer-Encoding: chunked\r\n\r\n" + chunked(bigJson, 16 * 1024), 413},
        {"chunked body in small chunks", post + "Transfer-Encoding: chunked\r\n\r\n" + chunked(bigJson, 100), 413},
        {"body up to the end of the connection", post + "Connection: close\r\n\r\n" + bigJson, 413},
        {"declared length", post + "Connection: close\r\nContent-Length: " + std::to_string(bigJson.size()) + "\r\n\r\n" + bigJson, 413},
        {"too many headers", "GET /ip-echo/text HTTP/1.1\r\nHost: localhost\r\n" + manyHeaders + "\r\n", 431},
        {"headers too large together", "GET /ip-echo/text HTTP/1.1\r\nHost: localhost\r\n" + bigHeaders + "\r\n", 431},
    };
    for (const OversizedRequest &oversized : cases) {
        SCOPED_TRACE(oversized.name);
        const std::string reply = exchange(oversized.request);
        EXPECT_EQ(statusOf(reply), oversized.status) << reply.substr(0, 200);
        EXPECT_NE(reply.find(R"({"detail":)"), std::string::npos) << reply.substr(0, 200);
    }
    EXPECT_EQ(client.get("/ip-echo/text").status, 200) << "the service is still there";
}

TEST_F(ConnectionLimits, ChunkedBodiesWithinTheLimitStillWork)
{
    const std::string body = R"({"email": "nobody@obralin.hu"})";
    const std::string reply = exchange("POST /auth/forgot-password HTTP/1.1\r\nHost: localhost\r\n"
                                       "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                                       "Connection: close\r\n\r\n"
                                       + chunked(body, 7));
    EXPECT_EQ(statusOf(reply), 202) << reply;
}

enum class SlowKind { DribblingBytes, NeverStartingTls };

class SlowClients : public ConnectionLimits, public ::testing::WithParamInterface<SlowKind> {
protected:
    // Over `connection`, either sends a request a byte at a time, at `interval`, or never starts TLS;
    // until the service closes the connection (true), `stop` is set or `lasting` is over (false).
    bool beSlow(RawConnection &connection, std::chrono::milliseconds interval, std::chrono::seconds lasting,
                const std::atomic<bool> &stop)
    {
        const auto end = std::chrono::steady_clock::now() + lasting;
        if (GetParam() == SlowKind::DribblingBytes && !connection.startTls(service.caCertificatePath()))
            return true;
        const std::string request = "GET /ip-echo/text HTTP/1.1\r\nHost: localhost\r\nX-Padding: ";
        for (std::size_t sent = 0; !stop && std::chrono::steady_clock::now() < end; ++sent) {
            if (connection.closedWithin(interval))
                return true;
            if (GetParam() == SlowKind::DribblingBytes && !connection.send(request.substr(sent % request.size(), 1)))
                return true;
        }
        return false;
    }
};

TEST_P(SlowClients, DoNotHoldUpAQuickRequest)
{
    // Connected before the quick request, so the service takes each of them on ahead of it.
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int i = 0; i < 10; ++i)
        connections.push_back(std::make_unique<RawConnection>(service.port()));
    std::atomic<bool> stop{false};
    std::vector<std::thread> slow;
    for (const auto &connection : connections)
        slow.emplace_back([&, &held = *connection] { beSlow(held, 1s, 60s, stop); });

    const Reply reply = client.get("/ip-echo/text");
    stop = true;
    for (auto &thread : slow)
        thread.join();

    EXPECT_EQ(reply.status, 200);
    // A request held up behind them gets its turn only once the service cuts one off at its
    // deadline: answered in time, it leaves every slow client still connected.
    for (const auto &connection : connections)
        EXPECT_FALSE(connection->closedWithin(0ms)) << "the reply waited for a slow client to be cut off";
}

TEST_P(SlowClients, AreCutOffOnceTheirRequestTakesTooLong)
{
    RawConnection connection(service.port());
    const std::atomic<bool> neverStop{false};
    // A byte every two seconds keeps any per-read time-out from firing; only a deadline for the
    // whole request (ten seconds) ends it, long before this client would give up.
    EXPECT_TRUE(beSlow(connection, 2s, 25s, neverStop)) << "the service still held the connection after 25 s";
}

INSTANTIATE_TEST_SUITE_P(, SlowClients, ::testing::Values(SlowKind::DribblingBytes, SlowKind::NeverStartingTls),
                         [](const auto &info) {
                             return info.param == SlowKind::DribblingBytes ? "DribblingBytes" : "NeverStartingTls";
                         });

} // namespace
} // namespace obralin::testing
