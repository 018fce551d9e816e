#pragma once
// Writes 16-bit stereo PCM at 44,100 Hz as a RIFF WAVE file.
#include <cstdint>
#include <cstdio>
#include <string>

namespace pilezo2::audio {

class WavWriter {
 public:
  ~WavWriter() { close(); }
  bool open(const std::string& path);
  void write(const std::int16_t* samples, std::size_t frames);
  // Fills in the sizes; false when anything could not be written.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  std::uint32_t dataBytes_ = 0;
  bool ok_ = true;
};

}  // namespace pilezo2::audio
