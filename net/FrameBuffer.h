#pragma once
// Bytes received on one connection and not yet handled. Frames are cut out of it only
// once complete, so a peer that sends half a frame, or one byte at a time, never makes
// the reader wait: the rest is simply taken at a later poll.
#include <cstddef>
#include <cstdint>

#include "net/Protocol.h"

namespace pilezo2::net {

struct FrameRules {
  int maxBody;        // longer lengths are refused
  bool emptyAllowed;  // a length of 0 is a frame with no body, or a refusal
  bool httpAllowed;   // "GE" at the start of a frame is a status-page request
};
inline constexpr FrameRules kServerRules{kServerBodyMax, false, true};
inline constexpr FrameRules kClientRules{kClientBodyMax, true, false};

enum class FrameStatus { Incomplete, Complete, HttpRequest, BadLength };

struct FrameBuffer {
  std::uint8_t bytes[kLengthBytes + kClientBodyMax] = {};
  std::size_t size = 0;

  void clear() { size = 0; }
  std::size_t freeSpace() const { return sizeof bytes - size; }
  std::uint8_t* writeAt() { return bytes + size; }
  void commit(std::size_t count);
  // Looks at the frame at the front; on Complete, `body` and `bodySize` describe it.
  FrameStatus next(const FrameRules& rules, const std::uint8_t** body, std::size_t* bodySize) const;
  void consume(std::size_t count);
};

}  // namespace pilezo2::net
