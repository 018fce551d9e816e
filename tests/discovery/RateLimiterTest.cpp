#include <gtest/gtest.h>

#include "net/discovery/RateLimiter.h"

namespace pilezo2 {
namespace {

int allowedOf(RateLimiter& limiter, std::uint32_t address, std::int64_t nowMs, int tries) {
  int allowed = 0;
  for (int i = 0; i < tries; ++i) allowed += limiter.allow(address, nowMs) ? 1 : 0;
  return allowed;
}

TEST(RateLimiter, EachSourceHasItsBudgetPerSecond) {
  RateLimiter limiter(8, 5, 100);
  EXPECT_EQ(allowedOf(limiter, 1, 0, 20), 5);
  EXPECT_EQ(allowedOf(limiter, 2, 500, 20), 5);  // another source is not affected
  EXPECT_EQ(allowedOf(limiter, 1, 999, 3), 0);
  EXPECT_EQ(allowedOf(limiter, 1, 1000, 20), 5);  // a new second, a new budget
}

TEST(RateLimiter, TotalBudgetBoundsManySources) {
  RateLimiter limiter(64, 5, 12);
  int allowed = 0;
  for (std::uint32_t source = 1; source <= 40; ++source) allowed += allowedOf(limiter, source, 0, 1);
  EXPECT_EQ(allowed, 12);
  EXPECT_TRUE(limiter.allow(41, 1000));
}

TEST(RateLimiter, RefusalsDoNotSpendTheTotal) {
  RateLimiter limiter(8, 2, 4);
  EXPECT_EQ(allowedOf(limiter, 1, 0, 50), 2);  // 48 refused floods from source 1
  EXPECT_EQ(allowedOf(limiter, 2, 0, 2), 2);   // source 2 still gets its share
}

TEST(RateLimiter, ForgetsTheOldestSourceWhenFull) {
  RateLimiter limiter(2, 1, 100);
  EXPECT_TRUE(limiter.allow(1, 0));
  EXPECT_TRUE(limiter.allow(2, 10));
  EXPECT_TRUE(limiter.allow(3, 20));  // takes the place of source 1
  EXPECT_FALSE(limiter.allow(2, 30));
  EXPECT_FALSE(limiter.allow(3, 30));
}

}  // namespace
}  // namespace pilezo2
