/*
 * Owns one copy of the program's subsystems around one Game and wires them together. The
 * constructor builds the screen, joystick, window, step gate, sound, network session and
 * discovery, and plugPorts then gives the game raw pointers to them and gives the window its
 * network hooks. run calls startUp, which seeds, loads scores and settings and shows the window,
 * then Qt's event loop, then shutDown, which stops music and network and saves settings. The
 * destructor stops the game thread before any member is destroyed.
 */
#include "shell/app/App.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <cstring>
#include <ctime>

#include "audio/control/SoundControl.h"
#include "engine/Engine.h"
#include "engine/TableAccess.h"
#include "net/Console.h"
#include "net/NetSession.h"
#include "net/discovery/ServerDiscovery.h"
#include "shell/app/AppIcon.h"
#include "shell/app/GameViewWidget.h"
#include "shell/app/MainWindow.h"
#include "shell/app/RendererScreen.h"
#include "shell/app/SdlJoystick.h"
#include "shell/app/StepGate.h"
#include "shell/browser/JoinDialog.h"

namespace pilezo2 {
namespace {

// Milliseconds of the monotonic clock, as the tick count seeded the generator.
std::uint32_t tickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The value is seconds times 1000 plus whole milliseconds, and it wraps at 32 bits after about
  // 49 days of uptime.
  return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

WindowMetrics metricsOf(const MainWindow& window) {
  WindowMetrics metrics;
  // Without a primary screen, the screen size keeps WindowMetrics' defaults.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    metrics.screenWidth = screen->size().width();
    metrics.screenHeight = screen->size().height();
  }
  metrics.frameWidth = window.frameWidth();
  metrics.frameHeight = window.frameHeight();
  return metrics;
}

}  // namespace

App::App(const DiscoveryConfig& discovery)
    : discoveryConfig_(discovery),
      screen_(std::make_unique<RendererScreen>(game_)),
      joystick_(std::make_unique<SdlJoystick>(SdlJoystick::Handlers{
          [this](std::uint16_t x, std::uint16_t y) { window_->input().stickMoved(x, y); },
          [this](unsigned b) { window_->input().stickButtonsDown(b); },
          [this](unsigned b) { window_->input().stickButtonsUp(b); },
          [this](int button) { window_->pad().buttonDown(button); },
          [this](int button) { window_->pad().buttonUp(button); },
          [this](std::uint32_t held, int x, int y, std::int64_t nowMs) { window_->pad().polled(held, x, y, nowMs); },
          [this] { window_->pad().lost(); }})),
      window_(std::make_unique<MainWindow>(game_, *screen_, *joystick_)),
      gate_(std::make_unique<StepGate>(game_)),
      sound_(std::make_unique<audio::SoundControl>(game_.settings, &game_.files)),
      network_(std::make_unique<net::NetSession>(game_)),
      discovery_(std::make_unique<ServerDiscovery>(*network_, discovery)) {
  // sound_ already holds the address of game_.files, so it sees the paths set here.
  game_.files = resolveFileLocations(currentStartPlace());
  game_.scoreFile = game_.files.playerDataFile(kScoreFileName);
  plugPorts();
}

// The game thread may still be inside a step that draws: end it before the drawing goes.
App::~App() {
  game_.quitting = true;
  stopGameThread(game_);
  network_->stopNetwork();
  qApp->removeEventFilter(gate_.get());
}

void App::plugPorts() {
  game_.window = window_.get();
  game_.sound = sound_.get();
  game_.network = network_.get();
  network_->companion = discovery_.get();
  screen_->showOn(&window_->view());
  gate_->setWhileHeld([this] { screen_->showPendingDrawing(); });
  NetworkHooks hooks;
  hooks.consoleLine = [this](const std::string& line) { net::runConsoleLine(*network_, line.c_str()); };
  hooks.directoryTick = [this] { directoryTick(); };
  hooks.joinDialog = [this](QWidget* owner, JoinChoice& choice) {
    browser::BrowserOptions options;
    options.discovery = discoveryConfig_;
    options.networkRunning = !network_->stopped();
    options.favouritesPath = game_.files.configFile(kFavouritesFileName);
    browser::JoinTarget target;
    // When the browser is cancelled, choice stays untouched and the hook returns false.
    if (!browser::runJoinDialog(owner, game_, options, target)) return false;
    choice.address = target.address;
    choice.port = target.port;
    return true;
  };
  window_->setNetworkHooks(std::move(hooks));
}

// Timer 1 runs from the creation of a game; it stops once that server has stopped.
void App::directoryTick() {
  if (discovery_->serverRunning()) {
    discovery_->registrationTick();
  } else {
    window_->stopDirectoryTimer();
  }
}

void App::startUp() {
  game_.random.set(tickCount());
  withTable(game_, [](PlayerTable& t) { t.local().playing = 0; });
  game_.log->clearMessageLog();
  loadScoreTable(game_.scores, game_.scoreFile);
  window_->setWindowIcon(appIcon());
  // Laid out at its first size, so the frame estimate is not that of a bare window.
  window_->sizeToZoom();
  // measureFrame runs after the first sizing and before loadSettings, which receives the frame
  // size through metricsOf.
  window_->measureFrame();
  loadSettings(game_.settings, localHostName().c_str(), metricsOf(*window_),
               game_.files.configFile(kSettingsFileName));
  // The settings are written back at once, before the player changes anything.
  saveSettings(game_.settings, game_.files.configFile(kSettingsFileName));
  withTable(game_, [this](PlayerTable& t) {
    // All of nick's bytes are copied, so the table's name field must be at least that long.
    std::memcpy(t.local().name, game_.settings.nick, sizeof game_.settings.nick);
  });
  if (game_.settings.useJoy != 0) joystick_->capture();
  window_->fillSkinMenus();
  window_->checkMenusFromSettings();
  screen_->loadBackground();
  screen_->loadBlockTiles();
  // The gate is installed just before the window shows, so it filters every application event from
  // then on.
  qApp->installEventFilter(gate_.get());
  window_->placeAndShow();
}

int App::runLoop() { return QApplication::exec(); }

void App::shutDown() {
  game_.quitting = true;
  game_.sound->stopMusic();
  game_.network->stopNetwork();
  // Saving after the loop means changes made in dialogs while it ran reach the file.
  saveSettings(game_.settings, game_.files.configFile(kSettingsFileName));
  joystick_->release();
}

int App::run() {
  startUp();
  const int code = runLoop();
  shutDown();
  return code;
}

}  // namespace pilezo2
