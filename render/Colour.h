#pragma once
// The two colour layouts: surface pixels are 0x00RRGGBB, drawing colours (texts, pens,
// brushes, log lines) are COLORREF 0x00BBGGRR. The same number means different colours
// in each, so every conversion goes through these helpers.
#include <cstdint>

#include "engine/Ports.h"
#include "render/Surface.h"

namespace pilezo2 {

constexpr Pixel pixelFromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Pixel(r) << 16) | (Pixel(g) << 8) | b;
}
constexpr ColorRef colorRefFromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}
constexpr std::uint8_t colorRefRed(ColorRef c) { return c & 0xFF; }
constexpr std::uint8_t colorRefGreen(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t colorRefBlue(ColorRef c) { return (c >> 16) & 0xFF; }

inline constexpr Pixel kPixelWhite = pixelFromRgb(255, 255, 255);
inline constexpr Pixel kPixelBevelShade = pixelFromRgb(127, 127, 127);

inline constexpr ColorRef kColourBlack = colorRefFromRgb(0, 0, 0);
inline constexpr ColorRef kColourWhite = colorRefFromRgb(255, 255, 255);
inline constexpr ColorRef kColourPaleRose = colorRefFromRgb(192, 143, 143);
inline constexpr ColorRef kColourPauseRed = colorRefFromRgb(255, 0, 0);
inline constexpr ColorRef kColourScoreCyan = colorRefFromRgb(0, 255, 255);
inline constexpr ColorRef kColourScoreHighlight = colorRefFromRgb(0, 255, 0);
inline constexpr ColorRef kColourReadyYellow = colorRefFromRgb(255, 255, 128);
inline constexpr ColorRef kColourTargetFrame = colorRefFromRgb(255, 127, 127);
inline constexpr ColorRef kColourNameReady = colorRefFromRgb(0, 0, 255);
inline constexpr ColorRef kColourNameWaiting = colorRefFromRgb(192, 192, 192);

}  // namespace pilezo2
