#pragma once
// The game directory: public servers register their game every few seconds, browsers ask
// for the list and get one DirectoryEntry datagram per game. Everything is bounded so a
// stranger cannot fill the table or use the answers to flood someone else.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/discovery/Datagrams.h"
#include "net/discovery/RateLimiter.h"

namespace pilezo2::directory {

struct DirectoryConfig {
  char bindAddress[16] = "0.0.0.0";
  std::uint16_t port = kDiscoveryPort;
  // Three missed refreshes of a server that registers every 5 s.
  std::int64_t expiryMs = 15000;
  std::size_t maxGames = 1024;
  std::size_t maxGamesPerSource = 16;
  // A browser asks at most once per 10 s; the answer may be many datagrams.
  std::uint32_t listRequestsPerSourcePerSecond = 1;
  std::uint32_t listRequestsPerSecond = 200;
  // Entries sent per second in all, whoever asks: a one-byte request with forged source
  // addresses can never draw more than this much traffic at someone else.
  std::uint32_t entriesPerSecond = 4096;
  // 16 games refreshed every 5 s make about 3 a second.
  std::uint32_t registrationsPerSourcePerSecond = 32;
  std::uint32_t registrationsPerSecond = 2000;
  std::size_t rememberedSources = 4096;
  int waitMs = 100;
};

struct ListedGame {
  std::uint32_t address = 0;  // listed address, network byte order
  std::uint32_t source = 0;   // who registered it; only that address may change it
  std::int64_t lastRefreshMs = 0;
  GameSummary game;
};

struct Reply {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  std::vector<std::uint8_t> bytes;
};

using LogLine = std::function<void(const std::string&)>;

struct DirectoryState {
  explicit DirectoryState(const DirectoryConfig& config, LogLine log = {});

  DirectoryConfig config;
  std::vector<ListedGame> games;
  RateLimiter listLimiter;
  RateLimiter registrationLimiter;
  std::int64_t entryWindowStart = 0;
  std::uint32_t entriesSent = 0;
  LogLine log;  // one line per registration change; stderr when empty
};

// Handles one datagram from source:sourcePort at nowMs; answers go into `replies`.
void handleDirectoryDatagram(DirectoryState& state, const std::uint8_t* data, std::size_t size,
                             std::uint32_t source, std::uint16_t sourcePort, std::int64_t nowMs,
                             std::vector<Reply>& replies);
// Forgets the games not refreshed within the expiry time.
void expireGames(DirectoryState& state, std::int64_t nowMs);

// Opens the UDP socket of the config; returns the socket or -1, with the bound port.
int openDirectorySocket(const DirectoryConfig& config, std::uint16_t& boundPort);
// Serves on the socket until `stop` is set; the caller closes the socket.
void runDirectory(DirectoryState& state, int socket, const std::atomic<bool>& stop);

}  // namespace pilezo2::directory
