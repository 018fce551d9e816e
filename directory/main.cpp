// pilezo2-directory: the public game directory that Pilezo2 servers register with and
// browsers ask for games. Usage: pilezo2-directory [--bind ADDRESS] [--port PORT]
// It logs to standard error: the address it listens on, then one line per game
// registered, unregistered or expired.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "directory/DirectoryService.h"
#include "net/discovery/UdpSocket.h"

namespace {

// A signal handler can only reach a flag of static storage; it is the program's only one.
std::atomic<bool> stopRequested{false};

void requestStop(int) { stopRequested = true; }

bool readOptions(int argc, char** argv, pilezo2::directory::DirectoryConfig& config) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--bind") == 0 && hasValue &&
        std::strlen(argv[i + 1]) < sizeof config.bindAddress) {
      std::strcpy(config.bindAddress, argv[++i]);
    } else if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
      const long port = std::strtol(argv[++i], nullptr, 10);
      if (port < 0 || port > 65535) return false;  // 0: any free port, told on stderr
      config.port = static_cast<std::uint16_t>(port);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  pilezo2::directory::DirectoryConfig config;
  if (!readOptions(argc, argv, config)) {
    std::fprintf(stderr, "usage: %s [--bind ADDRESS] [--port PORT]\n", argv[0]);
    return 2;
  }
  std::uint16_t boundPort = 0;
  int socket = pilezo2::directory::openDirectorySocket(config, boundPort);
  if (socket < 0) {
    std::fprintf(stderr, "cannot listen on UDP %s:%u\n", config.bindAddress,
                 unsigned{config.port});
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = requestStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::fprintf(stderr, "listening on UDP %s:%u\n", config.bindAddress, unsigned{boundPort});
  pilezo2::directory::DirectoryState state(config);
  pilezo2::directory::runDirectory(state, socket, stopRequested);
  pilezo2::discovery::closeUdpSocket(socket);
  return 0;
}
