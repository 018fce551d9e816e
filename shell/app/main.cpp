#include <QApplication>
#include <SDL.h>

#include "shell/app/App.h"

int main(int argc, char** argv) {
  // SDL would turn SIGINT and SIGTERM into events nobody reads, and the game would not
  // end when asked to; leave them to their default action.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  QApplication application(argc, argv);
  pilezo2::App app;
  return app.run();
}
