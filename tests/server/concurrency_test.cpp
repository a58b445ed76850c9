/*
 * Runs eight account lifecycles at once against one service, each on its own thread and client:
 * register, confirm by mail, sign in, rename, then list sessions. A thread that fails any step
 * returns early without counting. Only a shortfall in the final tally shows that concurrent
 * requests interfered.
 */
#include "service_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace obralin::testing {
namespace {

class Concurrency : public ServiceTest {};

// cpp-httplib serves requests on several threads at once, all against one database.
TEST_F(Concurrency, ParallelAccountsAllGoThroughWhole)
{
    constexpr int accounts = 8;
    std::atomic<int> completed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < accounts; ++i) {
        threads.emplace_back([&, i] {
            // A client per thread keeps the threads from sharing one client object; only the
            // service and its database are shared.
            const ServiceClient ownClient(service);
            const std::string email = "parallel" + std::to_string(i) + "@obralin.hu";
            const Reply registered = ownClient.post(
                "/auth/register", {{"email", email}, {"full_name", "P"}, {"password", password}});
            const auto link = service.newestOutboxLink(email, LocalAccountService::MailKind::ConfirmEmail);
            if (registered.status != 201 || !link || ownClient.open(*link).status != 200)
                return;
            const Reply signedIn = ownClient.post("/auth/login", {{"email", email}, {"password", password}});
            if (signedIn.status != 200)
                return;
            const std::string token = signedIn.json.at("access_token");
            const Reply renamed = ownClient.patch("/users/me", {{"full_name", email}}, token);
            // Exactly one session is expected because each account signed in once.
            if (renamed.status == 200 && ownClient.get("/auth/sessions", token).json.at("sessions").size() == 1)
                ++completed;
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(completed, accounts);
}

} // namespace
} // namespace obralin::testing
