#pragma once
// Read-only access to a module's bytes, from a file or from memory. Reads past the end
// fill nothing and return the count actually read, so a truncated file leaves the fields
// concerned at their previous (zero) contents.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

namespace pilezo2::audio {

class ModuleReader {
 public:
  virtual ~ModuleReader() = default;
  virtual std::size_t read(void* buffer, std::size_t count) = 0;
  // origin: 0 from the start, 1 from the current position, 2 from the end.
  virtual void seek(std::int64_t offset, int origin) = 0;
  virtual std::uint64_t tell() const = 0;
  virtual std::uint64_t size() const = 0;

  std::uint64_t bytesLeft() const { return tell() < size() ? size() - tell() : 0; }
  std::uint8_t readU8();
  std::uint16_t readU16();
  std::uint32_t readU32();
};

class FileModuleReader final : public ModuleReader {
 public:
  ~FileModuleReader() override { close(); }
  bool open(const char* path);
  void close();
  std::size_t read(void* buffer, std::size_t count) override;
  void seek(std::int64_t offset, int origin) override;
  std::uint64_t tell() const override { return position_; }
  std::uint64_t size() const override { return size_; }

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
};

class MemoryModuleReader final : public ModuleReader {
 public:
  explicit MemoryModuleReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t read(void* buffer, std::size_t count) override;
  void seek(std::int64_t offset, int origin) override;
  std::uint64_t tell() const override { return position_; }
  std::uint64_t size() const override { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint64_t position_ = 0;
};

}  // namespace pilezo2::audio
