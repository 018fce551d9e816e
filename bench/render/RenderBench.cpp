// Decoding the default background, a full repaint, and one piece move.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "render/GifDecoder.h"
#include "render/Renderer.h"
#include "render/qt/QtCanvas.h"
#include "tests/render/GifBytes.h"

namespace pilezo2 {
namespace {

// PILEZO2_DATA, when set, replaces the source folder as the place the images and skins are read
// from.
std::string dataFolder() {
  const char* data = std::getenv("PILEZO2_DATA");
  return data != nullptr ? data : PILEZO2_SOURCE_DIR;
}

// The shipped "Espace" when it is there, otherwise a picture of the same size with
// smooth areas and noise, like a real background.
std::vector<std::uint8_t> espaceBytes() {
  // A missing or unreadable file gives an empty vector, which selects the synthetic picture below.
  std::ifstream file(dataFolder() + "/images/Espace.gif", std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  if (!bytes.empty()) return bytes;
  std::vector<testing::Rgb> palette;
  // Entry i is (i, i/2, 255 − i), so neighbouring indices have close colours.
  for (int i = 0; i < 256; ++i) palette.push_back({std::uint8_t(i), std::uint8_t(i / 2), std::uint8_t(255 - i)});
  std::vector<std::uint8_t> indices(325 * 408);
  std::uint32_t state = 1;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    state = state * 1103515245u + 12345u;
    // Column / 3 gives a smooth ramp from 0 to 108 across each row. About one pixel in eight adds
    // noise from 0 to 63, so the highest index is 171. For example, a quiet pixel in column 300
    // gets index 100.
    indices[i] = std::uint8_t((i % 325) / 3 + ((state >> 16) % 8 == 0 ? (state >> 20) % 64 : 0));
  }
  return testing::encodeGif(325, 408, palette, indices);
}

void decodeEspace(benchmark::State& state) {
  const auto bytes = espaceBytes();
  Surface surface(325, 408);
  for (auto _ : state) {
    // The input is rebuilt each iteration so that every decode starts again from the first byte.
    MemoryGifInput input(bytes.data(), bytes.size());
    decodeGif(input, surface);
    // Reading the last pixel keeps the decode from being optimized away.
    benchmark::DoNotOptimize(surface.pixels()[325 * 408 - 1]);
  }
  // The label gives the input size, which tells a run on the real file apart from one on the
  // synthetic picture.
  state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(decodeEspace)->Unit(benchmark::kMicrosecond);

void loadEspaceFile(benchmark::State& state) {
  Surface surface(325, 408);
  const std::string path = dataFolder() + "/images/Espace.gif";
  // Unlike decodeEspace, this also times opening and reading the file from disk.
  for (auto _ : state) benchmark::DoNotOptimize(loadGif(path, surface));
}
BENCHMARK(loadEspaceFile)->Unit(benchmark::kMicrosecond);

QGuiApplication& guiApp() {
  static int argc = 1;
  static char name[] = "render_bench";
  static char* argv[] = {name, nullptr};
  // Without a platform already chosen, the offscreen one lets the benchmark run without a display.
  // It is set before the static application is constructed, and the application is built only on
  // the first call.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(argc, argv);
  return app;
}

// A game in progress in an eight-player window, with its skins loaded.
struct Scene {
  // Members are declared in the order game, canvas, renderer, so both exist before the renderer is
  // constructed with them.
  Scene() : renderer(game, canvas) {
    game.view = &renderer;
    game.log = &renderer;
    renderer.setDataFolder(dataFolder());
    std::snprintf(game.settings.image, sizeof game.settings.image, "Espace");
    std::snprintf(game.settings.blocks, sizeof game.settings.blocks, "D\xe9grad\xe9s");
    renderer.loadBackground();
    renderer.loadBlockTiles();
    game.players.maxPlayers = 8;
    game.players.playerCount = 8;
    game.local().playing = 1;
    // Slots 1 to 7 each get an id, a name and one board byte, then a rebuilt miniature, so the
    // repaint has seven opponent panels to draw.
    for (int s = 1; s < 8; ++s) {
      game.players.slots[s].id = std::uint8_t(s);
      std::snprintf(game.players.slots[s].name, kNameBytes, "J%d", s);
      game.players.slots[s].board[s] = 0xFF;
      renderer.rebuildOpponentBoard(s);
    }
    // Row 21 gets blocks in columns 1, 3, 5, 7 and 9, so the well has locked cells to paint.
    for (int c = 1; c <= 10; c += 2) game.well[wellIndex(21, c)] = 8;
    game.nextKind = 3;
    game.previewCells = pieceCells(3, 0, 0);
    game.piece.kind = 7;
    game.piece.cells = pieceCells(7, 8, 4);
    game.lastGood = game.piece.cells;
    // Twenty-one lines are added so the message log has content to draw on each repaint.
    for (int i = 0; i < 21; ++i) renderer.addMessage("Joueur a rejoint la partie.", 0x00FF00);
  }
  Game game;
  QtCanvas canvas;
  Renderer renderer;
};

void repaintAll(benchmark::State& state) {
  guiApp();
  Scene scene;
  for (auto _ : state) scene.renderer.repaintAll(true);
}
BENCHMARK(repaintAll)->Unit(benchmark::kMicrosecond);

// One column right and back: redrawPiece then presentPieceArea, as the engine does.
void pieceMove(benchmark::State& state) {
  guiApp();
  Scene scene;
  int step = 1;
  for (auto _ : state) {
    // The step alternates between +1 and −1, so the piece moves one column and back and stays
    // inside the well however many iterations run.
    for (Cell& cell : scene.game.piece.cells) cell.column += step;
    scene.renderer.redrawPiece();
    scene.renderer.presentPieceArea();
    // lastGood follows each move, as applyActionUnderLock updates it after a move it accepts.
    scene.game.lastGood = scene.game.piece.cells;
    step = -step;
  }
}
BENCHMARK(pieceMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pilezo2
