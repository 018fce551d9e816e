#include "render/GifDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "render/GifDecoderBlocks.h"
#include "render/GifDecoderRaster.h"
#include "render/SurfaceOps.h"

namespace pilezo2 {
namespace {

constexpr int kMaxCodes = 4096;  // 12-bit codes
constexpr int kMaxCodeSize = 12;

class FileGifInput final : public GifInput {
 public:
  explicit FileGifInput(std::FILE* file) : file_(file) {}
  std::size_t read(std::uint8_t* destination, std::size_t n) override {
    return std::fread(destination, 1, n, file_);
  }
  bool skip(std::size_t n) override {
    std::uint8_t scratch[32];
    while (n > 0) {
      std::size_t step = std::min(n, sizeof scratch);
      if (std::fread(scratch, 1, step, file_) != step) return false;
      n -= step;
    }
    return true;
  }

 private:
  std::FILE* file_;
};

// The working state of one decode: fixed tables, no allocation.
class GifDecoder {
 public:
  GifDecoder(GifInput& input, const GifImageLayout& layout, Surface& surface)
      : input_(input), palette_(layout.palette), raster_(surface, layout), minimumCodeSize_(layout.minimumCodeSize) {}
  void run();

 private:
  bool nextByte(std::uint8_t& byte);
  bool readCode(int& code);
  void resetTable();
  void pushString(int code);
  int firstIndex(int code) const;
  void addEntry(int first);
  void outputStack();

  GifInput& input_;
  const Pixel (&palette_)[256];
  GifRaster raster_;

  std::uint8_t block_[256];  // only bytes read into it are taken
  std::size_t blockLength_ = 0;
  std::size_t blockPosition_ = 0;
  bool inputEnded_ = false;
  std::uint32_t bitBuffer_ = 0;
  int bitsLeft_ = 0;

  int minimumCodeSize_ = 0;
  int codeSize_ = 0;
  int clearCode_ = 0;
  int endCode_ = 0;
  int highestRoot_ = 0;
  int nextCode_ = 0;
  int growLimit_ = 0;
  int prevCode_ = 0;
  // Not cleared, like the tables of any LZW decoder: an entry is always written before
  // it is read, since only codes below nextCode are followed.
  std::uint16_t prefix_[kMaxCodes];
  std::uint8_t suffix_[kMaxCodes];
  std::uint8_t pixelStack_[kMaxCodes];
  int stackCount_ = 0;
};

// The next byte of the image data, reading sub-blocks as they are used up. The empty
// sub-block ends the data: what follows belongs to other blocks, never to this image.
bool GifDecoder::nextByte(std::uint8_t& byte) {
  while (blockPosition_ == blockLength_) {
    if (inputEnded_) return false;
    std::uint8_t count = 0;
    if (input_.read(&count, 1) != 1 || count == 0) {
      inputEnded_ = true;
      return false;
    }
    blockLength_ = input_.read(block_, count);
    blockPosition_ = 0;
    // A sub-block cut short by the end of the file still gives the bytes it has.
    if (blockLength_ < count) inputEnded_ = true;
  }
  byte = block_[blockPosition_++];
  return true;
}

// Codes are packed least significant bit first.
bool GifDecoder::readCode(int& code) {
  while (bitsLeft_ < codeSize_) {
    std::uint8_t byte = 0;
    if (!nextByte(byte)) return false;
    bitBuffer_ |= std::uint32_t(byte) << bitsLeft_;
    bitsLeft_ += 8;
  }
  code = int(bitBuffer_ & ((1u << codeSize_) - 1));
  bitBuffer_ >>= codeSize_;
  bitsLeft_ -= codeSize_;
  return true;
}

void GifDecoder::resetTable() {
  codeSize_ = minimumCodeSize_ + 1;
  nextCode_ = clearCode_ + 2;
  growLimit_ = 1 << (minimumCodeSize_ + 1);
}

// Every entry's prefix is a smaller code (entries are written in order and a prefix is a
// code already defined), so these walks end and a string never outgrows the stack; the
// capacity test is a second guard.
void GifDecoder::pushString(int code) {
  while (code > highestRoot_ && stackCount_ < kMaxCodes - 1) {
    pixelStack_[stackCount_++] = suffix_[code];
    code = prefix_[code];
  }
  pixelStack_[stackCount_++] = std::uint8_t(code);
}

int GifDecoder::firstIndex(int code) const {
  for (int steps = 0; code > highestRoot_ && steps < kMaxCodes; ++steps) code = prefix_[code];
  return code;
}

void GifDecoder::addEntry(int first) {
  if (nextCode_ >= kMaxCodes) return;
  prefix_[nextCode_] = std::uint16_t(prevCode_);
  suffix_[nextCode_] = std::uint8_t(first);
  ++nextCode_;
}

void GifDecoder::outputStack() { raster_.putStack(pixelStack_, stackCount_, palette_); }

void GifDecoder::run() {
  clearCode_ = 1 << minimumCodeSize_;
  endCode_ = clearCode_ + 1;
  highestRoot_ = clearCode_ - 1;
  resetTable();
  // A stream that does not open with a clear code is read as if it did: the table is set
  // up the same way, so no entry below the first free one is ever written or followed.
  bool afterClear = true;
  int code = 0;
  while (readCode(code)) {
    if (code == endCode_ || raster_.finished()) break;
    if (code == clearCode_) {
      resetTable();
      do {
        if (!readCode(code)) return;
      } while (code == clearCode_);
      if (code == endCode_) break;
      afterClear = true;
    }
    const bool tableStep = !afterClear;
    if (afterClear) {
      if (code >= clearCode_ + 2) code = 0;
      pushString(code);
      prevCode_ = code;
      afterClear = false;
    } else if (code < nextCode_) {
      pushString(code);
      addEntry(pixelStack_[stackCount_ - 1]);
      prevCode_ = code;
    } else {
      // The code being defined by this very step. A code beyond it names an entry that
      // does not exist yet; it is read as this one, so stale tables are never followed.
      addEntry(firstIndex(prevCode_));
      code = nextCode_ - 1;
      pushString(code);
      prevCode_ = code;
    }
    if (tableStep && nextCode_ >= growLimit_ && codeSize_ < kMaxCodeSize) {
      growLimit_ *= 2;
      ++codeSize_;
    }
    outputStack();
  }
}

}  // namespace

std::size_t MemoryGifInput::read(std::uint8_t* destination, std::size_t n) {
  const std::size_t count = std::min(n, size_ - position_);
  if (count > 0) std::memcpy(destination, data_ + position_, count);
  position_ += count;
  return count;
}

bool MemoryGifInput::skip(std::size_t n) {
  if (n > size_ - position_) {
    position_ = size_;
    return false;
  }
  position_ += n;
  return true;
}

void decodeGif(GifInput& input, Surface& surface) {
  clearSurface(surface);
  GifImageLayout layout;
  if (!readGifLayout(input, layout)) return;
  GifDecoder decoder(input, layout, surface);
  decoder.run();
}

int loadGif(const std::string& path, Surface& surface) {
  clearSurface(surface);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  FileGifInput input(file);
  decodeGif(input, surface);
  std::fclose(file);
  return 1;
}

}  // namespace pilezo2
