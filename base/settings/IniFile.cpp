#include "base/settings/IniFile.h"

#include "base/text/Cp1252.h"

namespace pilezo2 {

namespace {
constexpr const char* kBlanks = " \t";

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The name inside "[...]", or nothing when the line is not a section header.
std::optional<std::string> sectionName(const std::string& line) {
  const std::string text = trimmed(line);
  if (text.size() < 2 || text.front() != '[') return std::nullopt;
  const std::size_t close = text.find(']');
  if (close == std::string::npos) return std::nullopt;
  return trimmed(text.substr(1, close - 1));
}

bool isComment(const std::string& line) {
  const std::string text = trimmed(line);
  return !text.empty() && (text.front() == ';' || text.front() == '#');
}

bool quoted(const std::string& text) {
  return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
}

// The profile reader hands back a value written in quotes without them: Music="Aucune"
// is the name Aucune.
std::string unquoted(const std::string& text) {
  return quoted(text) ? text.substr(1, text.size() - 2) : text;
}

// A value must stay on its line, or it would write keys of its own into the file. One
// that reading would change (quoted itself, or with blanks at an end) goes in quotes, so
// it reads back as it was.
std::string storedValue(const std::string& value) {
  std::string out = value;
  for (char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (quoted(out) || trimmed(out) != out) return '"' + out + '"';
  return out;
}
}  // namespace

IniFile IniFile::fromUtf8(const std::string& text) {
  IniFile file;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    file.lines_.push_back(utf8ToCp1252(line));
    start = end + 1;
  }
  return file;
}

std::string IniFile::toUtf8() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += cp1252ToUtf8(line);
    text += '\n';
  }
  return text;
}

std::optional<IniFile::Range> IniFile::findSection(const std::string& section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = sectionName(lines_[i]);
    if (!name || !sameName(*name, section)) continue;
    Range range{i, i + 1};
    while (range.end < lines_.size() && !sectionName(lines_[range.end])) ++range.end;
    return range;
  }
  return std::nullopt;
}

std::optional<std::size_t> IniFile::findKey(const Range& range, const std::string& key) const {
  for (std::size_t i = range.begin + 1; i < range.end; ++i) {
    const std::string& line = lines_[i];
    if (isComment(line)) continue;
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && sameName(trimmed(line.substr(0, equals)), key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::get(const std::string& section, const std::string& key) const {
  const auto range = findSection(section);
  if (!range) return std::nullopt;
  const auto at = findKey(*range, key);
  if (!at) return std::nullopt;
  const std::string& line = lines_[*at];
  return unquoted(trimmed(line.substr(line.find('=') + 1)));
}

void IniFile::set(const std::string& section, const std::string& key, const std::string& value) {
  const std::string line = key + "=" + storedValue(value);
  const auto range = findSection(section);
  if (!range) {
    if (!lines_.empty() && !trimmed(lines_.back()).empty()) lines_.push_back("");
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
    return;
  }
  if (const auto at = findKey(*range, key)) {
    lines_[*at] = line;
    return;
  }
  // After the section's last non-blank line, so the blank line before the next stays.
  std::size_t insertAt = range->end;
  while (insertAt > range->begin + 1 && trimmed(lines_[insertAt - 1]).empty()) --insertAt;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
}

}  // namespace pilezo2
