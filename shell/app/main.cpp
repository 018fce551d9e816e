#include <QApplication>
#include <SDL.h>
#include <cstdio>
#include <memory>

#include "shell/app/App.h"
#include "shell/app/LaunchOptions.h"
#include "shell/script/ScriptDriver.h"

int main(int argc, char** argv) {
  // SDL would turn SIGINT and SIGTERM into events nobody reads, and the game would not
  // end when asked to; leave them to their default action.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  QApplication application(argc, argv);
  pilezo2::LaunchOptions options;
  QString error;
  if (!pilezo2::parseLaunchOptions(QApplication::arguments(), options, error)) {
    std::fprintf(stderr, "pilezo2: %s\n", error.toLocal8Bit().constData());
    return 2;
  }
  QStringList script;
  if (!options.scriptPath.isEmpty() && !pilezo2::ScriptDriver::readScript(options.scriptPath, script, error)) {
    std::fprintf(stderr, "pilezo2: %s: %s\n", options.scriptPath.toLocal8Bit().constData(),
                 error.toLocal8Bit().constData());
    return 2;
  }
  pilezo2::App app(options.discovery);
  std::unique_ptr<pilezo2::ScriptDriver> driver;
  if (!options.scriptPath.isEmpty()) {
    driver = std::make_unique<pilezo2::ScriptDriver>(app.game(), script);
    driver->start();  // its first line runs once the window is up and the loop turns
  }
  return app.run();
}
