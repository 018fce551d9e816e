#pragma once
// The INI layout read and written line by line: "[Section]" on a line of its own, then
// "Key=Value" lines. Lines this program does not know (other sections and keys, comments)
// are kept as they are when the file is written again. Lines are Windows-1252 in memory.
#include <optional>
#include <string>
#include <vector>

namespace pilezo2 {

class IniFile {
 public:
  static IniFile fromUtf8(const std::string& text);
  std::string toUtf8() const;

  // Sections and keys match without regard to ASCII case; the first match wins.
  std::optional<std::string> get(const std::string& section, const std::string& key) const;
  void set(const std::string& section, const std::string& key, const std::string& value);

 private:
  struct Range {
    std::size_t begin = 0;  // the section's header line
    std::size_t end = 0;    // one past its last line
  };
  std::optional<Range> findSection(const std::string& section) const;
  std::optional<std::size_t> findKey(const Range& range, const std::string& key) const;

  std::vector<std::string> lines_;
};

}  // namespace pilezo2
