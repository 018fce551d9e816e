#pragma once
// The validation messages of the game dialogs, Windows-1252.
namespace pilezo2 {

inline constexpr const char* kLevelMessage = "Le niveau doit \xeatre compris entre 0 et 20.";
inline constexpr const char* kHeightMessage = "La hauteur doit \xeatre comprise entre 0 et 15.";
inline constexpr const char* kPlayersMessage =
    "Le nombre de joueurs doit \xeatre compris entre 2 et 8.";
inline constexpr const char* kGameNameMessage = "Vous devez sp\xe9" "cifier un nom pour la partie.";
inline constexpr const char* kNicknameMessage = "Vous devez entrer un pseudo.";
// The key another action of the controls dialog holds (%s: that action's label).
inline constexpr const char* kKeyInUseMessage = "Cette touche est d\xe9j\xe0 utilis\xe9" "e par \xab %s \xbb.";

inline constexpr int kMaxLevel = 20;
inline constexpr int kMaxHeight = 15;
inline constexpr int kMinPlayers = 2;
inline constexpr int kMaxPlayers = 8;
// A combo box's number is read from its first two characters.
inline constexpr int kComboDigits = 2;

}  // namespace pilezo2
