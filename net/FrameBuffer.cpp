/*
 * Cuts length-prefixed frames out of the receive buffer. The reader fills writeAt() and calls
 * commit; next inspects the front frame without removing it, and consume drops it once handled.
 */
#include "net/FrameBuffer.h"

#include <algorithm>
#include <cstring>

namespace pilezo2::net {

void FrameBuffer::commit(std::size_t count) { size = std::min(size + count, sizeof bytes); }

FrameStatus FrameBuffer::next(const FrameRules& rules, const std::uint8_t** body,
                              std::size_t* bodySize) const {
  if (size < static_cast<std::size_t>(kLengthBytes)) return FrameStatus::Incomplete;
  // Little-endian length: bytes 0x10, 0x02 give 0x0210 = 528.
  const std::size_t length = static_cast<std::size_t>(bytes[0] | (bytes[1] << 8));
  if (rules.httpAllowed && length == kHttpLength) return FrameStatus::HttpRequest;
  if (length == 0 && !rules.emptyAllowed) return FrameStatus::BadLength;
  if (length > static_cast<std::size_t>(rules.maxBody)) return FrameStatus::BadLength;
  if (size < kLengthBytes + length) return FrameStatus::Incomplete;
  *body = bytes + kLengthBytes;
  *bodySize = length;
  return FrameStatus::Complete;
}

void FrameBuffer::consume(std::size_t count) {
  count = std::min(count, size);
  // Slides the unread bytes to the front, so the next frame starts at index 0.
  std::memmove(bytes, bytes + count, size - count);
  size -= count;
}

}  // namespace pilezo2::net
