// What the server does with connections that are no well-behaved players: browsers,
// silent connections, wrong lengths, unknown types, one too many.
#include <string>

#include "tests/net/NetHarness.h"
#include "tests/net/RawPeer.h"

namespace pilezo2::net::testing {
namespace {

class ServerGuard : public ::testing::Test {
 protected:
  Copy anne{"Anne"};
  std::uint16_t port = 0;
  void SetUp() override { port = createServer(anne, 8); }
};

TEST_F(ServerGuard, GetRequestIsAnsweredWithThePageAndItsExactLength) {
  anne.table([](PlayerTable& t) { return t.local().wins = 3; });
  RawPeer browser(port);
  ASSERT_TRUE(browser.connected());
  browser.send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  const std::string answer = browser.readUntilClosed();
  EXPECT_TRUE(browser.closedByServer());
  const std::size_t split = answer.find("\r\n\r\n");
  ASSERT_NE(split, std::string::npos);
  const std::string page = answer.substr(split + 4);
  EXPECT_EQ(answer.substr(0, split + 4), "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=windows-1252\r\nContent-Length: " +
                                             std::to_string(page.size()) + "\r\n\r\n");
  EXPECT_NE(page.find("<tr><td width=100>Anne</td><td width=40 align=right>3</td></tr>"), std::string::npos);
  EXPECT_EQ(page.find("<tr>", page.find("</tr>")), std::string::npos) << "one row only";
  EXPECT_TRUE(eventually([&] { return anne.playerCount() == 1; }));
  EXPECT_FALSE(anne.log.has(" d\xe9" "connect\xe9 (127.0.0.1) !"));
}

TEST_F(ServerGuard, SilentConnectionIsDroppedAfterTwelvePolls) {
  RawPeer silent(port);
  ASSERT_TRUE(eventually([&] { return anne.playerCount() == 2; }));
  // The slot counts its empty polls up to the limit, then goes.
  EXPECT_TRUE(eventually([&] { return anne.table([](PlayerTable& t) { return t.slots[1].idlePolls >= 6; }); }));
  silent.readUntilClosed();
  EXPECT_TRUE(silent.closedByServer());
  EXPECT_EQ(anne.playerCount(), 1);
  EXPECT_EQ(anne.log.lines().size(), 4u) << "no line for a connection that never joined";
}

TEST_F(ServerGuard, HalfFramesAndJunkWithoutHelloAreDroppedToo) {
  RawPeer half(port);
  half.send(std::string("\x10\x00\x00", 3));  // a Hello of 16 bytes that never ends
  RawPeer junk(port);
  junk.send(frame(std::string("\xC8") + std::string(298, 'j')));  // 299 bytes, type 200: ignored
  half.readUntilClosed();
  junk.readUntilClosed();
  EXPECT_TRUE(half.closedByServer());
  EXPECT_TRUE(junk.closedByServer());
  EXPECT_TRUE(eventually([&] { return anne.playerCount() == 1; }));
}

TEST_F(ServerGuard, LengthsAndTypesThatCloseTheConnection) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"length 0", std::string("\x00\x00", 2)},
      {"length 300", frame(std::string(300, '\x01'))},
      {"length 0xFFFF", std::string("\xFF\xFF", 2)},
  };
  for (const Case& c : cases) {
    RawPeer peer(port);
    peer.send(c.bytes);
    peer.readUntilClosed(3000);
    EXPECT_TRUE(peer.closedByServer()) << c.name;
  }
  EXPECT_TRUE(eventually([&] { return anne.playerCount() == 1; }));
}

TEST_F(ServerGuard, JoinedPlayerClosedForATypeOf11IsAnnouncedAsLeft) {
  Copy bruno("Bruno");
  joinAndWait(bruno, anne, port, 2);
  RawPeer carla(port);
  carla.send(frame(std::string("\x00" "Carla\x00", 7)));
  ASSERT_TRUE(eventually([&] { return bruno.playerCount() == 3; }));
  // Frames naming another player are ignored.
  carla.send(frame(std::string("\x06\x01" "usurpe\x00", 9)));
  carla.send(frame(std::string("\x0B\x02", 2)));
  carla.readUntilClosed();
  EXPECT_TRUE(carla.closedByServer());
  EXPECT_TRUE(eventually([&] { return bruno.log.has("Carla d\xe9" "connect\xe9 !"); }));
  EXPECT_FALSE(anne.log.has("Bruno : usurpe"));
  EXPECT_FALSE(anne.log.has("Carla : usurpe"));
  EXPECT_EQ(bruno.playerCount(), 2);
}

TEST(ServerSlots, AConnectionBeyondTheNineSlotsIsClosedAtOnce) {
  Copy zed("Zed");
  zed.session.timings.idleSleepMs = 1000;  // the eight silent ones stay long enough
  const std::uint16_t port = createServer(zed, 8);
  std::vector<std::unique_ptr<RawPeer>> peers;
  for (int i = 0; i < 8; ++i) peers.push_back(std::make_unique<RawPeer>(port));
  ASSERT_TRUE(eventually([&] { return zed.playerCount() == 9; }));
  RawPeer tenth(port);
  tenth.readUntilClosed(5000);
  EXPECT_TRUE(tenth.closedByServer());
  EXPECT_EQ(zed.playerCount(), 9);
}

TEST_F(ServerGuard, EmptyHelloIsAdmittedAsZero) {
  RawPeer peer(port);
  peer.send(frame(std::string("\x00", 1)));
  EXPECT_TRUE(eventually([&] { return anne.playerCount() == 2 && anne.nameAt(1) == "0"; }));
  // The Welcome comes back: type 0, code 0, ID, the name "0".
  const std::string reply = peer.readUntilClosed(300);
  ASSERT_GE(reply.size(), 7u);
  EXPECT_EQ(reply.substr(2, 5), std::string("\x00\x00\x01" "0\x00", 5));
}

}  // namespace
}  // namespace pilezo2::net::testing

namespace pilezo2::net::testing {
namespace {

TEST_F(ServerGuard, WelcomeLeavesOutConnectionsThatHaveNotJoined) {
  // The silent connection must outlive Bruno's join, however slow the machine: a server
  // of its own whose twelve empty polls take some 6 s rather than 1.8 s.
  Copy host("Anne");
  host.session.timings.idleSleepMs = 450;
  const std::uint16_t hostPort = createServer(host, 8);
  RawPeer silent(hostPort);
  ASSERT_TRUE(eventually([&] { return host.playerCount() == 2; }));
  Copy bruno("Bruno");
  joinGame(bruno, hostPort);
  ASSERT_TRUE(eventually([&] { return host.playerCount() == 3 && bruno.playerCount() == 2; }));
  EXPECT_EQ(bruno.nameAt(1), "Anne");
  // The silent connection got no game frame either.
  silent.readUntilClosed(20000);
  EXPECT_TRUE(silent.closedByServer());
}

// A server of our own making, sending what a test gives it to one joining client.
TEST(ClientGuard, AFrameLongerThanTheBodyBufferEndsTheLink) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t size = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  Copy bruno("Bruno");
  joinGame(bruno, ntohs(address.sin_port));
  const int link = accept(listener, nullptr, nullptr);
  ASSERT_GE(link, 0);
  // A Welcome with one record, then a frame of 511 bytes.
  const std::string welcome = frame(std::string("\x00\x00\x05" "Bruno\x00" "G\x00\x02\x02", 13) +
                                    std::string("\x00" "Serv\x00\x18\x03\x02\x00", 10) + std::string(25, '\x00'));
  const std::string tooLong = std::string("\xFF\x01", 2) + std::string(511, '\x06');
  send(link, welcome.data(), welcome.size(), MSG_NOSIGNAL);
  ASSERT_TRUE(eventually([&] { return bruno.playerCount() == 2; }));
  EXPECT_EQ(bruno.nameAt(1), "Serv");
  EXPECT_EQ(bruno.table([](PlayerTable& t) { return t.slots[1].ready + 2 * t.slots[1].playing + t.slots[1].wins * 4; }),
            1 + 2 + 2 * 4);
  send(link, tooLong.data(), tooLong.size(), MSG_NOSIGNAL);
  EXPECT_TRUE(eventually([&] { return bruno.log.has("D\xe9" "connect\xe9 du serveur !"); }));
  EXPECT_EQ(bruno.playerCount(), 1);
  close(link);
  close(listener);
}

}  // namespace
}  // namespace pilezo2::net::testing
