#pragma once
// File names whose extension is written in any case: the folders are listed without
// regard to the extension's case ("Nuit.GIF" is a picture as much as "Nuit.gif"), so
// opening a listed name must find the file the same way.
#include <string>
#include <string_view>

namespace pilezo2 {

// Whether `fileName` ends with `extension`, ASCII letters compared without case.
bool hasExtension(std::string_view fileName, std::string_view extension);
// The file `stem` + `extension` as it lies on disk: that path when it exists, otherwise
// the file of the same folder and stem whose extension differs only in case (the first
// such name in byte order), otherwise that path unchanged. UTF-8 paths.
std::string pathOnDisk(const std::string& stem, const std::string& extension);

}  // namespace pilezo2
