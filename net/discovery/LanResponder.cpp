/*
 * Runs the LAN responder. startLanResponder opens and binds the UDP socket, stores pointers to the
 * settings and the player table, and starts lanResponderThread. The thread waits up to
 * kResponderWaitMs for each datagram and hands it to answerQuery. answerQuery accepts only queries
 * the rate limiter allows and builds a GameInfo from currentGame, which the thread sends back to
 * the sender's address and port. stopLanResponder sets stopping, joins the thread and closes the
 * socket. The destructor calls it, and start calls it first, so a restart never runs two threads
 * on one responder.
 */
#include "net/discovery/LanResponder.h"

#include <chrono>
#include <cstring>
#include <mutex>

#include "net/discovery/UdpSocket.h"

namespace pilezo2 {
namespace {

// A steady clock keeps the rate-limit windows unaffected by changes to the wall clock.
std::int64_t nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

LanResponder::~LanResponder() { stopLanResponder(*this); }

GameSummary currentGame(const Settings& settings, PlayerTable& players, std::uint16_t gamePort) {
  GameSummary game;
  std::memcpy(game.name, settings.netName, strnlen(settings.netName, kGameNameChars));
  game.port = gamePort;
  game.level = settings.netLevel;
  game.height = settings.netHeight;
  // Only the two counts are read under the table lock; the settings are read without it.
  std::lock_guard hold(players.lock);
  game.players = players.playerCount;
  game.maxPlayers = players.maxPlayers;
  return game;
}

bool startLanResponder(LanResponder& responder, const DiscoveryConfig& config,
                       const Settings& settings, PlayerTable& players, MessageLog& log,
                       std::uint16_t gamePort) {
  stopLanResponder(responder);
  responder.socket = discovery::openUdpSocket(true);
  if (responder.socket == discovery::kNoSocket) {
    log.addMessage(kSocketFailedText, kDiscoveryRed);
    return false;
  }
  responder.boundPort =
      discovery::bindUdpSocket(responder.socket, config.responderBindAddress, config.udpPort);
  // A bound port of 0 means the bind failed; the socket is closed again and no thread starts.
  if (responder.boundPort == 0) {
    log.addMessage(kPortTakenText, kDiscoveryRed);
    discovery::closeUdpSocket(responder.socket);
    return false;
  }
  responder.gamePort = gamePort;
  responder.settings = &settings;
  responder.players = &players;
  // Reset before the thread starts; otherwise a thread started after an earlier stop would exit at
  // once.
  responder.stopping = false;
  // std::ref makes the thread work on this responder itself; LanResponder cannot be copied.
  responder.thread = std::thread(lanResponderThread, std::ref(responder));
  return true;
}

std::size_t answerQuery(LanResponder& responder, const std::uint8_t* data, std::size_t size,
                        std::uint32_t sender, std::int64_t nowMs,
                        std::uint8_t answer[kMaxGameInfoBytes]) {
  // The limiter is consulted only for real queries, so other datagrams spend no budget.
  if (!isQuery(data, size) || !responder.limiter.allow(sender, nowMs)) return 0;
  return buildGameInfo(currentGame(*responder.settings, *responder.players, responder.gamePort),
                       answer);
}

void lanResponderThread(LanResponder& responder) {
  // Room for the longest datagram we accept, so a longer one is seen as such and ignored.
  std::uint8_t query[kMaxDatagram + 1];
  std::uint8_t answer[kMaxGameInfoBytes];
  while (!responder.stopping) {
    std::uint32_t sender = 0;
    std::uint16_t senderPort = 0;
    const long got = discovery::receiveDatagram(responder.socket, query, kMaxDatagram,
                                                kResponderWaitMs, sender, senderPort);
    // A negative result is a socket error and ends the thread. A 0 is a timeout, after which
    // stopping is checked again, so a stop waits at most about kResponderWaitMs.
    if (got < 0) break;
    if (got == 0) continue;
    const std::size_t length =
        answerQuery(responder, query, static_cast<std::size_t>(got), sender, nowMilliseconds(),
                    answer);
    if (length == 0) continue;
    ++responder.answered;  // counted first, so whoever got the answer sees the count
    discovery::sendDatagram(responder.socket, sender, senderPort, answer, length);
  }
}

void stopLanResponder(LanResponder& responder) {
  responder.stopping = true;
  // The join comes before the close, so the thread never uses a closed socket.
  if (responder.thread.joinable()) responder.thread.join();
  discovery::closeUdpSocket(responder.socket);
}

}  // namespace pilezo2
