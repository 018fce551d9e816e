// Lines typed in the chat console, on the server and on a client.
#include "net/Console.h"
#include "tests/net/NetHarness.h"

namespace pilezo2::net::testing {
namespace {

// Each test starts with one copy hosting a server with room for four players and a second copy
// joined to it.
class ConsoleLines : public ::testing::Test {
 protected:
  Copy anne{"Anne"};
  Copy bob{"Bob"};
  // Kept so that tests can join further copies to the same server.
  std::uint16_t port = 0;
  void SetUp() override {
    port = createServer(anne, 4);
    joinAndWait(bob, anne, port, 2);
  }
};

TEST_F(ConsoleLines, ChatGoesToEveryoneAndBlankLinesAreDropped) {
  // The trailing spaces are trimmed before the line is shown. The sender's log has the line at
  // once, but the other copy gets it only over the network, hence eventually.
  runConsoleLine(bob.session, "salut tout le monde   ");
  EXPECT_TRUE(bob.log.has("Bob : salut tout le monde"));
  EXPECT_EQ(bob.log.colourOf("Bob : salut tout le monde"), kWhite);
  EXPECT_TRUE(eventually([&] { return anne.log.has("Bob : salut tout le monde"); }));
  // A line of only spaces must add nothing to the log.
  const std::size_t before = bob.log.lines().size();
  runConsoleLine(bob.session, "    ");
  EXPECT_EQ(bob.log.lines().size(), before);
}

TEST_F(ConsoleLines, HelpUnknownLevelAndHeight) {
  runConsoleLine(anne.session, "/help");
  EXPECT_EQ(anne.log.count("------------------------"), 2);
  EXPECT_TRUE(anne.log.has("/kick <Nom|ID> [Message]"));
  // Commands are matched case-sensitively, so the upper-case form is unknown.
  runConsoleLine(anne.session, "/HELP");
  EXPECT_TRUE(anne.log.has("Commande inconnue !"));
  // Traced: /level 25 is clamped to 20 and -3 to 0. A bare /level shows the current value, 0 and
  // then 7 after /level 7. /height 99 is clamped to 15, and a non-number reads as 0.
  struct Case {
    const char* line;
    const char* answer;
  } cases[] = {{"/level 25", "Niveau=20"}, {"/level -3", "Niveau=0"},   {"/level", "Niveau=0"},
               {"/level 7", "Niveau=7"},   {"/level", "Niveau=7"},    {"/height 99", "Hauteur=15"},
               {"/height abc", "Hauteur=0"}};
  for (const Case& c : cases) {
    runConsoleLine(anne.session, c.line);
    EXPECT_EQ(anne.log.lines().back(), c.answer) << c.line;
  }
  // The settings keep the last values set: level 7 and height 0.
  EXPECT_EQ(anne.game.settings.netLevel, 7);
  EXPECT_EQ(anne.game.settings.netHeight, 0);
}

TEST_F(ConsoleLines, NickOnClientAndServer) {
  runConsoleLine(bob.session, "/nick Bartholomew");  // cut to 8
  // Slot 0 of each copy's table is that copy's own player.
  ASSERT_TRUE(eventually([&] { return bob.nameAt(0) == "Bartholo"; }));
  EXPECT_TRUE(eventually([&] { return anne.log.has("Bob -> Bartholo"); }));
  EXPECT_TRUE(eventually([&] { return bob.log.has("Bob -> Bartholo"); }));
  // The server takes its new name at once and makes it unique.
  runConsoleLine(anne.session, "/nick Bartholo");
  EXPECT_EQ(anne.nameAt(0), "Barthol0");  // a full-length name gives its 8th character
  EXPECT_TRUE(anne.log.has("Anne -> Barthol0"));
  // On the client's copy the server is in slot 1, so that is where the new name must arrive.
  EXPECT_TRUE(eventually([&] { return bob.nameAt(1) == "Barthol0"; }));
  const std::size_t before = anne.log.lines().size();
  // Renaming to the current name logs nothing.
  runConsoleLine(anne.session, "/nick Barthol0");
  EXPECT_EQ(anne.log.lines().size(), before);
}

TEST_F(ConsoleLines, StatusListsThePlayers) {
  runConsoleLine(anne.session, "/status");
  // The server's own entry shows an empty address, and IDs are printed with three digits.
  EXPECT_TRUE(anne.log.has("ID=000 : Anne ()"));
  EXPECT_TRUE(anne.log.has("ID=001 : Bob (127.0.0.1)"));
  runConsoleLine(bob.session, "/status");
  EXPECT_TRUE(bob.log.has("ID=001 : Bob"));
  EXPECT_TRUE(bob.log.has("ID=000 : Anne"));
}

TEST_F(ConsoleLines, ServerCommandsAreRefusedOnAClient) {
  runConsoleLine(bob.session, "/go");
  runConsoleLine(bob.session, "/kick Anne");
  EXPECT_TRUE(bob.log.has("GO : serveur uniquement."));
  EXPECT_TRUE(bob.log.has("KICK : serveur uniquement."));
  runConsoleLine(anne.session, "/kick");
  // With no argument, /kick reports the missing parameter instead of searching for a player.
  EXPECT_TRUE(anne.log.has("KICK : param\xe8tre manquant."));
  runConsoleLine(anne.session, "/kick Nobody");
  runConsoleLine(anne.session, "/kick 0");  // a player named 0
  EXPECT_EQ(anne.log.count("KICK : joueur inconnu."), 2);
}

TEST_F(ConsoleLines, KickByIdAndByName) {
  // A third copy joins so that a bystander can be shown to see the kick announced.
  Copy carla("Carla");
  joinAndWait(carla, anne, port, 3);
  // ID 1 is the first client. The spaces before the reason are dropped, but the double space
  // inside it is kept.
  runConsoleLine(anne.session, "/kick 1   triche  encore");
  EXPECT_TRUE(anne.log.has("Kick Bob (triche  encore)"));
  ASSERT_TRUE(eventually([&] { return bob.log.has("Vous avez \xe9t\xe9 kick\xe9 ! (triche  encore)"); }));
  // The kicked copy stops its session and its table shrinks to its own player.
  EXPECT_TRUE(eventually([&] { return bob.session.stopped() && bob.playerCount() == 1; }));
  EXPECT_TRUE(eventually([&] { return carla.log.has("Bob kick\xe9 ! (triche  encore)"); }));
  // The kicked copy leaves; the server then sees a departure.
  EXPECT_TRUE(eventually([&] { return anne.playerCount() == 2 && carla.playerCount() == 2; }));
  // Kicking by name works too, and an empty reason shows as ().
  runConsoleLine(anne.session, "/kick Carla");
  ASSERT_TRUE(eventually([&] { return carla.log.has("Vous avez \xe9t\xe9 kick\xe9 ! ()"); }));
  EXPECT_TRUE(eventually([&] { return anne.playerCount() == 1; }));
}

TEST_F(ConsoleLines, GoWithNobodyElseReadyStartsAMatchWhereOnlyTheServerPlays) {
  // The first /go is refused because no player is ready. Once the server itself is ready, the
  // match starts with the server as its only player.
  runConsoleLine(anne.session, "/go");
  EXPECT_TRUE(anne.log.has("GO : aucun joueur n'est pr\xeat !"));
  toggleReady(anne.game);
  runConsoleLine(anne.session, "/go");
  ASSERT_TRUE(eventually([&] { return anne.log.has("Go !") && bob.log.has("Go !"); }));
  EXPECT_TRUE(eventually([&] { return anne.playing(); }));
  EXPECT_FALSE(bob.playing());
  // Alone in the match: its loss names nobody.
  topOut(anne);
  // The server played alone, so its top-out is announced as a loss with no winner on either copy.
  EXPECT_TRUE(eventually([&] { return bob.log.has("Anne a perdu !"); }));
  EXPECT_FALSE(anne.log.has("Vous avez gagn\xe9 !"));
  EXPECT_FALSE(bob.log.has("Anne a gagn\xe9 !"));
}

}  // namespace
}  // namespace pilezo2::net::testing
