/*
 * Implements the two byte readers behind ModuleReader. Each keeps its own position and size: seek
 * clamps through seekTarget, and read returns 0 once the position reaches the size. The
 * little-endian integer reads sit on the base class and go through the virtual read, so a short
 * read leaves the missing bytes at zero.
 */
#include "audio/xm/ModuleReader.h"

#include <algorithm>
#include <cstring>

namespace pilezo2::audio {
namespace {

// Origin 1 adds the offset to the current position, 2 to the size, and any other value to zero;
// e.g. -10 from origin 2 on 100 bytes gives 90, -200 from the start gives 0, and targets past the
// size are kept.
std::uint64_t seekTarget(std::int64_t offset, int origin, std::uint64_t current, std::uint64_t size) {
  std::int64_t base = 0;
  if (origin == 1) base = static_cast<std::int64_t>(current);
  if (origin == 2) base = static_cast<std::int64_t>(size);
  const std::int64_t target = base + offset;
  return target < 0 ? 0 : static_cast<std::uint64_t>(target);
}

}  // namespace

std::uint8_t ModuleReader::readU8() {
  std::uint8_t b = 0;
  read(&b, 1);
  return b;
}

std::uint16_t ModuleReader::readU16() {
  std::uint8_t b[2] = {0, 0};
  read(b, 2);
  // Little-endian: bytes 0x34, 0x12 give 0x1234.
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t ModuleReader::readU32() {
  std::uint8_t b[4] = {0, 0, 0, 0};
  read(b, 4);
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

bool FileModuleReader::open(const char* path) {
  close();
  file_ = std::fopen(path, "rb");
  if (file_ == nullptr) return false;
  // The length is measured once and cached in size_, so read and bytesLeft make no further system
  // calls; a negative ftell counts as zero.
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    const long end = std::ftell(file_);
    size_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
  }
  std::fseek(file_, 0, SEEK_SET);
  position_ = 0;
  return true;
}

void FileModuleReader::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

std::size_t FileModuleReader::read(void* buffer, std::size_t count) {
  // Comparing the cached position with the size lets a read past the end return 0 without touching
  // the file.
  if (file_ == nullptr || position_ >= size_) return 0;
  const std::size_t got = std::fread(buffer, 1, count, file_);
  position_ += got;
  return got;
}

void FileModuleReader::seek(std::int64_t offset, int origin) {
  if (file_ == nullptr) return;
  position_ = seekTarget(offset, origin, position_, size_);
  // Past the end, reads simply return nothing; fseeko takes any non-negative offset.
  fseeko(file_, static_cast<off_t>(position_), SEEK_SET);
}

std::size_t MemoryModuleReader::read(void* buffer, std::size_t count) {
  if (position_ >= bytes_.size()) return 0;
  const std::size_t got = std::min<std::uint64_t>(count, bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, got);
  position_ += got;
  return got;
}

void MemoryModuleReader::seek(std::int64_t offset, int origin) {
  position_ = seekTarget(offset, origin, position_, bytes_.size());
}

}  // namespace pilezo2::audio
