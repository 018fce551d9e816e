/*
 * Runs the directory program as a child process on a free loopback port and drives it with UDP
 * probes. Its standard error is read line by line to learn the bound port and to check what it
 * logs. SetUp forks and execs the program with stderr piped back. nextLine splits the pipe's
 * output at newlines under a deadline, and TearDown kills and reaps any child still running. The
 * test registers a game, lists it, unregisters it, then expects a clean exit on SIGTERM.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "net/discovery/Datagrams.h"
#include "tests/discovery/Loopback.h"

namespace pilezo2 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The real program, started on a free loopback port, its standard error read line by line.
class DirectoryProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      // In the child, standard error becomes the pipe's write end, so everything the program logs
      // reaches stderr_.
      dup2(pipeEnds[1], STDERR_FILENO);
      close(pipeEnds[0]);
      // Port 0 lets the program bind any free port; it reports the chosen one on its first line.
      execl(PILEZO2_DIRECTORY_PROGRAM, "pilezo2-directory", "--bind", "127.0.0.1", "--port",
            "0", static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit leaves without running the forked copy of the test's
      // exit handlers.
      _exit(127);
    }
    // The parent closes its write end so that a read returns 0 once the child closes stderr.
    close(pipeEnds[1]);
    stderr_ = pipeEnds[0];
  }
  void TearDown() override {
    if (child_ > 0) {
      // SIGKILL stops a child the test did not stop; after a clean exit child_ is -1 and this is
      // skipped.
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (stderr_ >= 0) close(stderr_);
  }

  // The next line the program writes, or "" when none comes in time.
  std::string nextLine() {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(testing::kPatienceMs);
    while (true) {
      const std::size_t newline = pending_.find('\n');
      // Lines already buffered are returned before the pipe is read again.
      if (newline != std::string::npos) {
        std::string line = pending_.substr(0, newline);
        pending_.erase(0, newline + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd waiting{stderr_, POLLIN, 0};
      // A spent deadline, a poll timeout or a poll error all give "".
      if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return "";
      char buffer[256];
      const ssize_t got = read(stderr_, buffer, sizeof buffer);
      // 0 means the child closed stderr; a negative value is a read error.
      if (got <= 0) return "";
      pending_.append(buffer, static_cast<std::size_t>(got));
    }
  }

  pid_t child_ = -1;
  int stderr_ = -1;
  std::string pending_;
};

TEST_F(DirectoryProgram, RegistersListsUnregistersAndStopsOnTerm) {
  const std::string listening = nextLine();
  const std::string prefix = "listening on UDP 127.0.0.1:";
  ASSERT_EQ(listening.rfind(prefix, 0), 0u) << listening;
  const auto port = static_cast<std::uint16_t>(std::stoi(listening.substr(prefix.size())));

  testing::Probe server;
  server.send(port, {0, 0, 0x8A, 0x13, 'P', 'a', 'r', 't', 'i', 'e', 0, 5, 2, 3, 8});
  EXPECT_EQ(nextLine(), "registered 127.0.0.1:5002 \"Partie\" from 127.0.0.1");

  testing::Probe browser;
  browser.send(port, {kListRequestByte});
  EXPECT_EQ(browser.receive(), (Bytes{2, 127, 0, 0, 1, 0x8A, 0x13, 'P', 'a', 'r', 't', 'i', 'e',
                                      0, 5, 2, 3, 8}));

  server.send(port, {1, 0, 0x8A, 0x13});
  // Unregistering sends only the opcode, an empty host and the port.
  EXPECT_EQ(nextLine(), "unregistered 127.0.0.1:5002 \"Partie\"");

  ASSERT_EQ(kill(child_, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child_, &status, 0), child_);
  // Reset after reaping, so TearDown does not signal or wait on a pid that is gone.
  child_ = -1;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pilezo2
