/*
 * Converts between Windows-1252 byte strings and QString one character at a time. Incoming bytes
 * stop at the first zero; outgoing text is cut to maxChars bytes, with '?' for characters the code
 * page lacks.
 */
#include "shell/browser/BrowserText.h"

#include <QList>

#include "shell/settings/Cp1252.h"

namespace pilezo2::browser {

QString fromCp1252(const std::string& text) {
  QString out;
  for (unsigned char byte : text) {
    if (byte == 0) break;
    const char32_t c = cp1252ToUnicode(byte);
    out.append(QString::fromUcs4(&c, 1));
  }
  return out;
}

std::string toCp1252(const QString& text, std::size_t maxChars) {
  std::string out;
  for (char32_t c : text.toUcs4()) {
    if (out.size() >= maxChars) break;
    const auto byte = unicodeToCp1252(c);
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return out;
}

}  // namespace pilezo2::browser
