#pragma once
// Answers per second, per source address and in all. A one-byte UDP query that draws a
// longer answer could otherwise be sent with a forged source address to aim our answers
// at someone else; a browser's own search and refresh stay far below these budgets.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pilezo2 {

class RateLimiter {
 public:
  // `sources` addresses are remembered at once; a new one takes the place of the one
  // seen longest ago.
  RateLimiter(std::size_t sources, std::uint32_t perSourcePerSecond,
              std::uint32_t totalPerSecond);

  // True when one more answer to `address` (network byte order) fits the budgets of the
  // second that `nowMs` falls in; counts it.
  bool allow(std::uint32_t address, std::int64_t nowMs);

 private:
  struct Budget {
    std::uint32_t address = 0;
    std::int64_t windowStart = 0;
    std::uint32_t used = 0;
    bool inUse = false;
  };
  static constexpr std::int64_t kWindowMs = 1000;

  Budget& budgetOf(std::uint32_t address, std::int64_t nowMs);

  std::vector<Budget> budgets_;
  std::uint32_t perSource_;
  std::uint32_t total_;
  Budget all_;
};

}  // namespace pilezo2
