/*
 * Maps pad button numbers to mapping strings and labels through one table indexed by button
 * number, and works out which game action a button performs. padActionOf looks first at the
 * player's bindings, which Settings keeps as mapping strings, in the order MoveDown..Pause. It
 * falls back to the standard layout only when that standard action has no bound button of its own.
 * padActionLabel reads the same two sources the other way round to describe an action.
 */
#include "shell/app/PadButtons.h"

#include <cstring>

namespace pilezo2 {
namespace {

struct ButtonText {
  const char* name;   // the mapping string
  const char* label;  // what the player reads, Windows-1252
};

// Indexed by PadButton, so the rows must stay in the order of that enum.
constexpr ButtonText kButtons[kPadButtonCount] = {
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"back", "Back"},
    {"guide", "Guide"},
    {"start", "Start"},
    {"leftstick", "Stick gauche"},
    {"rightstick", "Stick droit"},
    {"leftshoulder", "LB"},
    {"rightshoulder", "RB"},
    {"dpup", "Croix haut"},
    {"dpdown", "Croix bas"},
    {"dpleft", "Croix gauche"},
    {"dpright", "Croix droite"},
    {"misc1", "Misc"},
    {"paddle1", "Palette 1"},
    {"paddle2", "Palette 2"},
    {"paddle3", "Palette 3"},
    {"paddle4", "Palette 4"},
    {"touchpad", "Pav\xe9 tactile"},
};

}  // namespace

const char* padButtonName(int button) {
  return button >= 0 && button < kPadButtonCount ? kButtons[button].name : "";
}

int padButtonOf(const char* name) {
  // A null or empty binding means unbound and matches no button.
  if (name == nullptr || *name == '\0') return -1;
  for (int button = 0; button < kPadButtonCount; ++button) {
    if (std::strcmp(kButtons[button].name, name) == 0) return button;
  }
  return -1;
}

std::string padButtonLabel(int button) {
  return button >= 0 && button < kPadButtonCount ? kButtons[button].label : "";
}

char* padBinding(Settings& s, PadAction action) {
  switch (action) {
    case PadAction::MoveDown: return s.padMoveDown;
    case PadAction::MoveFall: return s.padMoveFall;
    case PadAction::MoveLeft: return s.padMoveLeft;
    case PadAction::MoveRight: return s.padMoveRight;
    case PadAction::TurnLeft: return s.padTurnLeft;
    case PadAction::TurnRight: return s.padTurnRight;
    case PadAction::Pause: return s.padPause;
    case PadAction::None: break;
  }
  return nullptr;
}

const char* padBinding(const Settings& settings, PadAction action) {
  // The const overload reuses the mutable one; the cast only picks the field, and nothing is
  // written through it.
  return padBinding(const_cast<Settings&>(settings), action);
}

PadAction standardPadAction(int button) {
  switch (button) {
    case kPadUp: return PadAction::None;
    case kPadDown: return PadAction::MoveDown;
    case kPadLeft: return PadAction::MoveLeft;
    case kPadRight: return PadAction::MoveRight;
    case kPadA: return PadAction::TurnRight;
    case kPadB: return PadAction::TurnLeft;
    case kPadX:
    case kPadY: return PadAction::MoveFall;
    case kPadStart: return PadAction::Pause;
    default: return PadAction::None;
  }
}

PadAction padActionOf(const Settings& settings, int button) {
  if (button < 0 || button >= kPadButtonCount) return PadAction::None;
  // Example: if padMoveLeft holds "x", button 2 (X) yields MoveLeft here, before its standard
  // MoveFall is considered.
  for (int i = 1; i <= kPadActionCount; ++i) {
    const auto action = static_cast<PadAction>(i);
    if (padButtonOf(padBinding(settings, action)) == button) return action;
  }
  const PadAction standard = standardPadAction(button);
  if (standard == PadAction::None) return standard;
  // The action has a button of the player's choosing: its standard ones no longer do it.
  return padButtonOf(padBinding(settings, standard)) >= 0 ? PadAction::None : standard;
}

std::string padActionLabel(const Settings& settings, PadAction action) {
  // An action with a valid binding shows just that button; otherwise it shows every button whose
  // standard action it is, joined with " / ", so MoveFall gives "X / Y".
  const int bound = padButtonOf(padBinding(settings, action));
  if (bound >= 0) return padButtonLabel(bound);
  std::string label;
  for (int button = 0; button < kPadButtonCount; ++button) {
    if (standardPadAction(button) != action) continue;
    if (!label.empty()) label += " / ";
    label += padButtonLabel(button);
  }
  return label;
}

}  // namespace pilezo2
