#pragma once
// A running server's answer to LAN queries: one GameInfo per query, sent back to the
// sender, within a few answers per second per source address.
#include <atomic>
#include <cstdint>
#include <thread>

#include "engine/Ports.h"
#include "engine/PlayerTable.h"
#include "net/discovery/Datagrams.h"
#include "net/discovery/DiscoveryConfig.h"
#include "net/discovery/RateLimiter.h"
#include "base/settings/Settings.h"

namespace pilezo2 {

// Several per second keep a browser's search plus a refresh of a whole list unhurt.
inline constexpr std::uint32_t kAnswersPerSourcePerSecond = 5;
inline constexpr std::uint32_t kAnswersPerSecond = 100;
inline constexpr std::size_t kRememberedSources = 64;
inline constexpr int kResponderWaitMs = 100;

inline constexpr ColorRef kDiscoveryRed = 0x000000FF;
inline constexpr const char* kSocketFailedText = "Impossible de cr\xe9" "er la socket !";
inline constexpr const char* kPortTakenText = "Une partie est d\xe9j\xe0 en cours !";

struct LanResponder {
  LanResponder() = default;
  LanResponder(const LanResponder&) = delete;
  LanResponder& operator=(const LanResponder&) = delete;
  ~LanResponder();

  int socket = -1;
  std::uint16_t boundPort = 0;
  std::uint16_t gamePort = kDiscoveryPort;
  std::thread thread;
  std::atomic<bool> stopping{false};
  std::atomic<std::uint32_t> answered{0};
  RateLimiter limiter{kRememberedSources, kAnswersPerSourcePerSecond, kAnswersPerSecond};
  const Settings* settings = nullptr;
  PlayerTable* players = nullptr;
};

// The game as it stands: name, level and height settings, the table's counts.
GameSummary currentGame(const Settings& settings, PlayerTable& players, std::uint16_t gamePort);

// Opens the responder socket on the configured port and starts its thread. On failure it
// logs why in red and the server goes on without a responder; returns false.
bool startLanResponder(LanResponder& responder, const DiscoveryConfig& config,
                       const Settings& settings, PlayerTable& players, MessageLog& log,
                       std::uint16_t gamePort);
void lanResponderThread(LanResponder& responder);
// Stops the thread, waits for it and closes the socket. Never with the table lock held:
// the thread takes it to read the player counts.
void stopLanResponder(LanResponder& responder);

// The answer to one received datagram; 0 when it gets none (not a query, or over budget).
std::size_t answerQuery(LanResponder& responder, const std::uint8_t* data, std::size_t size,
                        std::uint32_t sender, std::int64_t nowMs,
                        std::uint8_t answer[kMaxGameInfoBytes]);

}  // namespace pilezo2
