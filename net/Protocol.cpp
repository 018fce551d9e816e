/*
 * Packs a player's state and board into bytes, and moves numbers, bytes and texts in and out of
 * message bodies. At its buffer's end, the writer drops bytes and sets overflowed. The reader
 * there returns zeros and clears ok, so neither goes outside its buffer.
 */
#include "net/Protocol.h"

#include <algorithm>
#include <cstring>

namespace pilezo2::net {

std::uint8_t packFlags(const PlayerEntry& entry, int rowsCleared) {
  // The row count, clamped to 0..4, fills the low bits, and the state bits sit above it: ready
  // with 2 rows gives 0x0A.
  std::uint8_t flags = static_cast<std::uint8_t>(std::clamp(rowsCleared, 0, kMaxRowsPerBatch));
  if (entry.ready) flags |= kFlagReady;
  if (entry.playing) flags |= kFlagPlaying;
  if (entry.lost) flags |= kFlagLost;
  return flags;
}

void applyStateFlags(PlayerEntry& entry, std::uint8_t flags) {
  entry.ready = (flags & kFlagReady) ? 1 : 0;
  entry.playing = (flags & kFlagPlaying) ? 1 : 0;
  entry.lost = (flags & kFlagLost) ? 1 : 0;
}

void packBoard(const Well& well, std::uint8_t board[kBoardBytes]) {
  std::memset(board, 0, kBoardBytes);
  for (int row = 0; row < kVisibleRows; ++row) {
    for (int column = 0; column < kVisibleColumns; ++column) {
      // The visible area starts at row kFirstVisibleRow and column 1 of the well.
      if (well[wellIndex(row + kFirstVisibleRow, column + 1)] == 0) continue;
      const int cell = row * kVisibleColumns + column;
      // Cells are numbered row by row, bit 0 first: row 1, column 3 is cell 13, which is bit 5 of
      // byte 1.
      board[cell / 8] = static_cast<std::uint8_t>(board[cell / 8] | (1u << (cell % 8)));
    }
  }
}

void BodyWriter::put8(std::uint8_t value) {
  // Once full, every later put is dropped too, so a body never holds part of a value past the end.
  if (size >= bytes.size()) {
    overflowed = true;
    return;
  }
  bytes[size++] = value;
}

void BodyWriter::put16(std::uint16_t value) {
  put8(static_cast<std::uint8_t>(value & 0xFF));
  put8(static_cast<std::uint8_t>(value >> 8));
}

void BodyWriter::put32(std::uint32_t value) {
  put16(static_cast<std::uint16_t>(value & 0xFFFF));
  put16(static_cast<std::uint16_t>(value >> 16));
}

void BodyWriter::putBytes(const std::uint8_t* data, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) put8(data[i]);
}

void BodyWriter::putText(const char* text, std::size_t maxChars) {
  // A longer text is cut at maxChars. The ending 0 is written whenever there is room.
  for (std::size_t i = 0; i < maxChars && text[i] != '\0'; ++i) put8(static_cast<std::uint8_t>(text[i]));
  put8(0);
}

std::uint8_t BodyReader::get8() {
  if (position >= size) {
    ok = false;
    return 0;
  }
  return data[position++];
}

std::uint16_t BodyReader::get16() {
  const std::uint16_t low = get8();
  // Low byte first. A byte past the end reads as 0 and clears ok, so a cut value comes out partly
  // zero.
  return static_cast<std::uint16_t>(low | (get8() << 8));
}

std::uint32_t BodyReader::get32() {
  const std::uint32_t low = get16();
  return low | (static_cast<std::uint32_t>(get16()) << 16);
}

void BodyReader::getBytes(std::uint8_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = get8();
}

// Reads up to the 0 byte even past maxChars, so position lands after the whole text and the next
// field is read in step.
void BodyReader::getText(char* out, std::size_t maxChars) {
  std::size_t kept = 0;
  while (position < size) {
    const std::uint8_t byte = data[position++];
    if (byte == 0) break;
    if (kept < maxChars) out[kept++] = static_cast<char>(byte);
  }
  out[kept] = '\0';
}

}  // namespace pilezo2::net
