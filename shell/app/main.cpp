#include <QApplication>

#include "shell/app/App.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  pilezo2::App app;
  return app.run();
}
