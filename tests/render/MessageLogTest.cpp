/*
 * Tests the message log's word wrapping and its scrolling line store. wrapMessage splits a
 * Windows-1252 text into at most eight lines, at a width that logLineWidth derives from the player
 * count. appendMessage pushes those lines, all in one colour, onto the bottom of a MessageLogLines
 * and scrolls older lines up. clearMessageLines empties every text but keeps the colours.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/MessageLogLines.h"

namespace pilezo2 {
namespace {

// Copies only the first count lines into strings so a test can compare whole vectors. The default
// width of 37 is what logLineWidth gives for five players or fewer.
std::vector<std::string> wrap(const std::string& text, int width = 37) {
  const WrappedMessage w = wrapMessage(text.c_str(), width);
  std::vector<std::string> lines;
  for (int i = 0; i < w.count; ++i) lines.emplace_back(w.lines[i]);
  return lines;
}

TEST(MessageLog, LineWidthFollowsTheWindow) {
  // Up to five players the width stays 37; six, seven and eight players widen it by 10, 10 and 9
  // columns.
  const int expected[] = {37, 37, 37, 37, 37, 37, 47, 57, 66};
  for (int players = 0; players <= 8; ++players) EXPECT_EQ(logLineWidth(players), expected[players]) << players;
}

TEST(MessageLog, ShortTextIsOneLine) {
  EXPECT_EQ(wrap("Tapez /help pour consulter l'aide."), (std::vector<std::string>{"Tapez /help pour consulter l'aide."}));
}

TEST(MessageLog, LongWordStartsANewLineEvenFromAnEmptyOne) {
  const std::string sixty(60, 'a');
  // A 60-letter word fits on no line, so the first line stays empty and the second takes the word
  // cut at 37; the other 23 letters appear on no line. With 40 letters, the 3 left over are
  // dropped and the space starts the third line.
  EXPECT_EQ(wrap(sixty), (std::vector<std::string>{"", std::string(37, 'a')}));
  const std::string forty(40, 'b');
  EXPECT_EQ(wrap(forty + " abc"), (std::vector<std::string>{"", std::string(37, 'b'), " abc"}));
}

TEST(MessageLog, WordsBreakBeforeTheFirstThatPassesTheWidth) {
  // Seven words and their spaces fill columns 0..34; the eighth would end at 39 > 37.
  const std::string text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii";
  EXPECT_EQ(wrap(text), (std::vector<std::string>{"aaaa bbbb cccc dddd eeee ffff gggg ", "hhhh iiii"}));
}

TEST(MessageLog, SpaceOnTheLastColumnStaysAndASecondOneStartsTheNextLine) {
  const std::string word37(37, 'w');
  // The space right after 37 letters stays on the full line, so that line is 38 characters long; a
  // second space has no room and opens the next line.
  EXPECT_EQ(wrap(word37 + " x"), (std::vector<std::string>{word37 + " ", "x"}));
  EXPECT_EQ(wrap(word37 + "  x"), (std::vector<std::string>{word37 + " ", " x"}));
}

TEST(MessageLog, EightPlayersWrapAtSixtySix) {
  const std::string text = std::string(60, 'a') + " bbbbb ccc";
  // "aaa… bbbbb " is 67 characters, one past 66, because the trailing space is kept; "ccc" would
  // end at column 70 and moves down.
  EXPECT_EQ(wrap(text, 66), (std::vector<std::string>{std::string(60, 'a') + " bbbbb ", "ccc"}));
}

TEST(MessageLog, EmptyTextIsOneEmptyLine) { EXPECT_EQ(wrap(""), (std::vector<std::string>{""})); }

TEST(MessageLog, AtMostEightLinesAnd255Characters) {
  std::string text;
  for (int i = 0; i < 6; ++i) text += std::string(40, 'a' + i) + " ";
  const auto lines = wrap(text);
  ASSERT_EQ(lines.size(), 8u);  // empty, a...; " ", b... would make 12
  EXPECT_EQ(lines[1], std::string(37, 'a'));
  EXPECT_EQ(lines[7], std::string(37, 'd'));
  const std::string tooLong(300, 'z');
  // A 300-letter word at width 66 also gets an empty first line, then one line cut at 66.
  EXPECT_EQ(wrap(tooLong, 66)[1], std::string(66, 'z'));
}

TEST(MessageLog, ScrollsAndStoresWithTheColour) {
  MessageLogLines log{};
  appendMessage(log, "un", 0x01, 37);
  appendMessage(log, "deux", 0x02, 37);
  appendMessage(log, "trois", 0x03, 37);
  const std::string longText = std::string(30, 'x') + " " + std::string(30, 'y') + " " + std::string(30, 'z');
  appendMessage(log, longText.c_str(), 0x04, 37);
  EXPECT_STREQ(log[15].text, "un");
  EXPECT_STREQ(log[16].text, "deux");
  EXPECT_STREQ(log[17].text, "trois");
  EXPECT_EQ(log[17].colour, 0x03u);
  EXPECT_EQ(std::string(log[18].text), std::string(30, 'x') + " ");
  EXPECT_EQ(std::string(log[19].text), std::string(30, 'y') + " ");
  EXPECT_EQ(std::string(log[20].text), std::string(30, 'z'));
  for (int i = 18; i <= 20; ++i) EXPECT_EQ(log[i].colour, 0x04u);
  EXPECT_STREQ(log[14].text, "");

  appendMessage(log, "", 0x05, 37);  // an empty text still scrolls by one
  // The empty message adds one line, so every earlier line moves up by one and "un" goes from 15
  // to 14.
  EXPECT_STREQ(log[14].text, "un");
  EXPECT_STREQ(log[20].text, "");
  EXPECT_EQ(log[20].colour, 0x05u);

  clearMessageLines(log);
  for (const LogLine& line : log) EXPECT_STREQ(line.text, "");
  EXPECT_EQ(log[17].colour, 0x04u);  // colours stay
}

TEST(MessageLog, TextStaysWindows1252) {
  // A byte above 0x7F passes through unchanged and counts as one column.
  EXPECT_EQ(wrap("Vous avez gagn\xe9 !"), (std::vector<std::string>{"Vous avez gagn\xe9 !"}));
}

}  // namespace
}  // namespace pilezo2
