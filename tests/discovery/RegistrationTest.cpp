/*
 * Tests the datagrams registerWithDirectory sends to the directory named by settings.master, which
 * here is a Probe on loopback. Registering sends 0, the host IP text and its 0, the port low byte
 * first, the name and its 0, then level, height, players and maximum. Unregistering sends 1, the
 * host IP text and its 0, and the port. The call returns false and sends nothing when the game is
 * not public or the master text cannot be used.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "net/discovery/DirectoryRegistration.h"
#include "tests/discovery/Loopback.h"

namespace pilezo2 {
namespace {

using testing::Probe;
using Bytes = std::vector<std::uint8_t>;

// A public game "Partie" on TCP 5002 whose "Master" is a probe on loopback.
class Registering : public ::testing::Test {
 protected:
  // directory is a member, so its socket is bound before this body formats its port into
  // settings.master.
  Registering() {
    std::strcpy(settings.netName, "Partie");
    settings.netLevel = 5;
    settings.netHeight = 2;
    players.playerCount = 3;
    players.maxPlayers = 8;
    std::snprintf(settings.master, sizeof settings.master, "127.0.0.1:%u",
                  unsigned{directory.port()});
  }
  Settings settings;
  PlayerTable players;
  DiscoveryConfig config;
  Probe directory;
};

TEST_F(Registering, RegistersThenUnregistersWithTheFourBytes) {
  EXPECT_TRUE(registerWithDirectory(config, settings, players, 5002, true));
  EXPECT_EQ(directory.receive(),
            (Bytes{0, 0, 0x8A, 0x13, 'P', 'a', 'r', 't', 'i', 'e', 0, 5, 2, 3, 8}));
  EXPECT_TRUE(registerWithDirectory(config, settings, players, 5002, false));
  EXPECT_EQ(directory.receive(), (Bytes{1, 0, 0x8A, 0x13}));
}

TEST_F(Registering, HostIpIsTheFirstText) {
  std::strcpy(settings.hostIp, "10.0.0.5");
  ASSERT_TRUE(registerWithDirectory(config, settings, players, 5002, false));
  EXPECT_EQ(directory.receive(), (Bytes{1, '1', '0', '.', '0', '.', '0', '.', '5', 0, 0x8A, 0x13}));
}

// With no port in the master text, the datagram goes to config.directoryPort, which is set to the
// probe's port here.
TEST_F(Registering, MasterWithoutPortUsesTheDirectoryPortOfTheConfig) {
  std::strcpy(settings.master, "127.0.0.1");
  config.directoryPort = directory.port();
  ASSERT_TRUE(registerWithDirectory(config, settings, players, 5002, false));
  EXPECT_EQ(directory.receive(), (Bytes{1, 0, 0x8A, 0x13}));
}

// Datagrams between two loopback sockets arrive in order, so the first one the probe
// gets shows that nothing went before it.
TEST_F(Registering, PublicZeroSendsNothingEver) {
  // All three calls return false. The later datagram for 7777 (0x1E61, sent as 0x61 then 0x1E) is
  // the first the probe receives, which shows the earlier calls sent nothing.
  settings.isPublic = 0;
  EXPECT_FALSE(registerWithDirectory(config, settings, players, 5002, true));   // start
  EXPECT_FALSE(registerWithDirectory(config, settings, players, 5002, true));   // timer
  EXPECT_FALSE(registerWithDirectory(config, settings, players, 5002, false));  // stop
  settings.isPublic = 1;
  ASSERT_TRUE(registerWithDirectory(config, settings, players, 7777, false));
  EXPECT_EQ(directory.receive(), (Bytes{1, 0, 0x61, 0x1E}));
}

// An empty master and a master whose first octet exceeds 255 both return false before sending.
TEST_F(Registering, EmptyOrUnknownMasterSendsNothing) {
  settings.master[0] = '\0';
  EXPECT_FALSE(registerWithDirectory(config, settings, players, 5002, true));
  std::strcpy(settings.master, "300.1.2.3");
  EXPECT_FALSE(registerWithDirectory(config, settings, players, 5002, true));
}

}  // namespace
}  // namespace pilezo2
