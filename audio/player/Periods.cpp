#include "audio/player/Periods.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace pilezo2::audio {
namespace {

// The constants are single-precision values used in double-precision arithmetic, so the
// periods and rates come out exactly as the reference tables.
constexpr float kTwelfth = 1.0f / 12.0f;
constexpr float kOctaveUnit = 1.0f / 768.0f;
constexpr double kAmigaBase = 13.375;
constexpr int kAmigaTopNote = 132;
constexpr std::int32_t kLinearTop = 7680;
constexpr std::int32_t kLinearMiddle = 4608;
constexpr double kLinearMiddleRate = 8363.0;
constexpr std::int32_t kAmigaClock = 14317056;
// Rates beyond this are far outside music and would overflow the 32-bit rate.
constexpr double kHighestRate = 2147483647.0;

// pow() on every tick of every channel took a fifth of the render time. Its results are
// kept in tables filled on first use: the very same expression, so the same bits. The
// entries are atomic because several playbacks may fill them at once; 0 means not yet
// computed (no rate or period in these ranges is 0).
constexpr std::int64_t kCachedUnits = 16384;  // linear offsets -8192..8191 from the middle
std::atomic<std::int32_t> linearRates[kCachedUnits];
constexpr int kCachedNotes = 258;  // realNote 0..255, and the neighbours finetune reads
std::atomic<std::int32_t> amigaPeriods[kCachedNotes];

std::int32_t computeLinearRate(std::int64_t units) {
  const double rate =
      kLinearMiddleRate * std::pow(2.0, static_cast<double>(units) * static_cast<double>(kOctaveUnit));
  return static_cast<std::int32_t>(std::fmin(rate, kHighestRate));
}

std::int32_t computeAmigaBasePeriod(int note) {
  const double exponent = static_cast<double>(kAmigaTopNote - note) * static_cast<double>(kTwelfth);
  return static_cast<std::int32_t>(std::pow(2.0, exponent) * kAmigaBase);
}

template <typename Compute>
std::int32_t cached(std::atomic<std::int32_t>& slot, Compute compute) {
  std::int32_t v = slot.load(std::memory_order_relaxed);
  if (v == 0) {
    v = compute();
    slot.store(v, std::memory_order_relaxed);
  }
  return v;
}

}  // namespace

std::int32_t linearPeriod(std::uint8_t realNote, std::int8_t finetune) {
  return kLinearTop - 64 * realNote - finetune / 2;
}

std::int32_t amigaBasePeriod(int note) {
  if (note < -1 || note + 1 >= kCachedNotes) return computeAmigaBasePeriod(note);
  return cached(amigaPeriods[note + 1], [note] { return computeAmigaBasePeriod(note); });
}

std::int32_t amigaPeriod(std::uint8_t realNote, std::int8_t finetune) {
  const int n = realNote;
  const std::int32_t p = amigaBasePeriod(n);
  if (finetune >= 0 || n == 0) return p + (p - amigaBasePeriod(n + 1)) * finetune / -128;
  return p + (p - amigaBasePeriod(n - 1)) * std::abs(finetune) / -128;
}

std::int32_t notePeriodOf(bool linear, std::uint8_t realNote, std::int8_t finetune) {
  return linear ? linearPeriod(realNote, finetune) : amigaPeriod(realNote, finetune);
}

std::int32_t linearFrequency(std::int32_t period, std::int32_t periodDelta) {
  const std::int64_t units = std::int64_t{kLinearMiddle} - period + periodDelta;
  const std::int64_t slot = units + kCachedUnits / 2;
  if (slot < 0 || slot >= kCachedUnits) return computeLinearRate(units);
  return cached(linearRates[slot], [units] { return computeLinearRate(units); });
}

std::int32_t amigaFrequency(std::int32_t period, std::int32_t periodDelta) {
  const std::int64_t p = std::int64_t{period} + periodDelta;
  if (p == 0) return 0;
  return static_cast<std::int32_t>(std::int64_t{kAmigaClock} / p);
}

}  // namespace pilezo2::audio
