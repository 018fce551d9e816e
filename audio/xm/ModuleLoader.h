#pragma once
// Reads a whole XM module into memory: header, order table, patterns, instruments with
// their envelopes, and samples widened to 16-bit with their loops prepared for
// interpolation. Any failure gives none; the file is closed before returning.
#include <cstdint>
#include <memory>
#include <span>

#include "audio/xm/ModuleReader.h"
#include "audio/xm/XmModule.h"

namespace pilezo2::audio {

std::unique_ptr<XmModule> loadModule(const char* path);
std::unique_ptr<XmModule> loadModuleFromMemory(std::span<const std::uint8_t> bytes);
std::unique_ptr<XmModule> readModule(ModuleReader& reader);

}  // namespace pilezo2::audio
