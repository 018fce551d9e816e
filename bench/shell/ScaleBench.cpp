// One paint of the game view at a whole factor: 1 (the 325 × 408 window), 2, 4, and 5 (a
// 4K screen in full screen), into an image like the window's backing store.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "shell/app/GameViewWidget.h"
#include "shell/app/WindowScreen.h"

namespace pilezo2 {
namespace {

QApplication& application() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "scale_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A screen image with detail everywhere, copied the way the game's screen copies it.
struct NoiseScreen : WindowScreen {
  NoiseScreen() : image(801, 408, QImage::Format_RGB32) {
    std::uint32_t state = 1;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        state = state * 1103515245u + 12345u;
        image.setPixel(x, y, state >> 8);
      }
    }
  }
  void paint(QPainter& painter, const QRect& area) override { painter.drawImage(area, image, area); }
  void repaintAll(bool) override {}
  void loadBackground() override {}
  void loadBlockTiles() override {}
  QImage image;
};

void BM_PaintAtFactor(benchmark::State& state) {
  application();
  NoiseScreen screen;
  GameViewWidget view(screen, nullptr);
  const int factor = static_cast<int>(state.range(0));
  view.resize(view.pictureSize() * factor);
  QImage store(view.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    view.render(&store);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * store.width() * store.height());
}
BENCHMARK(BM_PaintAtFactor)->Arg(1)->Arg(2)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pilezo2
