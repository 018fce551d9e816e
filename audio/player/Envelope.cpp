/*
 * Steps a volume or panning envelope one tick at a time in 16.16 fixed point. On each point's
 * tick, envelopeStep loads the slope to the next point. Between points it adds that slope, and the
 * output value is the integer part. volumeShape and panningShape present an instrument's data as
 * an EnvelopeShape. setEnvelopePosition puts the state mid-segment at a given tick, so later steps
 * continue from there.
 */
#include "audio/player/Envelope.h"

namespace pilezo2::audio {
namespace {

constexpr std::int64_t kOne = 65536;  // 1.0 in 16.16

std::int32_t slopeBetween(const EnvelopePoint& a, const EnvelopePoint& b) {
  const std::int64_t dx = std::int64_t{b.x} - a.x;
  if (dx == 0) return 0;
  // Example: from (0,64) to (16,0) the slope is −64·65536/16 = −262144, that is −4.0 per tick.
  // Points sharing an x give a flat slope.
  return static_cast<std::int32_t>((b.y * kOne - a.y * kOne) / dx);
}

std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
  // The addition is done unsigned, so it wraps modulo 2^32 instead of overflowing a signed int.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

EnvelopeShape volumeShape(const XmInstrument& ins) {
  return {ins.volumeEnvelope.data(), ins.volumePoints, ins.volumeSustain, ins.volumeLoopStart,
          ins.volumeLoopEnd, ins.volumeType};
}

EnvelopeShape panningShape(const XmInstrument& ins) {
  return {ins.panningEnvelope.data(), ins.panningPoints, ins.panningSustain, ins.panningLoopStart,
          ins.panningLoopEnd, ins.panningType};
}

void envelopeStep(EnvelopeState& env, const EnvelopeShape& shape, bool keyReleased) {
  const auto n = static_cast<std::uint32_t>(shape.count);
  if (env.point >= n) {
    env.value = env.fixed >> 16;
    env.tick += 1;
    env.done = true;
    return;
  }
  if (env.tick == shape.points[env.point].x) {
    // When the tick reaches the loop's end point, the envelope returns to the loop start point and
    // that point's tick.
    if ((shape.type & EnvelopeLoop) && env.point == static_cast<std::uint32_t>(shape.loopEnd)) {
      env.point = static_cast<std::uint32_t>(shape.loopStart);
      env.tick = shape.points[env.point].x;
    }
    const EnvelopePoint& here = shape.points[env.point];
    // At the last point the value holds and the tick stops advancing.
    if (env.point == n - 1) {
      env.value = here.y;
      env.done = true;
      return;
    }
    // While the key is held the sustain point repeats on every call, because the tick is not
    // advanced.
    if ((shape.type & EnvelopeSustain) && env.point == static_cast<std::uint32_t>(shape.sustain) &&
        !keyReleased) {
      env.value = here.y;
      return;
    }
    env.step = slopeBetween(here, shape.points[env.point + 1]);
    env.fixed = static_cast<std::int32_t>(here.y * kOne);
    env.point += 1;
  } else {
    env.fixed = wrappingAdd(env.fixed, env.step);
  }
  env.value = env.fixed >> 16;
  env.tick += 1;
}

void setEnvelopePosition(EnvelopeState& env, const EnvelopeShape& shape, std::uint32_t p) {
  const int n = shape.count;
  int j = 0;
  while (j < n - 1 && p > shape.points[j + 1].x) ++j;
  // Reached for a p past the last point, or for fewer than two points.
  if (j >= n - 1) {
    env.value = n > 0 ? shape.points[n - 1].y : 0;
    env.done = true;
    return;
  }
  const EnvelopePoint& a = shape.points[j];
  env.done = false;
  env.tick = p;
  env.step = slopeBetween(a, shape.points[j + 1]);
  env.point = static_cast<std::uint32_t>(j + 1);
  const std::int64_t offset = (std::int64_t{p} - a.x) * env.step;
  env.fixed = static_cast<std::int32_t>(a.y * kOne + offset);
  env.value = env.fixed >> 16;
}

}  // namespace pilezo2::audio
