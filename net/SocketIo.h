#pragma once
// The few POSIX socket operations the game uses, with the safety choices in one place:
// sends never block (a frame goes out whole or the connection is shut down, so a peer
// that stops reading cannot stall the thread that sends), and no send raises SIGPIPE.
#include <cstddef>
#include <cstdint>

namespace pilezo2::net {

inline constexpr int kNoSocket = -1;

enum class ReceiveResult { Data, Closed, Failed, Nothing };

void setNonBlocking(int socket);
void setKeepAlive(int socket);
// Sends everything at once or shuts the connection down; the reader then sees it end.
bool sendWhole(int socket, const std::uint8_t* data, std::size_t size);
ReceiveResult receiveSome(int socket, std::uint8_t* into, std::size_t space, std::size_t* received);
// 1 readable (or hung up), 0 nothing within the time, -1 error.
int waitReadable(int socket, int milliseconds);
void shutdownSocket(int socket);
void closeSocket(int socket);

}  // namespace pilezo2::net
