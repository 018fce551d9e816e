/*
 * Serves the game directory from one UDP socket. A one-byte list request passes a per-source and a
 * global limiter; stale games are then dropped, and the whole list is answered only if the
 * per-second entry budget covers every game. Any other datagram must parse as a registration and
 * pass the registration limiter before it adds, refreshes or removes a game. runDirectory repeats
 * receive, handle, send the replies, expire, and all of it works on one DirectoryState from a
 * single thread.
 */
#include "directory/DirectoryService.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "net/discovery/AddressText.h"
#include "net/discovery/UdpSocket.h"

namespace pilezo2::directory {
namespace {

// A steady clock keeps changes to the wall clock from expiring games early or keeping them listed
// longer.
std::int64_t nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Game names come from strangers: keep the log to one printable line.
std::string printableName(const char* name) {
  // Control bytes, bytes of 0x7F and above, quotes and backslashes become \xNN. For example, a
  // quote becomes \x22, so a name cannot end the quoted field in gameText or split the log line.
  std::string text;
  for (const char* p = name; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

std::string gameText(const ListedGame& listed) {
  return discovery::dottedText(listed.address) + ":" + std::to_string(listed.game.port) +
         " \"" + printableName(listed.game.name) + "\"";
}

void logChange(DirectoryState& state, const std::string& line) {
  if (state.log) {
    state.log(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

// An empty hostIp lists the game at the sender's own address. Otherwise inet_pton must accept a
// dotted IPv4 address. Its s_addr is in network byte order, like ListedGame.address.
bool listedAddressOf(const Registration& reg, std::uint32_t source, std::uint32_t& address) {
  if (reg.hostIp[0] == '\0') {
    address = source;
    return true;
  }
  // Only a dotted address: a name would make the directory look up what strangers send.
  in_addr parsed{};
  if (inet_pton(AF_INET, reg.hostIp, &parsed) != 1) return false;
  address = parsed.s_addr;
  return true;
}

std::size_t gamesOfSource(const DirectoryState& state, std::uint32_t source) {
  return static_cast<std::size_t>(std::count_if(
      state.games.begin(), state.games.end(),
      [source](const ListedGame& g) { return g.source == source; }));
}

void registerGame(DirectoryState& state, const Registration& reg, std::uint32_t source,
                  std::int64_t nowMs) {
  std::uint32_t address = 0;
  if (!listedAddressOf(reg, source, address)) return;
  // A game is identified by listed address and port; the source is compared afterwards, so a
  // second sender cannot take over an existing entry.
  auto found = std::find_if(state.games.begin(), state.games.end(), [&](const ListedGame& g) {
    return g.address == address && g.game.port == reg.game.port;
  });
  if (found != state.games.end()) {
    if (found->source != source) return;  // someone else's game
    // A refresh replaces the summary and restarts the expiry clock.
    found->game = reg.game;
    found->lastRefreshMs = nowMs;
    return;
  }
  // Both caps apply only to new entries. A source with 16 games listed can keep refreshing them
  // but cannot add a 17th.
  if (state.games.size() >= state.config.maxGames ||
      gamesOfSource(state, source) >= state.config.maxGamesPerSource) {
    return;
  }
  state.games.push_back(ListedGame{address, source, nowMs, reg.game});
  logChange(state, "registered " + gameText(state.games.back()) + " from " +
                       discovery::dottedText(source));
}

void unregisterGame(DirectoryState& state, const Registration& reg, std::uint32_t source) {
  std::uint32_t address = 0;
  if (!listedAddressOf(reg, source, address)) return;
  auto found = std::find_if(state.games.begin(), state.games.end(), [&](const ListedGame& g) {
    // Removal also requires the same source, so only whoever registered a game can unregister it.
    return g.address == address && g.game.port == reg.game.port && g.source == source;
  });
  if (found == state.games.end()) return;
  logChange(state, "unregistered " + gameText(*found));
  state.games.erase(found);
}

// A list is answered whole or not at all, within the entries left in this second.
bool spendEntries(DirectoryState& state, std::size_t count, std::int64_t nowMs) {
  // A new one-second window opens after 1000 ms, or if the clock is seen going back. For example,
  // with a window opened at 5000 and 4000 entries sent, a 200-game list is refused at 5500 (4200 >
  // 4096) and allowed at 6000.
  if (nowMs - state.entryWindowStart >= 1000 || nowMs < state.entryWindowStart) {
    state.entryWindowStart = nowMs;
    state.entriesSent = 0;
  }
  // The whole list is charged before anything is sent, so a refused list costs nothing and a
  // partial list is never sent.
  if (state.entriesSent + count > state.config.entriesPerSecond) return false;
  state.entriesSent += static_cast<std::uint32_t>(count);
  return true;
}

void answerList(const DirectoryState& state, std::uint32_t source, std::uint16_t sourcePort,
                std::vector<Reply>& replies) {
  for (const ListedGame& listed : state.games) {
    DirectoryEntry entry;
    // The address bytes are copied as stored, in network byte order.
    std::memcpy(entry.address, &listed.address, sizeof entry.address);
    entry.game = listed.game;
    std::uint8_t bytes[kMaxDirectoryEntryBytes];
    // Each game is a separate reply datagram; an empty table yields no reply at all.
    const std::size_t length = buildDirectoryEntry(entry, bytes);
    replies.push_back(Reply{source, sourcePort, std::vector<std::uint8_t>(bytes, bytes + length)});
  }
}

}  // namespace

DirectoryState::DirectoryState(const DirectoryConfig& cfg, LogLine logLine)
    : config(cfg),
      listLimiter(cfg.rememberedSources, cfg.listRequestsPerSourcePerSecond,
                  cfg.listRequestsPerSecond),
      registrationLimiter(cfg.rememberedSources, cfg.registrationsPerSourcePerSecond,
                          cfg.registrationsPerSecond),
      log(std::move(logLine)) {
  // Reserving maxGames means the table never reallocates, since registerGame never grows it past
  // that cap.
  games.reserve(cfg.maxGames);
}

void handleDirectoryDatagram(DirectoryState& state, const std::uint8_t* data, std::size_t size,
                             std::uint32_t source, std::uint16_t sourcePort, std::int64_t nowMs,
                             std::vector<Reply>& replies) {
  // Anything longer than kMaxDatagram is dropped; runDirectory receives at most that many bytes.
  if (data == nullptr || size == 0 || size > kMaxDatagram) return;
  // Only a datagram of exactly one byte can be a list request; any other size is tried as a
  // registration.
  if (size == 1 && isListRequest(data, size)) {
    if (!state.listLimiter.allow(source, nowMs)) return;
    // Expiring first means stale games are neither charged to the entry budget nor sent.
    expireGames(state, nowMs);
    if (!spendEntries(state, state.games.size(), nowMs)) return;
    answerList(state, source, sourcePort, replies);
    return;
  }
  Registration reg;
  if (!readRegistration(data, size, reg)) return;
  // Parsing comes first, so datagrams that do not parse never use the sender's registration
  // allowance.
  if (!state.registrationLimiter.allow(source, nowMs)) return;
  if (reg.registering) {
    registerGame(state, reg, source, nowMs);
  } else {
    unregisterGame(state, reg, source);
  }
}

void expireGames(DirectoryState& state, std::int64_t nowMs) {
  // A game is stale once its age reaches expiryMs. For example, a game refreshed at 1000 is
  // removed at 16000 with the default 15000. Each stale game is logged before erase_if removes
  // them all.
  auto stale = [&](const ListedGame& g) { return nowMs - g.lastRefreshMs >= state.config.expiryMs; };
  for (const ListedGame& listed : state.games) {
    if (stale(listed)) logChange(state, "expired " + gameText(listed));
  }
  std::erase_if(state.games, stale);
}

int openDirectorySocket(const DirectoryConfig& config, std::uint16_t& boundPort) {
  int socket = discovery::openUdpSocket(false);
  if (socket == discovery::kNoSocket) return socket;
  boundPort = discovery::bindUdpSocket(socket, config.bindAddress, config.port);
  if (boundPort == 0) discovery::closeUdpSocket(socket);
  return socket;
}

void runDirectory(DirectoryState& state, int socket, const std::atomic<bool>& stop) {
  std::uint8_t datagram[kMaxDatagram + 1];
  std::vector<Reply> replies;
  while (!stop) {
    std::uint32_t source = 0;
    std::uint16_t sourcePort = 0;
    const long got = discovery::receiveDatagram(socket, datagram, kMaxDatagram,
                                                state.config.waitMs, source, sourcePort);
    // A negative result ends the service. Zero means the wait ran out, and the loop still goes on
    // to expire games.
    if (got < 0) break;
    const std::int64_t now = nowMilliseconds();
    if (got > 0) {
      // The reply vector is cleared rather than recreated, so its storage is reused between
      // datagrams.
      replies.clear();
      handleDirectoryDatagram(state, datagram, static_cast<std::size_t>(got), source,
                              sourcePort, now, replies);
      for (const Reply& reply : replies) {
        discovery::sendDatagram(socket, reply.address, reply.port, reply.bytes.data(),
                                reply.bytes.size());
      }
    }
    // Expiry also runs after a wait that received nothing, so on a quiet socket a stale game is
    // removed and logged within about waitMs of becoming stale.
    expireGames(state, now);
  }
}

}  // namespace pilezo2::directory
