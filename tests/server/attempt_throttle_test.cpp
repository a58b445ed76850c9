/*
 * Tests AttemptThrottle against a manual clock, then sign-in throttling over HTTP. From the tests,
 * the limits {5, 8, 15min} read as five failures per address and eight per peer within a
 * fifteen-minute window. admit returns nullopt to let an attempt through, which then counts as a
 * failure, or the wait left when blocked; forgive clears the address after a success.
 */
#include "auth/attempt_throttle.h"
#include "http/wording.h"
#include "manual_clock.h"
#include "service_test.h"

#include <gtest/gtest.h>

namespace obralin::server {
namespace {

using namespace std::chrono_literals;
using testing::ManualClock;

class AttemptThrottleTest : public ::testing::Test {
protected:
    // Each admitted attempt counts as a failure, and the clock moves a minute after each, so
    // failures land on successive minutes.
    void failTimes(int count, const std::string &address, const std::string &peer)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(throttle.admit(address, peer), std::nullopt);
            clock.advance(1min);
        }
    }

    ManualClock clock{std::chrono::sys_seconds{std::chrono::seconds{1'700'000'000}}};
    AttemptThrottle throttle{clock, {5, 8, 15min}};
};

TEST_F(AttemptThrottleTest, FifthFailureBlocksTheAddressUntilTheOldestLeavesTheWindow)
{
    failTimes(5, "a@b.hu", "10.0.0.1");
    // Five failures at minutes 0..4, now minute 5: the first one ages out at minute 15.
    EXPECT_EQ(throttle.admit("a@b.hu", "10.0.0.2"), 10min);
    EXPECT_EQ(throttle.admit("a@b.hu", "10.0.0.2"), 10min) << "a refused attempt does not count";
    EXPECT_EQ(throttle.admit("c@d.hu", "10.0.0.2"), std::nullopt);

    // At minute 15 the minute-0 failure leaves the window, leaving four, so the address is
    // admitted again.
    clock.advance(10min);
    EXPECT_EQ(throttle.admit("a@b.hu", "10.0.0.1"), std::nullopt);
}

TEST_F(AttemptThrottleTest, SuccessClearsTheAddressButNotThePeer)
{
    failTimes(4, "a@b.hu", "10.0.0.1");
    ASSERT_EQ(throttle.admit("a@b.hu", "10.0.0.1"), std::nullopt);
    throttle.forgive("a@b.hu", "10.0.0.1");
    // forgive cleared only the address, which now has four failures and admits the next attempt;
    // the peer keeps all nine of its attempts, past its limit of eight.
    failTimes(4, "a@b.hu", "10.0.0.1");
    EXPECT_EQ(throttle.admit("a@b.hu", "10.0.0.3"), std::nullopt);
    EXPECT_TRUE(throttle.admit("e@f.hu", "10.0.0.1").has_value()) << "eight failures from the peer";
}

TEST_F(AttemptThrottleTest, OnePeerGuessingManyAddressesIsBlocked)
{
    for (int i = 0; i < 8; ++i)
        failTimes(1, "user" + std::to_string(i) + "@b.hu", "10.0.0.9");
    EXPECT_TRUE(throttle.admit("fresh@b.hu", "10.0.0.9").has_value());
    EXPECT_EQ(throttle.admit("fresh@b.hu", "10.0.0.1"), std::nullopt);
}

class SignInThrottlingOverHttp : public testing::ServiceTest {};

TEST_F(SignInThrottlingOverHttp, RepeatedWrongPasswordsGive429EvenForTheRightOne)
{
    registerAndConfirm("victim@obralin.hu");
    registerAndConfirm("bystander@obralin.hu");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(attemptSignIn("victim@obralin.hu", "wrong password").status, 401);

    // The mixed-case address shares the lowercase address's count, so even the right password is
    // refused with 429.
    const testing::Reply throttled = attemptSignIn("Victim@Obralin.hu", password);
    EXPECT_EQ(throttled.status, 429);
    EXPECT_TRUE(throttled.json.at("detail").get<std::string>().starts_with(
        wording(Text::TooManySignInAttempts, Language::Hungarian)));
    EXPECT_GT(std::stoi(throttled.header("Retry-After")), 0);

    EXPECT_EQ(attemptSignIn("bystander@obralin.hu", password).status, 200);
}

} // namespace
} // namespace obralin::server
