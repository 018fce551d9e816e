/*
 * Bridges QString and the program's Windows-1252 byte texts one character at a time through the
 * code-point conversions in Cp1252; characters outside Windows-1252 become '?'.
 */
#include "base/text/QtCp1252.h"

#include <QList>
#include <algorithm>
#include <cstring>

#include "base/text/Cp1252.h"

namespace pilezo2 {

QString fromCp1252(const char* text) {
  QString out;
  if (text == nullptr) return out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    const char32_t c = cp1252ToUnicode(*p);
    out.append(QString::fromUcs4(&c, 1));
  }
  return out;
}

QString fromCp1252(const std::string& text) { return fromCp1252(text.c_str()); }

QByteArray toCp1252(const QString& text) {
  QByteArray out;
  for (char32_t c : text.toUcs4()) {
    const auto byte = unicodeToCp1252(c);
    out.append(byte ? static_cast<char>(*byte) : '?');
  }
  return out;
}

// Copies at most capacity - 1 bytes and always terminates, so capacity 9 keeps 8 bytes.
void toCp1252(const QString& text, char* out, int capacity) {
  if (capacity <= 0) return;
  const QByteArray bytes = toCp1252(text);
  const int n = std::min<int>(static_cast<int>(bytes.size()), capacity - 1);
  std::memcpy(out, bytes.constData(), static_cast<std::size_t>(n));
  out[n] = 0;
}

}  // namespace pilezo2
