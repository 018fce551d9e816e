#pragma once
// Addresses as the datagrams carry them, written as dotted text for the rows. Reading an
// address text ("host" or "host:port") is net/Address.h's, the same for every use.
#include <cstdint>
#include <string>

namespace pilezo2::discovery {

std::string dottedText(std::uint32_t networkAddress);

}  // namespace pilezo2::discovery
