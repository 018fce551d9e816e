#pragma once
// The network side of one copy of the game: server or client, its sockets and threads,
// and the match control that keeps the player table the same on every copy. Plug it in
// with game.network = &session.
#include <netinet/in.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "engine/Game.h"
#include "net/AfterLock.h"
#include "net/FrameBuffer.h"
#include "net/Messages.h"

namespace pilezo2::net {

// Waits of the server's single poll thread. The defaults are the game's; tests shorten
// them, the idle-poll limit stays. A silent connection that never says Hello is dropped
// after kIdlePollLimit x (pollWaitMs + idleSleepMs), about 1.8 s.
struct NetTimings {
  int pollWaitMs = 50;      // wait for one client to become readable
  int idleSleepMs = 100;    // after a pass without a message, or with no client
  int acceptWaitMs = 50;    // how often the accept thread looks at netStopped
  int connectLimitMs = 20000;
};
inline constexpr int kIdlePollLimit = 12;  // polls a connection may stay silent before Hello
inline constexpr int kListenBacklog = 1;

// The LAN responder and the directory registration ride along with a server.
class ServerCompanion {
 public:
  virtual ~ServerCompanion() = default;
  virtual void serverStarted() {}
  virtual void serverStopped() {}
};

enum class PollOutcome { Kept, Handled, Removed };

class NetSession final : public NetworkPort {
 public:
  explicit NetSession(Game& game);
  ~NetSession() override;
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  // Engine side.
  void reportBoard(int rowsCleared) override;
  void announceWinner() override;
  void initTargets() override;
  void sendReadyState() override { sendStatus(); }
  void startIfAllReady() override;
  void sendPauseState() override;
  void startServer(std::uint16_t port) override { startServerOn(port); }
  void joinServer(const char* address, std::uint16_t port) override { joinServerAt(address, port); }
  void stopNetwork() override;

  // 0, or -1 no socket, -2 bind failed, -3 listen failed.
  int startServerOn(std::uint16_t port);
  // 0, or -1 address not found, -2 no socket; the connection's fate comes in the log.
  int joinServerAt(const char* host, std::uint16_t port);

  // Builders for the local player (console and engine).
  void sendStatus();
  void sendStart();
  void sendChat(const char* text);
  void sendRename(int slot, const char* name);
  void sendKick(int slot, const char* message);
  void sendPause(bool started);

  // Entry points of received messages. On a client `slot` has no meaning.
  void handleMessage(int slot, const std::uint8_t* body, std::size_t size);
  void handleDeparture(int slot);
  void removeSlot(int slot);

  // Connection plumbing, shared by the threads, the tests and the fuzz targets.
  // A server whose connections the caller feeds itself, without the listening threads.
  void serveWithoutListening();
  int adoptConnection(int socket, const char* address);  // server: new slot, or -1
  // Server: reads what came on a slot; chargeIdle counts this as one of its empty polls.
  PollOutcome serveConnection(int slot, bool chargeIdle = true);
  void adoptServerConnection(int socket);                 // client: the link to the server
  bool serveServerInput();                                // client: false when the link failed

  Game& game() { return game_; }
  bool stopped() const { return netStopped_.load(); }
  int threadsRunning() const { return netThreads_.load(); }
  std::uint16_t listeningPort() const;
  void joinThreads();

  NetTimings timings;
  in_addr_t bindAddress = INADDR_ANY;  // tests bind the loopback address only
  ServerCompanion* companion = nullptr;

 private:
  struct Connection {
    FrameBuffer buffer;
    std::uint64_t serial = 0;
  };

  void acceptThread(int listener);
  void pollThread();
  void chargeIdlePolls();
  void connectThread(int socket, sockaddr_in address);
  void receiveThread(int socket);

  // Everything below runs with the table lock held.
  void serverMessage(int slot, const std::uint8_t* body, std::size_t size, AfterLock& after);
  void clientMessage(const std::uint8_t* body, std::size_t size, AfterLock& after);
  void clientJoinReply(const std::uint8_t* body, std::size_t size, AfterLock& after);
  void admit(int slot, const std::uint8_t* body, std::size_t size, AfterLock& after);
  void statusOrBoard(int from, const std::uint8_t* body, std::size_t size, AfterLock& after);
  void declareWinner(int winner, AfterLock& after);
  void renamePlayer(int from, const char* name, AfterLock& after);
  void pausePlayer(int from, bool started, AfterLock& after);
  void departure(int slot, AfterLock& after);
  void dropConnection(int slot, AfterLock& after);
  void removeSlotLocked(int slot, AfterLock& after);
  void sendToSlot(int slot, const BodyWriter& body);
  void sendMessage(const BodyWriter& body, int exceptSlot);
  int slotOfSender(std::uint8_t id) const;
  std::uint8_t nextFreeId();
  bool connectionStillThere(int slot, std::uint64_t serial) const;
  void addPendingRows(int rows);

  void apply(AfterLock& after);
  void log(ColorRef colour, const char* text) { game_.log->addMessage(text, colour); }

  Game& game_;
  PlayerTable& table_;
  std::array<Connection, kPlayerSlots> connections_{};
  std::uint64_t nextSerial_ = 1;
  int mainSocket_ = -1;  // listening socket, or the link to the server; under the table lock
  bool connectCancelled_ = false;
  std::atomic<bool> netStopped_{true};
  std::atomic<bool> stoppedByOrder_{false};  // a client stopped by the server's reply
  std::atomic<int> netThreads_{0};
  std::mutex startLock_;  // one start decision at a time
  std::thread acceptThread_;
  std::thread pollThread_;
  std::thread connectThread_;
  std::thread receiveThread_;
};

}  // namespace pilezo2::net
