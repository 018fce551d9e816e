#pragma once
// Texts stay Windows-1252 bytes inside the program; Qt sees them only through these.
#include <QString>
#include <string>

namespace pilezo2 {

QString fromCp1252(const char* text);
// Up to the first 0 byte, as in the fixed-size fields the texts come from.
QString fromCp1252(const std::string& text);
// Writes at most capacity - 1 bytes and the 0 byte; characters Windows-1252 lacks become '?'.
void toCp1252(const QString& text, char* out, int capacity);
QByteArray toCp1252(const QString& text);

}  // namespace pilezo2
