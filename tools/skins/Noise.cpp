/*
 * Deterministic randomness for the skins: a splitmix64 generator for draws, and value noise from a
 * hashed integer lattice, smoothly interpolated and summed over octaves.
 */
#include "tools/skins/Noise.h"

#include <cmath>

namespace pilezo2::skins {
namespace {

float lattice(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^
                    seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return (h & 0xFFFFFF) / float(0xFFFFFF);
}

float smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

std::uint64_t Random::next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is (2^24-1)/2^24,
// still below 1.
float Random::uniform() { return static_cast<float>(next() >> 40) / float(1 << 24); }

float valueNoise(float x, float y, std::uint32_t seed) {
  // floor rather than a cast, so negative coordinates land in the right cell: x = -0.3 gives ix =
  // -1 and fraction 0.7.
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = smooth(x - ix), fy = smooth(y - iy);
  const float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
  const float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

float fractalNoise(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0, amplitude = 1, total = 0, scale = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * valueNoise(x * scale, y * scale, seed + 101u * o);
    total += amplitude;
    amplitude *= 0.5f;
    scale *= 2.0f;
  }
  // Dividing by the summed weights keeps the result in [0, 1]; three octaves weigh 1.75 in all.
  return sum / total;
}

}  // namespace pilezo2::skins
