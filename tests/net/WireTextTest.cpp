// The text-level pieces: frame cutting, addresses, the status page and console lines.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <string>

#include "net/Address.h"
#include "net/CommandLine.h"
#include "net/FrameBuffer.h"
#include "net/StatusPage.h"

namespace pilezo2::net {
namespace {

// Appends bytes at the buffer's write position, commits them and asks for the next frame. The
// tests keep each push within freeSpace(). The body size is reported only when a pointer is given.
FrameStatus pushAndLook(FrameBuffer& buffer, const std::string& bytes, const FrameRules& rules,
                        std::size_t* bodySize = nullptr) {
  std::memcpy(buffer.writeAt(), bytes.data(), bytes.size());
  buffer.commit(bytes.size());
  const std::uint8_t* body = nullptr;
  std::size_t size = 0;
  const FrameStatus status = buffer.next(rules, &body, &size);
  if (bodySize != nullptr) *bodySize = size;
  return status;
}

std::string lengthPrefix(int length) { return std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)}; }

// Server bodies may be 1 to 299 bytes; 0, 300 and 0xFFFF are bad lengths. Bad lengths are pushed
// without a body, so their status comes from the prefix alone.
TEST(FrameBuffer, ServerLengthRules) {
  struct Case {
    int length;
    FrameStatus status;
  } cases[] = {{1, FrameStatus::Complete},   {299, FrameStatus::Complete},    {300, FrameStatus::BadLength},
               {0, FrameStatus::BadLength},  {0x4547, FrameStatus::HttpRequest}, {0xFFFF, FrameStatus::BadLength}};
  for (const Case& c : cases) {
    FrameBuffer buffer;
    const std::string frame = lengthPrefix(c.length) + std::string(c.length <= 299 ? c.length : 0, 'x');
    std::size_t size = 0;
    EXPECT_EQ(pushAndLook(buffer, frame, kServerRules, &size), c.status) << c.length;
    if (c.status == FrameStatus::Complete) {
      EXPECT_EQ(size, static_cast<std::size_t>(c.length));
    }
  }
}

// Client rules allow bodies of 0 to 510 bytes. A 510-byte body arriving in pieces is only complete
// with its last byte.
TEST(FrameBuffer, ClientRulesAndFramesInPieces) {
  FrameBuffer buffer;
  EXPECT_EQ(pushAndLook(buffer, lengthPrefix(510), kClientRules), FrameStatus::Incomplete);
  EXPECT_EQ(pushAndLook(buffer, std::string(509, 'y'), kClientRules), FrameStatus::Incomplete);
  std::size_t size = 0;
  EXPECT_EQ(pushAndLook(buffer, "z", kClientRules, &size), FrameStatus::Complete);
  EXPECT_EQ(size, 510u);
  // The prefix and the largest body fill the buffer exactly: 2 + 510 = 512 bytes.
  EXPECT_EQ(buffer.freeSpace(), 0u);
  // consume drops the whole frame, prefix included.
  buffer.consume(512);
  EXPECT_EQ(pushAndLook(buffer, lengthPrefix(511), kClientRules), FrameStatus::BadLength);
  buffer.clear();
  EXPECT_EQ(pushAndLook(buffer, lengthPrefix(0), kClientRules, &size), FrameStatus::Complete);
  EXPECT_EQ(size, 0u);
  buffer.clear();
  // A single byte waits for its partner.
  EXPECT_EQ(pushAndLook(buffer, "G", kServerRules), FrameStatus::Incomplete);
  EXPECT_EQ(pushAndLook(buffer, "E", kServerRules), FrameStatus::HttpRequest);
}

// A port after the colon is a number from 1 to 65535 or the address is refused; it is
// never wrapped to 16 bits nor read from its first digits.
TEST(Address, ParseAddressCases) {
  // The first case shows the default port used when there is no colon: 5002. An empty host before
  // the colon is accepted, as the last case shows.
  struct Case {
    const char* text;
    bool valid;
    const char* host;
    std::uint16_t port;
  } cases[] = {{"192.168.0.1", true, "192.168.0.1", 5002}, {"192.168.0.1:6000", true, "192.168.0.1", 6000},
               {"machine:65535", true, "machine", 65535},  {"h:1", true, "h", 1},
               {"127.0.0.1:99999", false, "", 0},          {"h:70000", false, "", 0},
               {"h:65536", false, "", 0},                  {"h:0", false, "", 0},
               {"machine:", false, "", 0},                 {"machine:abc", false, "", 0},
               {"h:12ab", false, "", 0},                   {"a:1:2", false, "", 0},
               {"h:-1", false, "", 0},                     {":5002", true, "", 5002}};
  for (const Case& c : cases) {
    const auto parsed = parseAddress(c.text, kDefaultGamePort);
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->host, c.host) << c.text;
    EXPECT_EQ(parsed->port, c.port) << c.text;
  }
}

// Joining and refreshing read a host the same way: numbers in any form the classic
// resolver takes, without a lookup; numbers that make no address give none.
TEST(Address, NumericHostsAreReadWithoutLookup) {
  // lookupHost fills an address in network byte order, hence ntohl. resolveHost writes the same
  // value into in_addr and returns -1 on failure. Short forms fill the last part, so 10.1.2 has 2
  // in its low 16 bits.
  struct Case {
    const char* host;
    bool found;
    std::uint32_t address;  // host byte order
  } cases[] = {{"127.0.0.1", true, 0x7F000001}, {"127.1", true, 0x7F000001},
               {"10.1.2", true, 0x0A010002},    {"192.168.0.1", true, 0xC0A80001},
               {"1nvalid-host", false, 0},      {"999.1.1.1", false, 0},
               {"", false, 0}};
  for (const Case& c : cases) {
    std::uint32_t looked = 0;
    EXPECT_EQ(lookupHost(c.host, looked), c.found) << c.host;
    in_addr address{};
    EXPECT_EQ(resolveHost(c.host, &address), c.found ? 0 : -1) << c.host;
    if (c.found) {
      EXPECT_EQ(ntohl(looked), c.address) << c.host;
      EXPECT_EQ(address.s_addr, looked) << c.host;
    }
  }
  // Names go through a real lookup: localhost resolves, and the reserved .invalid domain never
  // does.
  in_addr address{};
  EXPECT_EQ(resolveHost("localhost", &address), 0);
  EXPECT_EQ(resolveHost("no-such-host.invalid", &address), -1);
}

TEST(StatusPage, RowsEscapingAndLength) {
  PlayerTable table;
  // Slot 1 keeps its default entry and gets no row, although playerCount counts it.
  table.playerCount = 3;
  std::strcpy(table.slots[0].name, "A&<\">");
  table.slots[0].wins = 3;
  // slot 1: a connection that has not joined, no row
  std::strcpy(table.slots[2].name, "Zo\xe9");
  // Names are escaped (&, <, " and > become entities), other bytes pass through unchanged, and
  // each row shows the wins right-aligned.
  const std::string page = buildStatusPage(table);
  EXPECT_EQ(page,
            "<html><center><font size=4><b>Pilezo 2 web view</b></font><br/><br/><table border=1>"
            "<tr><td width=100>A&amp;&lt;&quot;&gt;</td><td width=40 align=right>3</td></tr>"
            "<tr><td width=100>Zo\xe9</td><td width=40 align=right>0</td></tr>"
            "</table></center></html>\r\n");
  // Content-Length counts the whole page, including its closing \r\n.
  EXPECT_EQ(buildStatusHeader(page.size()),
            "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=windows-1252\r\nContent-Length: " + std::to_string(page.size()) +
                "\r\n\r\n");
}

// splitCommand takes the command and the next word, skipping runs of spaces, and keeps the rest
// with its inner spaces, as in "bon  vent". Trailing spaces give empty parts.
TEST(CommandLine, SplitCommandCases) {
  struct Case {
    const char* line;
    const char* command;
    const char* argument;
    const char* rest;
  } cases[] = {{"/kick  Bob   bon  vent", "/kick", "Bob", "bon  vent"},
               {"/help", "/help", "", ""},
               {"/level 25", "/level", "25", ""},
               {"/nick   ", "/nick", "", ""},
               {"/kick 3 triche", "/kick", "3", "triche"}};
  for (const Case& c : cases) {
    const CommandParts parts = splitCommand(c.line);
    EXPECT_EQ(parts.command, c.command) << c.line;
    EXPECT_EQ(parts.argument, c.argument) << c.line;
    EXPECT_EQ(parts.rest, c.rest) << c.line;
  }
  // leadingNumber gives 0 for text without a number and clamps a number too large for int to
  // 0x7FFFFFFF.
  EXPECT_EQ(leadingNumber("25"), 25);
  EXPECT_EQ(leadingNumber("-3"), -3);
  EXPECT_EQ(leadingNumber("abc"), 0);
  EXPECT_EQ(leadingNumber("99999999999999"), 0x7FFFFFFF);
}

}  // namespace
}  // namespace pilezo2::net
