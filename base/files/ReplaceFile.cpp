/*
 * Writes a whole file through a temporary file beside it that is then renamed over the target, and
 * reads at most a given number of bytes from a file. replaceFile makes the temporary with mkstemp
 * from the path plus a six-letter pattern. When the folder is missing, it creates the parent
 * folders and tries once more. It then writes, closes and renames, and any failure removes the
 * temporary.
 */
#include "base/files/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "base/files/FileLocations.h"

namespace pilezo2 {

namespace {
constexpr mode_t kFileMode = 0644;

// Loops because write may take fewer bytes than asked. A call cut short by a signal is retried
// instead of counting as a failure.
bool writeAll(int fd, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// mkstemp rewrites the name in place, so the name is a writable, null-terminated vector; e.g.
// "a/Pilezo2.ini" becomes "a/Pilezo2.ini.XXXXXX".
std::vector<char> temporaryName(const std::string& path) {
  std::vector<char> temp(path.begin(), path.end());
  for (char c : std::string(".XXXXXX")) temp.push_back(c);
  temp.push_back('\0');
  return temp;
}
}  // namespace

bool replaceFile(const std::string& path, const void* bytes, std::size_t size) {
  std::vector<char> temp = temporaryName(path);
  int fd = ::mkstemp(temp.data());
  // The player's folders under ~/.config and ~/.local/share appear at the first write.
  if (fd < 0 && errno == ENOENT && makeParentFolders(path)) {
    // The first mkstemp call overwrote the pattern's X's, so the retry needs a fresh pattern.
    temp = temporaryName(path);
    fd = ::mkstemp(temp.data());
  }
  if (fd < 0) return false;
  ::fchmod(fd, kFileMode);
  bool ok = writeAll(fd, static_cast<const unsigned char*>(bytes), size);
  // close is checked because a write error may first show there. A failed close blocks the rename
  // just as a failed write does.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(temp.data(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.data());
  return ok;
}

std::string readFilePrefix(const std::string& path, std::size_t limit) {
  std::string content;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return content;
  char buffer[4096];
  while (content.size() < limit) {
    const std::size_t want = std::min(sizeof buffer, limit - content.size());
    const std::size_t got = std::fread(buffer, 1, want, file);
    if (got == 0) break;
    content.append(buffer, got);
  }
  std::fclose(file);
  return content;
}

}  // namespace pilezo2
