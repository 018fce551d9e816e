#pragma once
// Where the module named by the `Music` setting lives.
#include <string>

namespace pilezo2::audio {

// "musiques/<name>.xm" as a UTF-8 path (the name is Windows-1252); empty when the name
// would leave the folder (a separator in it) or is longer than a menu item can be.
std::string modulePath(const char* name);

}  // namespace pilezo2::audio
