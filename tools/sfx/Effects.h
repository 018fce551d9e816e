#pragma once
// The five effects the game plays, each a short recipe over the synthesis kit.
#include <array>
#include <cstdint>
#include <vector>

namespace pilezo2::sfx {

struct EffectRecipe {
  const char* fileName;  // inside the effects folder
  std::vector<std::int16_t> (*synthesize)();
};

std::vector<std::int16_t> synthesizeLock();    // a piece locks
std::vector<std::int16_t> synthesizeLine();    // one to three rows
std::vector<std::int16_t> synthesizeTetris();  // four rows
std::vector<std::int16_t> synthesizeLevel();   // the level rises
std::vector<std::int16_t> synthesizeLost();    // game over

inline constexpr std::array<EffectRecipe, 5> kEffects{{
    {"Pose.wav", synthesizeLock},
    {"Ligne.wav", synthesizeLine},
    {"Tetris.wav", synthesizeTetris},
    {"Niveau.wav", synthesizeLevel},
    {"Perdu.wav", synthesizeLost},
}};

}  // namespace pilezo2::sfx
