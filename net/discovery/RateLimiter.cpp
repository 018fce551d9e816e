/*
 * Limits answers with fixed windows of kWindowMs. Each source address has its own budget in a
 * fixed-size table, and one more budget, all_, counts answers from every source. An answer is
 * allowed only when both budgets still have room in their current windows.
 */
#include "net/discovery/RateLimiter.h"

namespace pilezo2 {

RateLimiter::RateLimiter(std::size_t sources, std::uint32_t perSourcePerSecond,
                         std::uint32_t totalPerSecond)
    : budgets_(sources == 0 ? 1 : sources), perSource_(perSourcePerSecond),
      total_(totalPerSecond) {}

RateLimiter::Budget& RateLimiter::budgetOf(std::uint32_t address, std::int64_t nowMs) {
  // A free slot is preferred. When none is free, the in-use budget with the earliest windowStart
  // is replaced, and the first one wins a tie. A matching address returns its own budget wherever
  // it sits in the table.
  Budget* oldest = &budgets_[0];
  for (Budget& budget : budgets_) {
    if (budget.inUse && budget.address == address) return budget;
    if (!budget.inUse) {
      oldest = &budget;
    } else if (oldest->inUse && budget.windowStart < oldest->windowStart) {
      oldest = &budget;
    }
  }
  *oldest = Budget{address, nowMs, 0, true};
  return *oldest;
}

namespace {

bool spend(std::int64_t& windowStart, std::uint32_t& used, std::uint32_t limit,
           std::int64_t nowMs, std::int64_t windowMs) {
  // A window restarts once windowMs has passed, or when nowMs is earlier than windowStart. With a
  // limit of 5, the sixth call inside one window returns false until nowMs - windowStart reaches
  // windowMs.
  if (nowMs - windowStart >= windowMs || nowMs < windowStart) {
    windowStart = nowMs;
    used = 0;
  }
  if (used >= limit) return false;
  ++used;
  return true;
}

}  // namespace

bool RateLimiter::allow(std::uint32_t address, std::int64_t nowMs) {
  Budget& source = budgetOf(address, nowMs);
  if (!all_.inUse) all_ = Budget{0, nowMs, 0, true};
  // Check both before spending either, so a refused answer costs no budget.
  Budget sourceAfter = source;
  Budget allAfter = all_;
  if (!spend(sourceAfter.windowStart, sourceAfter.used, perSource_, nowMs, kWindowMs)) {
    source = sourceAfter;
    return false;
  }
  // When the total budget refuses, neither copy is stored, so the source keeps the answer it would
  // have spent.
  if (!spend(allAfter.windowStart, allAfter.used, total_, nowMs, kWindowMs)) return false;
  source = sourceAfter;
  all_ = allAfter;
  return true;
}

}  // namespace pilezo2
