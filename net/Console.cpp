/*
 * Runs one typed console line. A line starting with '/' is dispatched as a command; any other line
 * is sent as chat and echoed to the local log. Each handler copies what it needs from the player
 * table while holding its lock, then releases the lock before it logs or calls the session. The
 * Console bundle carries the session, its game and that game's player table to every handler.
 */
#include "net/Console.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "net/CommandLine.h"
#include "net/LogTexts.h"

namespace pilezo2::net {

namespace {
constexpr int kMaxLevel = 20;
constexpr int kMaxHeight = 15;

struct Console {
  NetSession& session;
  Game& game;
  PlayerTable& table;
};

bool isServer(Console& c) {
  std::lock_guard<std::mutex> hold(c.table.lock);
  return c.table.isServer;
}

void showHelp(Console& c) {
  static constexpr const char* kLines[] = {text::kHelpRule, "/nick [Pseudo]", "/level [Niveau]",
                                           "/height [Hauteur]", "/go", "/status",
                                           "/kick <Nom|ID> [Message]", text::kHelpRule};
  for (const char* line : kLines) c.game.log->addMessage(line, kGrey);
}

// Only the server renames its own entry here, after making the name unique. A client sends the
// typed name, cut to 8 characters, and logs nothing.
void changeNick(Console& c, const std::string& argument) {
  char name[kNameBytes] = {};
  char old[kNameBytes] = {};
  bool server;
  {
    std::lock_guard<std::mutex> hold(c.table.lock);
    std::memcpy(old, c.table.local().name, kNameBytes);
    old[kNameChars] = '\0';
    // An empty argument, or the current name, changes nothing.
    if (argument.empty() || argument == old) return;
    std::strncpy(name, argument.c_str(), kNameChars);
    server = c.table.isServer;
    if (server) {
      makeNameUnique(c.table, name);
      std::memcpy(c.table.local().name, name, kNameBytes);
    }
  }
  if (server) c.game.log->addMessageF(kGreen, text::kRenamed, old, name);
  c.session.sendRename(0, name);
}

void setSetting(Console& c, const std::string& argument, std::uint8_t& setting, int maximum, const char* answer) {
  // "/level 35" stores 20 and "/level abc" stores 0. With no argument the current value is only
  // reported.
  if (!argument.empty()) setting = static_cast<std::uint8_t>(std::clamp(leadingNumber(argument), 0, maximum));
  c.game.log->addMessageF(kGrey, answer, static_cast<int>(setting));
}

void startNow(Console& c) {
  if (!isServer(c)) {
    c.game.log->addMessage(text::kGoServerOnly, kGrey);
    return;
  }
  bool nobodyReady;
  {
    std::lock_guard<std::mutex> hold(c.table.lock);
    // True only when every slot in use is not ready.
    nobodyReady = countNotReady(c.table) == c.table.slotsInUse();
  }
  if (nobodyReady) {
    c.game.log->addMessage(text::kGoNobodyReady, kGrey);
    return;
  }
  // Clients are told to start before the local countdown begins.
  c.session.sendStart();
  beginCountdown(c.game);
}

void listPlayers(Console& c) {
  // Lines are formatted under the lock and logged after it is released.
  char lines[kPlayerSlots][kLogLineBytes];
  int count;
  {
    std::lock_guard<std::mutex> hold(c.table.lock);
    count = c.table.slotsInUse();
    for (int slot = 0; slot < count; ++slot) {
      const PlayerEntry& entry = c.table.slots[slot];
      if (c.table.isServer) {
        std::snprintf(lines[slot], kLogLineBytes, text::kStatusServer, entry.id, entry.name, entry.address);
      } else {
        std::snprintf(lines[slot], kLogLineBytes, text::kStatusClient, entry.id, entry.name);
      }
    }
  }
  for (int slot = 0; slot < count; ++slot) c.game.log->addMessage(lines[slot], kWhite);
}

// By ID when the argument starts with a number other than 0, otherwise by exact name.
int findPlayer(const PlayerTable& table, const std::string& argument) {
  int id = 0;
  for (std::size_t i = 0; i < argument.size() && argument[i] >= '0' && argument[i] <= '9'; ++i) {
    id = std::min(id * 10 + (argument[i] - '0'), 1000);
  }
  for (int slot = 0; slot < table.slotsInUse(); ++slot) {
    const PlayerEntry& entry = table.slots[slot];
    if (id != 0 ? entry.id == id : std::strncmp(entry.name, argument.c_str(), kNameBytes) == 0) return slot;
  }
  return -1;
}

void kickPlayer(Console& c, const std::string& argument, const std::string& rest) {
  if (!isServer(c)) {
    c.game.log->addMessage(text::kKickServerOnly, kGrey);
    return;
  }
  if (argument.empty()) {
    c.game.log->addMessage(text::kKickMissing, kGrey);
    return;
  }
  int slot;
  char name[kNameBytes] = {};
  {
    std::lock_guard<std::mutex> hold(c.table.lock);
    slot = findPlayer(c.table, argument);
    // Only 8 characters are copied, so the zeroed ninth byte ends the name.
    if (slot >= 0) std::memcpy(name, c.table.slots[slot].name, kNameChars);
  }
  if (slot < 0) {
    c.game.log->addMessage(text::kKickUnknown, kGrey);
    return;
  }
  // The kick message is cut to kKickChars characters.
  const std::string message = rest.substr(0, kKickChars);
  c.session.sendKick(slot, message.c_str());
  c.game.log->addMessageF(kWhite, text::kKickDone, name, message.c_str());
}

void runCommand(Console& c, const std::string& line) {
  const CommandParts parts = splitCommand(line);
  const std::string& command = parts.command;
  if (command == "/help") {
    showHelp(c);
  } else if (command == "/nick") {
    changeNick(c, parts.argument);
  } else if (command == "/level") {
    setSetting(c, parts.argument, c.game.settings.netLevel, kMaxLevel, text::kLevelIs);
  } else if (command == "/height") {
    setSetting(c, parts.argument, c.game.settings.netHeight, kMaxHeight, text::kHeightIs);
  } else if (command == "/go") {
    startNow(c);
  } else if (command == "/status") {
    listPlayers(c);
  } else if (command == "/kick") {
    kickPlayer(c, parts.argument, parts.rest);
  } else {
    c.game.log->addMessage(text::kUnknownCommand, kGrey);
  }
}

void sendChatLine(Console& c, const std::string& line) {
  char name[kNameBytes];
  {
    std::lock_guard<std::mutex> hold(c.table.lock);
    std::memcpy(name, c.table.local().name, kNameBytes);
    name[kNameChars] = '\0';
  }
  c.session.sendChat(line.c_str());
  c.game.log->addMessageF(kWhite, text::kChatLine, name, line.c_str());
}
}  // namespace

void runConsoleLine(NetSession& session, const char* line) {
  // At most kConsoleChars are read. Trailing spaces are stripped: on an all-space line
  // find_last_not_of gives npos, npos + 1 is 0, and everything is erased.
  std::string typed(line, strnlen(line, kConsoleChars));
  typed.erase(typed.find_last_not_of(' ') + 1);
  if (typed.empty()) return;
  Console c{session, session.game(), session.game().players};
  if (typed[0] == '/') {
    runCommand(c, typed);
  } else {
    sendChatLine(c, typed);
  }
}

}  // namespace pilezo2::net
