// Any bytes as a Registration.
#include <cstddef>
#include <cstdint>

#include "net/discovery/Datagrams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pilezo2::Registration reg;
  // A Registration that reads must build back into the leading bytes it came from: no longer than
  // the input, and equal byte for byte.
  if (pilezo2::readRegistration(data, size, reg)) {
    std::uint8_t again[pilezo2::kMaxRegistrationBytes];
    const std::size_t length = pilezo2::buildRegistration(reg, again);
    if (length > size) __builtin_trap();
    for (std::size_t i = 0; i < length; ++i) {
      if (again[i] != data[i]) __builtin_trap();
    }
  }
  return 0;
}
