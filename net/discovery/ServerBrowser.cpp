/*
 * Sends the one-byte queries of the server browser from three sockets and turns the answers into
 * rows. openBrowserSockets creates the sockets, the senders write to them, and startBrowserReceive
 * runs browserReceiveThread, which polls all three and hands each datagram to
 * handleBrowserDatagram. The socket a datagram arrives on decides how it is read. Refresh answers
 * reach the rows through the sink, where applyRefresh and rowMatchesRefresh match them.
 * closeBrowserSockets, also run by the destructor, stops the thread before closing the sockets
 * they share, and the closing flag is their only signal.
 */
#include "net/discovery/ServerBrowser.h"

#include <arpa/inet.h>
#include <poll.h>

#include <cstring>

#include "net/Address.h"
#include "net/discovery/AddressText.h"
#include "net/discovery/UdpSocket.h"

namespace pilezo2 {

BrowserSockets::~BrowserSockets() { closeBrowserSockets(*this); }

bool openBrowserSockets(BrowserSockets& browser) {
  // Closing first also joins a receive thread left running, so reopening never leaves it polling
  // old descriptors.
  closeBrowserSockets(browser);
  for (int i = 0; i < 3; ++i) browser.sockets[i] = discovery::openUdpSocket(i == LanSocket);
  // Sockets that did open stay open when another failed; sendDatagram skips kNoSocket, and poll
  // ignores a negative descriptor.
  return browser.sockets[0] != discovery::kNoSocket &&
         browser.sockets[1] != discovery::kNoSocket &&
         browser.sockets[2] != discovery::kNoSocket;
}

void closeBrowserSockets(BrowserSockets& browser) {
  browser.closing = true;
  // The thread sees closing within one kBrowserWaitMs poll, and joining before closing keeps it
  // from reading a descriptor that is closed or reused.
  if (browser.receiver.joinable()) browser.receiver.join();
  for (int& socket : browser.sockets) discovery::closeUdpSocket(socket);
  browser.closing = false;
}

namespace {

void sendOneByte(int socket, std::uint32_t address, std::uint16_t port, std::uint8_t value) {
  discovery::sendDatagram(socket, address, port, &value, 1);
}

}  // namespace

void sendLanQuery(const BrowserSockets& browser, const DiscoveryConfig& config) {
  in_addr broadcast{};
  if (inet_pton(AF_INET, config.broadcastAddress, &broadcast) != 1) return;
  sendOneByte(browser.sockets[LanSocket], broadcast.s_addr, config.udpPort, kQueryByte);
}

void sendDirectoryRequest(const BrowserSockets& browser, const DiscoveryConfig& config,
                          const char* master) {
  // At most 31 characters of master are read.
  const auto directory = net::parseAddress(std::string_view(master, strnlen(master, 31)),
                                           config.directoryPort);
  std::uint32_t address = 0;
  if (!directory || !net::lookupHost(directory->host, address)) return;
  sendOneByte(browser.sockets[DirectorySocket], address, directory->port, kListRequestByte);
}

void sendRefreshQuery(const BrowserSockets& browser, const DiscoveryConfig& config,
                      const std::string& host) {
  std::uint32_t address = 0;
  if (!net::lookupHost(host, address)) return;
  sendOneByte(browser.sockets[RefreshSocket], address, config.udpPort, kQueryByte);
}

void sendRowRefresh(const BrowserSockets& browser, const DiscoveryConfig& config,
                    const ServerRow& row) {
  // A row whose port is no port names no game: nothing is asked of it.
  if (const auto server = net::parseAddress(row.address, kDiscoveryPort)) {
    sendRefreshQuery(browser, config, server->host);
  }
}

void startBrowserReceive(BrowserSockets& browser, BrowserRowSink& sink) {
  // There is one receive thread at most: a second call while it runs does nothing.
  if (browser.receiver.joinable()) return;
  browser.closing = false;
  browser.receiver = std::thread(browserReceiveThread, std::ref(browser), std::ref(sink));
}

void handleBrowserDatagram(int socketIndex, const std::uint8_t* data, std::size_t size,
                           std::uint32_t sender, BrowserRowSink& sink) {
  if (socketIndex == LanSocket) {
    GameSummary game;
    if (readGameInfo(data, size, game)) {
      sink.appendRow(LocalNetwork, rowFromGame(game, discovery::dottedText(sender).c_str()));
    }
  } else if (socketIndex == DirectorySocket) {
    DirectoryEntry entry;
    if (readDirectoryEntry(data, size, entry)) {
      std::uint32_t listed = 0;
      // Copied byte for byte, so the listed address keeps the network byte order that dottedText
      // is given for senders too, and no unaligned read is made.
      std::memcpy(&listed, entry.address, sizeof listed);
      sink.appendRow(Internet, rowFromGame(entry.game, discovery::dottedText(listed).c_str()));
    }
  } else if (socketIndex == RefreshSocket) {
    RefreshReply reply;
    reply.sender = sender;
    if (readGameInfo(data, size, reply.game)) sink.refreshRows(reply);
  }
}

void browserReceiveThread(BrowserSockets& browser, BrowserRowSink& sink) {
  std::uint8_t datagram[kMaxDatagram + 1];
  while (!browser.closing) {
    // One wait over the three sockets, so a busy one never delays the others.
    pollfd waiting[3];
    for (int index = LanSocket; index <= RefreshSocket; ++index) {
      waiting[index] = pollfd{browser.sockets[index], POLLIN, 0};
    }
    // A timeout or a failed wait just loops back, so closing is checked at least every
    // kBrowserWaitMs.
    if (::poll(waiting, 3, kBrowserWaitMs) <= 0) continue;
    for (int index = LanSocket; index <= RefreshSocket && !browser.closing; ++index) {
      if ((waiting[index].revents & POLLIN) == 0) continue;
      std::uint32_t sender = 0;
      std::uint16_t senderPort = 0;
      // Timeout 0: poll has already reported data, so this reads without waiting.
      const long got = discovery::receiveDatagram(browser.sockets[index], datagram,
                                                  kMaxDatagram, 0, sender, senderPort);
      if (got > 0) {
        handleBrowserDatagram(index, datagram, static_cast<std::size_t>(got), sender, sink);
      }
    }
  }
}

bool rowMatchesRefresh(const std::string& address, const RefreshReply& reply) {
  const auto target = net::parseAddress(address, kDiscoveryPort);
  std::uint32_t resolved = 0;
  // Both the port and the resolved address must match, so a row "host" with no port matches only a
  // game at kDiscoveryPort.
  return target && target->port == reply.game.port && net::lookupHost(target->host, resolved) &&
         resolved == reply.sender;
}

void applyRefresh(BrowserLists& lists, const RefreshReply& reply) {
  // Favourites are matched too, and every matching row is updated, not just the first.
  for (auto& rows : lists.rows) {
    for (ServerRow& row : rows) {
      if (!rowMatchesRefresh(row.address, reply)) continue;
      row.name = reply.game.name;
      row.players = playersText(reply.game);
      row.params = paramsText(reply.game);
    }
  }
}

}  // namespace pilezo2
