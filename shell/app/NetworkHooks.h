#pragma once
// What the window asks of the network side beyond the engine's network port: the server
// browser (dialog 105), the console line of dialog 109 and the directory timer's tick.
// Each may be left empty; the window then does nothing for it.
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace pilezo2 {

struct JoinChoice {
  std::string address;  // Windows-1252, as typed or listed
  std::uint16_t port = 0;
};

struct NetworkHooks {
  // Runs the modal browser; true when the player chose a server to join.
  std::function<bool(QWidget* owner, JoinChoice& choice)> joinDialog;
  std::function<void(const std::string& line)> consoleLine;
  std::function<void()> directoryTick;
};

}  // namespace pilezo2
