#pragma once
// The small HTML page a server sends to a web browser pointed at its game port.
#include <cstddef>
#include <string>

#include "engine/PlayerTable.h"

namespace pilezo2::net {

// Names keep their Windows-1252 bytes; only the HTML special characters become entities.
std::string escapeHtml(const char* text);
// One row per slot in use whose name is not empty. The caller holds the table lock.
std::string buildStatusPage(const PlayerTable& table);
std::string buildStatusHeader(std::size_t pageBytes);

}  // namespace pilezo2::net
