#pragma once
// Deterministic randomness for the skins: the same seed gives the same picture, byte for
// byte, on every run (no std:: distributions, whose output varies between libraries).
#include <cstdint>

namespace pilezo2::skins {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  float uniform();                      // [0, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

// Smooth value noise in [0, 1] on an integer lattice, and its fractal sum (octaves halve
// in size and amplitude), also in [0, 1].
float valueNoise(float x, float y, std::uint32_t seed);
float fractalNoise(float x, float y, int octaves, std::uint32_t seed);

}  // namespace pilezo2::skins
