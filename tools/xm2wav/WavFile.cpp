/*
 * Writes a WAV file in two passes. open reserves a zeroed 44-byte header, write appends raw
 * samples and counts their bytes, and close seeks back to fill in the header's sizes. ok_ gathers
 * failures across all three calls, so close also reports an earlier failed write.
 */
#include "tools/xm2wav/WavFile.h"

#include <algorithm>

#include "audio/mixer/OutputFormat.h"

namespace pilezo2::audio {
namespace {

constexpr std::uint32_t kHeaderBytes = 44;

void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void fillHeader(std::uint8_t* h, std::uint32_t dataBytes) {
  std::copy_n("RIFF", 4, h);
  // The RIFF size leaves out its first 8 bytes (tag and size field), so 1000 data bytes give 1036.
  put32(h + 4, kHeaderBytes - 8 + dataBytes);
  std::copy_n("WAVEfmt ", 8, h + 8);
  put32(h + 16, 16);
  put16(h + 20, 1);  // PCM
  put16(h + 22, kOutputChannels);
  put32(h + 24, kOutputRate);
  put32(h + 28, kOutputRate * kBytesPerFrame);
  put16(h + 32, kBytesPerFrame);
  put16(h + 34, 16);
  std::copy_n("data", 4, h + 36);
  put32(h + 40, dataBytes);
}

}  // namespace

bool WavWriter::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) return false;
  std::uint8_t header[kHeaderBytes] = {};
  ok_ = std::fwrite(header, 1, kHeaderBytes, file_) == kHeaderBytes;
  return ok_;
}

void WavWriter::write(const std::int16_t* samples, std::size_t frames) {
  if (file_ == nullptr) return;
  // Little-endian host: the samples are written as they are.
  const std::size_t values = frames * kOutputChannels;
  ok_ = std::fwrite(samples, sizeof(std::int16_t), values, file_) == values && ok_;
  dataBytes_ += static_cast<std::uint32_t>(frames * kBytesPerFrame);
}

bool WavWriter::close() {
  if (file_ == nullptr) return ok_;
  std::uint8_t header[kHeaderBytes];
  fillHeader(header, dataBytes_);
  // Seeking to offset 0 overwrites the zeroed header from open. If this fails, ok_ turns false but
  // the file is still closed below.
  ok_ = std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header, 1, kHeaderBytes, file_) == kHeaderBytes && ok_;
  ok_ = std::fclose(file_) == 0 && ok_;
  file_ = nullptr;
  return ok_;
}

}  // namespace pilezo2::audio
