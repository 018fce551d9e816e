#pragma once
// The browser's texts are Windows-1252 bytes; Qt sees them only through these.
#include <QString>
#include <string>

namespace pilezo2::browser {

QString fromCp1252(const std::string& text);
// Characters Windows-1252 lacks become '?'; at most maxChars bytes are kept.
std::string toCp1252(const QString& text, std::size_t maxChars);

}  // namespace pilezo2::browser
