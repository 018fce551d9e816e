#pragma once
// What the browser dialog tests share: one QApplication, a temporary folder for the
// favourites file, a stand-in responder on 127.0.0.1, and a watcher that acts on the
// next modal dialog of a type from inside its event loop.
#include <gtest/gtest.h>

#include "tests/support/OnModal.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <arpa/inet.h>
#include <unistd.h>
#include <vector>

#include "net/discovery/Datagrams.h"
#include "net/discovery/Favourites.h"
#include "net/discovery/UdpSocket.h"
#include "shell/browser/BrowserOptions.h"

namespace pilezo2::browser::testing {

// Long enough for a loaded CI machine; a passing test never waits this long.
inline constexpr int kPatienceMs = 10000;

inline QApplication& testApplication() {
  static int argc = 1;
  static char name[] = "browser_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

inline std::uint32_t loopback() { return htonl(INADDR_LOOPBACK); }

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pilezo2-browser-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct Datagram {
  std::vector<std::uint8_t> bytes;
  std::uint32_t from = 0;
  std::uint16_t fromPort = 0;
};

// A UDP socket on 127.0.0.1 that stands where responders or a directory would be.
class Peer {
 public:
  Peer() {
    socket_ = discovery::openUdpSocket(false);
    port_ = discovery::bindUdpSocket(socket_, "127.0.0.1", 0);
  }
  ~Peer() { discovery::closeUdpSocket(socket_); }
  std::uint16_t port() const { return port_; }
  // The next datagram; empty bytes when none came in time. Keeps Qt's events going, so
  // the dialog's queued rows arrive meanwhile.
  Datagram receive() const {
    Datagram got;
    std::uint8_t buffer[kMaxDatagram + 1];
    for (int waited = 0; waited < kPatienceMs && got.bytes.empty(); waited += 10) {
      const long size = discovery::receiveDatagram(socket_, buffer, kMaxDatagram, 10, got.from,
                                                   got.fromPort);
      if (size > 0) got.bytes.assign(buffer, buffer + size);
      QCoreApplication::processEvents();
    }
    return got;
  }
  void send(const Datagram& to, const std::vector<std::uint8_t>& bytes) const {
    discovery::sendDatagram(socket_, to.from, to.fromPort, bytes.data(), bytes.size());
  }
  void answer(const Datagram& to, const GameSummary& game) const {
    std::uint8_t info[kMaxGameInfoBytes];
    discovery::sendDatagram(socket_, to.from, to.fromPort, info, buildGameInfo(game, info));
  }

 private:
  int socket_ = -1;
  std::uint16_t port_ = 0;
};

using pilezo2::testing::OnModal;

inline bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kPatienceMs); }

// Rows of every list written as the favourites file holds them.
inline void writeFavourites(const std::string& path, const BrowserLists& lists) {
  ASSERT_TRUE(saveLists(lists, path));
}

}  // namespace pilezo2::browser::testing
