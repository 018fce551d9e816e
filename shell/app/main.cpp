#include <QApplication>
#include <QCoreApplication>
#include <SDL.h>
#include <cstdio>
#include <memory>

#include "base/Version.h"
#include "shell/app/App.h"
#include "shell/app/LaunchOptions.h"
#include "shell/script/ScriptDriver.h"

namespace {

// --version and --help answer before the window system is reached, so they work in a
// terminal with no display. Returns -1 when neither was asked for.
int answerWithoutWindow(int argc, char** argv) {
  QStringList arguments;
  bool asked = false;
  for (int i = 0; i < argc; ++i) {
    const QString argument = QString::fromLocal8Bit(argv[i]);
    asked = asked || argument == QStringLiteral("--version") || argument == QStringLiteral("--help") ||
            argument == QStringLiteral("-h");
    arguments << argument;
  }
  if (!asked) return -1;
  QCoreApplication core(argc, argv);  // names the program in the help text
  pilezo2::LaunchOptions options;
  QString error;
  if (!pilezo2::parseLaunchOptions(arguments, options, error)) {
    std::fprintf(stderr, "pilezo2: %s\n", error.toLocal8Bit().constData());
    return 2;
  }
  if (options.showVersion) {
    std::printf("pilezo2 %s\n", pilezo2::kVersion);
  } else {
    std::fputs(options.helpText.toLocal8Bit().constData(), stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int answered = answerWithoutWindow(argc, argv); answered >= 0) return answered;
  // SDL would turn SIGINT and SIGTERM into events nobody reads, and the game would not
  // end when asked to; leave them to their default action.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  QApplication application(argc, argv);
  QApplication::setApplicationVersion(QString::fromLatin1(pilezo2::kVersion));
  // Lets a Wayland desktop match the window with the installed desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(pilezo2::kAppId));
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
