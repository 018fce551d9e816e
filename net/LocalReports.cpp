// What the local player sends: reports of the game thread, orders of the window thread.
#include <algorithm>
#include <cstring>

#include "engine/Engine.h"
#include "net/NetSession.h"
#include "net/SocketIo.h"

namespace pilezo2::net {

namespace {
constexpr std::uint8_t kMaxLevel = 20;
constexpr std::uint8_t kMaxHeight = 15;
}  // namespace

void NetSession::sendToSlot(int slot, const BodyWriter& body) {
  if (slot <= 0 || slot >= table_.playerCount) return;
  const Frame frame = frameOf(body);
  sendWhole(table_.slots[slot].connection, frame.bytes, frame.size);
}

// A client sends to the server; the server to every joined client but one (0 excepts
// nobody). Connections that have not said Hello get no game frames: one of them may be
// a web browser waiting for its page.
void NetSession::sendMessage(const BodyWriter& body, int exceptSlot) {
  const Frame frame = frameOf(body);
  if (!table_.isServer) {
    sendWhole(mainSocket_, frame.bytes, frame.size);
    return;
  }
  for (int slot = 1; slot < table_.playerCount; ++slot) {
    if (slot == exceptSlot || table_.slots[slot].id == 0) continue;
    sendWhole(table_.slots[slot].connection, frame.bytes, frame.size);
  }
}

void NetSession::reportBoard(int rowsCleared) {
  rowsCleared = std::clamp(rowsCleared, 0, kMaxRowsPerBatch);
  bool redraw = false;
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    PlayerEntry& local = table_.local();
    packBoard(game_.well, local.board);
    const std::uint8_t flags = packFlags(local, rowsCleared);
    BodyWriter body = buildBoard(local.id, flags, local.board);
    if (!table_.isServer) {
      sendMessage(body, 0);
      return;
    }
    if (rowsCleared > 0) {
      const int target = pickTarget(table_, 0);
      if (target >= 0) local.target = static_cast<std::uint8_t>(target);
      const int next = pickTarget(table_, 0);
      if (next >= 0) table_.nextTarget = static_cast<std::uint8_t>(next);
      redraw = true;
    }
    for (int slot = 1; slot < table_.playerCount; ++slot) {
      if (table_.slots[slot].id == 0) continue;
      body.bytes[2] = flags;
      if (rowsCleared > 0 && slot == local.target) body.bytes[2] |= kFlagRowsForYou;
      sendToSlot(slot, body);
    }
  }
  if (redraw) game_.view->drawOpponents();
}

void NetSession::announceWinner() {
  std::lock_guard<std::mutex> hold(table_.lock);
  const int winner = table_.winnerSlot;
  if (!table_.isServer || winner >= table_.playerCount) return;
  sendMessage(buildIdOnly(MessageType::Winner, table_.slots[winner].id), 0);
}

// The server's own rotation starts at its own slot, as the clients' do, so the board
// framed on its screen is the one its first rows really reach.
void NetSession::initTargets() {
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    if (!table_.isServer) return;
    PlayerEntry& local = table_.local();
    local.target = 0;
    const int first = local.ready ? pickTarget(table_, 0) : -1;
    table_.nextTarget = static_cast<std::uint8_t>(std::max(first, 0));
    for (int slot = 1; slot < table_.playerCount; ++slot) {
      if (table_.slots[slot].id == 0) continue;
      const int next = pickTarget(table_, slot);
      if (next >= 0) sendToSlot(slot, buildIdOnly(MessageType::NextTarget, table_.slots[next].id));
    }
  }
  game_.view->drawOpponents();
}

void NetSession::startIfAllReady() {
  std::lock_guard<std::mutex> once(startLock_);
  bool start;
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    start = table_.isServer && !netStopped_ && countNotReady(table_) == 0 && countPlaying(table_).count == 0;
  }
  if (!start) return;
  sendStart();
  beginCountdown(game_);
}

void NetSession::sendStart() {
  // Read outside the table lock: the engine writes the generator under its own lock, and
  // a start is decided while nobody plays.
  const std::uint32_t seed = game_.random.get();
  const auto level = std::min<std::uint8_t>(game_.settings.netLevel, kMaxLevel);
  const auto height = std::min<std::uint8_t>(game_.settings.netHeight, kMaxHeight);
  std::lock_guard<std::mutex> hold(table_.lock);
  sendMessage(buildStart(level, height, seed), 0);
}

void NetSession::sendStatus() {
  std::lock_guard<std::mutex> hold(table_.lock);
  sendMessage(buildStatus(table_.local().id, packFlags(table_.local(), 0)), 0);
}

void NetSession::sendPauseState() { sendPause(game_.pause.load() != PauseState::None); }

void NetSession::sendPause(bool started) {
  std::lock_guard<std::mutex> hold(table_.lock);
  sendMessage(buildPause(table_.local().id, started), 0);
}

void NetSession::sendChat(const char* text) {
  std::lock_guard<std::mutex> hold(table_.lock);
  sendMessage(buildChat(table_.local().id, text), 0);
}

void NetSession::sendRename(int slot, const char* name) {
  std::lock_guard<std::mutex> hold(table_.lock);
  if (slot < 0 || slot >= table_.slotsInUse()) return;
  sendMessage(buildRename(table_.slots[slot].id, name), 0);
}

void NetSession::sendKick(int slot, const char* message) {
  std::lock_guard<std::mutex> hold(table_.lock);
  if (!table_.isServer || slot < 0 || slot >= table_.slotsInUse()) return;
  sendMessage(buildKick(table_.slots[slot].id, message), 0);
}

}  // namespace pilezo2::net
