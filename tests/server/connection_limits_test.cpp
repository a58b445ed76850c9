#include "raw_connection.h"
#include "service_test.h"

#include <gtest/gtest.h>

#include <atomic>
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
    // A client that either sends its request a byte at a time, at `interval`, or opens TCP and then
    // never starts TLS; until the service closes the connection, `stop` is set or `lasting` is over.
    void beSlow(std::chrono::milliseconds interval, std::chrono::seconds lasting, const std::atomic<bool> &stop)
    {
        const auto end = std::chrono::steady_clock::now() + lasting;
        RawConnection connection(service.port());
        if (GetParam() == SlowKind::DribblingBytes && !connection.startTls(service.caCertificatePath()))
            return;
        const std::string request = "GET /ip-echo/text HTTP/1.1\r\nHost: localhost\r\nX-Padding: ";
        for (std::size_t sent = 0; !stop && std::chrono::steady_clock::now() < end && !connection.closedWithin(interval);
             ++sent)
            if (GetParam() == SlowKind::DribblingBytes && !connection.send(request.substr(sent % request.size(), 1)))
                return;
    }
};

TEST_P(SlowClients, DoNotHoldUpAQuickRequest)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> slow;
    for (int i = 0; i < 10; ++i)
        slow.emplace_back([&] { beSlow(1s, 60s, stop); });
    std::this_thread::sleep_for(2s); // let the service take them all on

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.get("/ip-echo/text").status, 200);
    // Far above a quick reply, far below the seconds a held-up one used to wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    stop = true;
    for (auto &thread : slow)
        thread.join();
}

TEST_P(SlowClients, AreCutOffOnceTheirRequestTakesTooLong)
{
    const auto start = std::chrono::steady_clock::now();
    const std::atomic<bool> neverStop{false};
    // A byte every two seconds keeps any per-read time-out from firing; only a deadline for the
    // whole request (ten seconds) ends it.
    beSlow(2s, 30s, neverStop);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 25s);
}

INSTANTIATE_TEST_SUITE_P(, SlowClients, ::testing::Values(SlowKind::DribblingBytes, SlowKind::NeverStartingTls),
                         [](const auto &info) {
                             return info.param == SlowKind::DribblingBytes ? "DribblingBytes" : "NeverStartingTls";
                         });

} // namespace
} // namespace obralin::testing
