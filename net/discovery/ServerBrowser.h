#pragma once
// The server browser's network side: three unbound UDP sockets (LAN search, directory
// request, refresh), their senders, and the receive thread that turns answers into rows.
// The thread never touches widgets: it hands rows to a sink, whose implementation passes
// them on to the window thread without waiting for it.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "net/discovery/Datagrams.h"
#include "net/discovery/DiscoveryConfig.h"
#include "net/discovery/ServerRow.h"

namespace pilezo2 {

enum BrowserSocket : int { LanSocket = 0, DirectorySocket = 1, RefreshSocket = 2 };
inline constexpr int kBrowserWaitMs = 100;

// A refresh answer: rows whose address resolves to `sender` and whose port (5002 when
// the address has none) is the game's port take its name, players and parameters.
struct RefreshReply {
  std::uint32_t sender = 0;  // network byte order
  GameSummary game;
};

class BrowserRowSink {
 public:
  virtual ~BrowserRowSink() = default;
  // A new row for the local-network (1) or Internet (2) list.
  virtual void appendRow(int list, const ServerRow& row) = 0;
  // The rows live on the window thread: match them there with applyRefresh or
  // rowMatchesRefresh.
  virtual void refreshRows(const RefreshReply& reply) = 0;
};

struct BrowserSockets {
  BrowserSockets() = default;
  BrowserSockets(const BrowserSockets&) = delete;
  BrowserSockets& operator=(const BrowserSockets&) = delete;
  ~BrowserSockets();

  std::array<int, 3> sockets{-1, -1, -1};
  std::thread receiver;
  std::atomic<bool> closing{false};
};

// Closes the sockets if open, then creates the three (socket 0 may broadcast).
bool openBrowserSockets(BrowserSockets& browser);
// Stops the receive thread, waits for it, then closes the sockets.
void closeBrowserSockets(BrowserSockets& browser);

// A Query to the broadcast address of the config, at the responders' port.
void sendLanQuery(const BrowserSockets& browser, const DiscoveryConfig& config);
// A ListRequest to "Master" ("host" or "host:port"); nothing when it is empty or unknown.
void sendDirectoryRequest(const BrowserSockets& browser, const DiscoveryConfig& config,
                          const char* master);
// A Query to one host at the responders' port, so its answer refreshes the rows.
void sendRefreshQuery(const BrowserSockets& browser, const DiscoveryConfig& config,
                      const std::string& host);

// The update command for one row: a refresh query to the host of its address.
void sendRowRefresh(const BrowserSockets& browser, const DiscoveryConfig& config,
                    const ServerRow& row);

// Starts browserReceiveThread; the sink must outlive closeBrowserSockets.
void startBrowserReceive(BrowserSockets& browser, BrowserRowSink& sink);
void browserReceiveThread(BrowserSockets& browser, BrowserRowSink& sink);
// What one datagram received on one of the sockets gives the sink; bad ones give nothing.
void handleBrowserDatagram(int socketIndex, const std::uint8_t* data, std::size_t size,
                           std::uint32_t sender, BrowserRowSink& sink);

// Row matching for refresh answers; resolving a machine name may look it up.
bool rowMatchesRefresh(const std::string& address, const RefreshReply& reply);
// Sets columns 0, 2 and 3 of every matching row of every list; column 1 stays.
void applyRefresh(BrowserLists& lists, const RefreshReply& reply);

}  // namespace pilezo2
