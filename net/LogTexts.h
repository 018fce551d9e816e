/*
 * Fixed texts and colours that the network code logs, held as constants with no behaviour of their
 * own. Each text is a printf-style format, filled in where it is logged.
 */
#pragma once
// What the network side tells the player, in the game's own Windows-1252 texts, and the
// colours of its log lines (COLORREF 0x00BBGGRR).
#include "engine/Ports.h"

namespace pilezo2::net {

inline constexpr ColorRef kRed = 0x0000FF;    // connections
inline constexpr ColorRef kGreen = 0x00FF00;  // match events
// With the byte order above, 0xFF0000 puts the full value in the blue byte, just as 0x0000FF in
// kRed fills only the red byte.
inline constexpr ColorRef kBlue = 0xFF0000;   // rows received
inline constexpr ColorRef kGrey = 0xC0C0C0;   // information
inline constexpr ColorRef kWhite = 0xFFFFFF;  // chat and player lists

namespace text {
inline constexpr const char* kInitialising = "Initialisation...";
// The literal is split after \xe9 because a hex escape takes in every following hex digit, and "a"
// is one. The same applies wherever a split follows an escape.
inline constexpr const char* kCreatingServer = "Cr\xe9" "ation serveur...";
inline constexpr const char* kNoSocket = "Impossible de cr\xe9" "er la socket !";
inline constexpr const char* kPortTaken = "Une partie est d\xe9j\xe0 en cours !";
inline constexpr const char* kNoListen = "Impossible de passer en mode \xe9" "coute !";
inline constexpr const char* kReady = "Pr\xeat.";
// clientJoinReply logs this through a plain "%s" format, so it is never itself read as a format.
inline constexpr const char* kHelpHint = "Tapez /help pour consulter l'aide.";
inline constexpr const char* kServerStopped = "Serveur arr\xeat\xe9.";
// Takes a string and then an int, in that order.
inline constexpr const char* kConnectingTo = "Connexion \xe0 %s:%d...";
inline constexpr const char* kAddressNotFound = "Adresse introuvable !";
inline constexpr const char* kServerNotFound = "Serveur introuvable !";
inline constexpr const char* kConnected = "Connect\xe9.";
inline constexpr const char* kDisconnected = "D\xe9" "connect\xe9 du serveur !";
inline constexpr const char* kServerFull = "Serveur plein !";
inline constexpr const char* kBanned = "Banni du serveur !";
// admit fills this with the new player's name and then the entry's address.
inline constexpr const char* kPlayerConnectedFrom = "%s connect\xe9 (%s) !";
inline constexpr const char* kGameTitle = "<< %s >>";
inline constexpr const char* kPlayerConnected = "%s connect\xe9 !";
// logRowsReceived chooses among the three row texts: 4 rows, exactly 1 row, and any other count,
// which is passed as the %d.
inline constexpr const char* kRowsTetris = "%s : Tetris !";
inline constexpr const char* kRowsOne = "%s : 1 ligne !";
inline constexpr const char* kRowsSome = "%s : %d lignes !";
inline constexpr const char* kPlayerLost = "%s a perdu !";
inline constexpr const char* kPlayerWon = "%s a gagn\xe9 !";
inline constexpr const char* kYouWon = "Vous avez gagn\xe9 !";
// A client logs this on a Left message. Only the name is known there, while departure on the
// server uses kPlayerLeftFrom with the address.
inline constexpr const char* kPlayerLeft = "%s d\xe9" "connect\xe9 !";
inline constexpr const char* kPlayerLeftFrom = "%s d\xe9" "connect\xe9 (%s) !";
inline constexpr const char* kPlayerKicked = "%s kick\xe9 ! (%s)";
inline constexpr const char* kYouKicked = "Vous avez \xe9t\xe9 kick\xe9 ! (%s)";
inline constexpr const char* kChatLine = "%s : %s";
// The old name comes first and the new one second, since renamePlayer logs before it overwrites
// the entry.
inline constexpr const char* kRenamed = "%s -> %s";
// The second %s receives kPauseStarted or kPauseEnded.
inline constexpr const char* kPauseLine = "%s : pause %s";
inline constexpr const char* kPauseStarted = "d\xe9marr\xe9" "e";
inline constexpr const char* kPauseEnded = "termin\xe9" "e";

inline constexpr const char* kUnknownCommand = "Commande inconnue !";
inline constexpr const char* kHelpRule = "------------------------";
inline constexpr const char* kLevelIs = "Niveau=%d";
inline constexpr const char* kHeightIs = "Hauteur=%d";
inline constexpr const char* kGoServerOnly = "GO : serveur uniquement.";
inline constexpr const char* kGoNobodyReady = "GO : aucun joueur n'est pr\xeat !";
// %03d pads the ID to three digits, so ID 7 prints as ID=007.
inline constexpr const char* kStatusServer = "ID=%03d : %s (%s)";
inline constexpr const char* kStatusClient = "ID=%03d : %s";
inline constexpr const char* kKickServerOnly = "KICK : serveur uniquement.";
inline constexpr const char* kKickMissing = "KICK : param\xe8tre manquant.";
inline constexpr const char* kKickUnknown = "KICK : joueur inconnu.";
inline constexpr const char* kKickDone = "Kick %s (%s)";
}  // namespace text

}  // namespace pilezo2::net
