/*
 * Serializes mono 16-bit PCM into an in-memory RIFF/WAVE image through little-endian put helpers
 * called in strict header order, then writeMonoWav writes that image to disk in one piece. The
 * format fields derive from the channel, bit-depth and shared sample-rate constants.
 */
#include "tools/sfx/WavFile.h"

#include <cstdio>

namespace pilezo2::sfx {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kFmtChunkSize = 16;
// "WAVE" + fmt chunk (8 + 16) + data chunk header (8), counted by the RIFF size.
constexpr std::uint32_t kRiffOverhead = 4 + 8 + kFmtChunkSize + 8;

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  // Low byte first: every RIFF field is little-endian.
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> encodeMonoWav(const std::vector<std::int16_t>& samples) {
  // Two bytes per mono sample: 5292 samples give 10584 data bytes.
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  // 1 × 16 / 8 = 2 bytes per frame, so the byte rate written below is 88200.
  const std::uint32_t blockAlign = kChannels * kBitsPerSample / 8;
  std::vector<std::uint8_t> out;
  // The extra 8 covers the RIFF tag and size field, which the RIFF size does not count, making a
  // 44-byte header plus data.
  out.reserve(kRiffOverhead + 8 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size is 36 plus the data bytes.
  put32(out, kRiffOverhead + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, kFmtChunkSize);
  put16(out, kFormatPcm);
  put16(out, kChannels);
  put32(out, kSampleRate);
  put32(out, kSampleRate * blockAlign);
  put16(out, static_cast<std::uint16_t>(blockAlign));
  put16(out, kBitsPerSample);
  putTag(out, "data");
  put32(out, dataBytes);
  // The cast keeps the bit pattern, so negative samples are stored in two's complement.
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool writeMonoWav(const std::string& path, const std::vector<std::int16_t>& samples) {
  const std::vector<std::uint8_t> bytes = encodeMonoWav(samples);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is always closed; the result is false if the write was short or the close failed.
  return std::fclose(file) == 0 && written;
}

}  // namespace pilezo2::sfx
