// The command line, and a copy of the program torn down while it serves a game.
#include <QStringList>
#include <cstring>

#include "ShellTestSupport.h"
#include "net/NetSession.h"
#include "shell/app/App.h"
#include "shell/app/LaunchOptions.h"

namespace pilezo2 {
namespace {

struct OptionCase {
  QStringList arguments;
  bool accepted;
  std::uint16_t lanPort;
  const char* searchAddress;
  const char* answerAddress;
};

TEST(LaunchOptions, ReadsPortsAndAddressesAndRefusesWhatIsNotOne) {
  const OptionCase cases[] = {
      {{"pilezo2"}, true, 5002, "255.255.255.255", "0.0.0.0"},
      {{"pilezo2", "--lan-port", "6001"}, true, 6001, "255.255.255.255", "0.0.0.0"},
      {{"pilezo2", "--search-address", "127.0.0.1", "--answer-address", "127.0.0.2"}, true, 5002, "127.0.0.1",
       "127.0.0.2"},
      {{"pilezo2", "--lan-port", "0"}, false, 0, "", ""},
      {{"pilezo2", "--lan-port", "65536"}, false, 0, "", ""},
      {{"pilezo2", "--lan-port", "port"}, false, 0, "", ""},
      {{"pilezo2", "--search-address", "localhost"}, false, 0, "", ""},
      {{"pilezo2", "--search-address", "127.0.0.1.1"}, false, 0, "", ""},
      {{"pilezo2", "--answer-address", "0000000127.0.0.1"}, false, 0, "", ""},
      {{"pilezo2", "--lan-port"}, false, 0, "", ""},
      {{"pilezo2", "--unknown"}, false, 0, "", ""},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    LaunchOptions options;
    QString error;
    ASSERT_EQ(parseLaunchOptions(c.arguments, options, error), c.accepted);
    if (!c.accepted) {
      EXPECT_FALSE(error.isEmpty());
      continue;
    }
    EXPECT_EQ(options.discovery.udpPort, c.lanPort);
    EXPECT_STREQ(options.discovery.broadcastAddress, c.searchAddress);
    EXPECT_STREQ(options.discovery.responderBindAddress, c.answerAddress);
  }
}

TEST(LaunchOptions, ScriptPathIsKept) {
  LaunchOptions options;
  QString error;
  ASSERT_TRUE(parseLaunchOptions({"pilezo2", "--script", "/tmp/a script"}, options, error));
  EXPECT_EQ(options.scriptPath, QStringLiteral("/tmp/a script"));
}

// The session outlives the discovery that answers for its server; closing the program
// while a game is served must not call into the discovery once it is gone (AddressSanitizer
// sees the use after free).
TEST(AppLifetime, ClosesWhileServingAGame) {
  testing::testApplication();
  testing::TempWorkDir folder;
  DiscoveryConfig loopback;
  loopback.udpPort = 0;  // any free port: nothing answers outside this test
  std::strcpy(loopback.broadcastAddress, "127.0.0.1");
  std::strcpy(loopback.responderBindAddress, "127.0.0.1");
  auto app = std::make_unique<App>(loopback);
  auto& session = static_cast<net::NetSession&>(*app->game().network);
  ASSERT_GE(session.startServerOn(0), 0);
  EXPECT_NE(session.listeningPort(), 0);
  app.reset();
}

}  // namespace
}  // namespace pilezo2
