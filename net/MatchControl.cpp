// Received messages applied to the player table, on the server and on a client.
// Every function here runs with the table lock held; what must wait for the lock to be
// released (log lines, drawing, the engine) is left in `after`.
#include <algorithm>
#include <cstring>

#include "net/LogTexts.h"
#include "net/NetSession.h"
#include "net/SocketIo.h"

namespace pilezo2::net {

namespace {
constexpr std::uint8_t kMinPlayers = 2;
constexpr std::uint8_t kMaxPlayers = 8;
constexpr std::uint8_t kMaxLevel = 20;
constexpr std::uint8_t kMaxHeight = 15;
// A status body is the type, the sender's ID and one flags byte.
constexpr std::size_t kStatusBytes = 3;
// A board body is those three bytes followed by the packed board, which statusOrBoard copies from
// offset 3.
constexpr std::size_t kBoardFrameBytes = 3 + kBoardBytes;
// A start body is the type, level, height and four seed bytes.
constexpr std::size_t kStartBytes = 7;

// Stops at kNameChars bytes or the terminator and zero-fills the rest, so no bytes of a longer
// earlier name remain. For example, "Bob" fills 3 bytes and the others are zeroed.
void copyName(char (&to)[kNameBytes], const char* from) {
  std::size_t length = 0;
  while (length < static_cast<std::size_t>(kNameChars) && from[length] != '\0') ++length;
  std::memcpy(to, from, length);
  std::memset(to + length, 0, kNameBytes - length);
}

// The players in the game: the server's own and every connection that has said Hello.
// A connection still waiting for its Hello (a status-page request, a port scan, a slow
// client) is no player and never takes a player's place.
int joinedPlayers(const PlayerTable& table) {
  // Starts at 1 for the server's own slot 0, whatever its ID.
  int joined = 1;
  for (int i = 1; i < table.playerCount; ++i) joined += table.slots[i].id != 0 ? 1 : 0;
  return joined;
}

// The row count is capped, so a peer can claim no more than one batch's worth of rows.
int rowsIn(std::uint8_t flags) { return std::min<int>(flags & kRowsMask, kMaxRowsPerBatch); }

// A count of 4 gets the Tetris text, 1 gets the singular, and any other count gets the numbered
// text.
void logRowsReceived(AfterLock& after, const char* name, int rows) {
  if (rows == 4) {
    after.log(kBlue, text::kRowsTetris, name);
  } else if (rows == 1) {
    after.log(kBlue, text::kRowsOne, name);
  } else {
    after.log(kBlue, text::kRowsSome, name, rows);
  }
}
}  // namespace

void NetSession::handleMessage(int slot, const std::uint8_t* body, std::size_t size) {
  // An empty body is dropped, since body[0] would otherwise be read.
  if (size == 0) return;
  AfterLock after;
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    if (table_.isServer) {
      serverMessage(slot, body, size, after);
    } else {
      clientMessage(body, size, after);
    }
  }
  // Runs only after the lock guard's scope has closed.
  apply(after);
}

void NetSession::handleDeparture(int slot) {
  AfterLock after;
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    departure(slot, after);
  }
  apply(after);
}

void NetSession::removeSlot(int slot) {
  AfterLock after;
  {
    std::lock_guard<std::mutex> hold(table_.lock);
    removeSlotLocked(slot, after);
  }
  apply(after);
}

void NetSession::departure(int slot, AfterLock& after) {
  // Slot 0 is the local player and never departs through here.
  if (slot <= 0 || slot >= table_.playerCount) return;
  const PlayerEntry& entry = table_.slots[slot];
  // Only the server announces a departure, and only for a connection that had joined; a pending
  // connection leaves silently.
  if (table_.isServer && entry.id != 0) {
    after.log(kRed, text::kPlayerLeftFrom, entry.name, entry.address);
    // Sent before the removal, while `entry` still refers to the leaver; after the shift that slot
    // holds the next player. The leaver itself is excepted.
    sendMessage(buildIdOnly(MessageType::Left, entry.id), slot);
  }
  removeSlotLocked(slot, after);
}

// A joined player closed for a protocol fault leaves like any other, so the others
// stop showing it.
void NetSession::dropConnection(int slot, AfterLock& after) { departure(slot, after); }

void NetSession::removeSlotLocked(int slot, AfterLock& after) {
  // The clamp keeps the shift loop inside the arrays even if playerCount exceeded the slot count.
  const int count = std::min<int>(table_.playerCount, kPlayerSlots);
  if (slot <= 0 || slot >= count) return;
  if (table_.isServer) closeSocket(table_.slots[slot].connection);
  table_.slots[slot].connection = kNoConnection;
  // The winner index follows its player. Removing slot 2 while slot 4 has won makes the winner
  // slot 3, and removing the winner clears it.
  if (table_.winnerSlot == slot) {
    table_.winnerSlot = kNoWinner;
  } else if (table_.winnerSlot != kNoWinner && table_.winnerSlot > slot) {
    --table_.winnerSlot;
  }
  // Later entries and their connections move down one place in step, and each moved slot is
  // rebuilt. For example, removing slot 2 of 5 moves 3 to 2 and 4 to 3, then resets slot 4 and
  // leaves a count of 4.
  for (int i = slot; i + 1 < count; ++i) {
    table_.slots[i] = table_.slots[i + 1];
    connections_[i] = connections_[i + 1];
    after.rebuild(i);
  }
  table_.slots[count - 1] = PlayerEntry{};
  connections_[count - 1] = Connection{};
  --table_.playerCount;
  // Targets are slot numbers: keep them on the same players, and let a rotation that
  // pointed at the one who left go on from the player before it.
  for (int i = 0; i < table_.playerCount; ++i) {
    std::uint8_t& target = table_.slots[i].target;
    // Targets past the removed slot shift down, and a target on the leaver moves to the player
    // before it; target 0 stays. Removing slot 3 turns 3 into 2 and 5 into 4, while 2 stays.
    if (target >= slot && target > 0) --target;
  }
  // A next target on the leaver falls back to slot 0 rather than moving back.
  if (table_.nextTarget == slot) {
    table_.nextTarget = 0;
  } else if (table_.nextTarget > slot) {
    --table_.nextTarget;
  }
  after.drawOpponents = true;
  if (!table_.local().playing) after.showScores = true;
}

void NetSession::serverMessage(int slot, const std::uint8_t* body, std::size_t size, AfterLock& after) {
  if (slot <= 0 || slot >= table_.playerCount) return;
  const std::uint8_t type = body[0];
  // A closing type from any connection, joined or not, ends that connection.
  if (type >= kFirstClosingType && type <= kLastClosingType) {
    dropConnection(slot, after);
    return;
  }
  PlayerEntry& from = table_.slots[slot];
  if (type == static_cast<std::uint8_t>(MessageType::Join)) {
    // A repeated Join from a player who already has an ID is ignored.
    if (from.id == 0) admit(slot, body, size, after);
    return;
  }
  // Everything else must come from a joined player and name that player.
  if (from.id == 0 || size < 2 || body[1] != from.id) return;
  BodyReader reader(body + 2, size - 2);
  switch (static_cast<MessageType>(type)) {
    case MessageType::Status:
    case MessageType::Board:
      statusOrBoard(slot, body, size, after);
      break;
    case MessageType::Chat: {
      char chat[kChatChars + 1];
      reader.getText(chat, kChatChars);
      after.log(kWhite, text::kChatLine, from.name, chat);
      // The chat is relayed to everyone except its author, who already shows it.
      sendMessage(buildChat(from.id, chat), slot);
      break;
    }
    case MessageType::Rename: {
      char name[kNameBytes];
      reader.getText(name, kNameChars);
      makeNameUnique(table_, name);
      // Sent to every player including the renamer (0 excepts nobody), so the renamer learns the
      // name the server actually kept after makeNameUnique.
      sendMessage(buildRename(from.id, name), 0);
      renamePlayer(slot, name, after);
      break;
    }
    case MessageType::Pause:
      // Without a state byte the pause is ignored. A nonzero byte means the pause started.
      if (size < 3) return;
      pausePlayer(slot, body[2] != 0, after);
      sendMessage(buildPause(from.id, body[2] != 0), slot);
      break;
    default:
      break;  // orders only the server gives, and types 128..255
  }
}

// The inner scan covers slots 1 and up, never slot 0. For example, lastId 255 wraps to 0, which is
// skipped, so 1 is tried next.
std::uint8_t NetSession::nextFreeId() {
  // After 255 joins the counter wraps: skip 0, the server's own ID, and IDs still in use.
  for (int tries = 0; tries < 256; ++tries) {
    ++table_.lastId;
    if (table_.lastId == 0) continue;
    bool used = false;
    for (int i = 1; i < table_.playerCount; ++i) used = used || table_.slots[i].id == table_.lastId;
    if (!used) break;
  }
  return table_.lastId;
}

void NetSession::admit(int slot, const std::uint8_t* body, std::size_t size, AfterLock& after) {
  // The count includes the server. With maxPlayers 4, a Hello is admitted while three players are
  // joined and refused once four are.
  if (joinedPlayers(table_) >= table_.maxPlayers) {
    // Full is sent before the removal, because removal closes this socket and shifts the slots.
    sendToSlot(slot, buildJoinCode(JoinCode::Full));
    removeSlotLocked(slot, after);
    return;
  }
  BodyReader reader(body + 1, size - 1);
  char name[kNameBytes];
  reader.getText(name, kNameChars);
  makeNameUnique(table_, name);
  PlayerEntry& entry = table_.slots[slot];
  entry.lines = entry.tetrises = 0;
  entry.score = 0;
  entry.ready = entry.playing = entry.lost = 0;
  entry.wins = 0;
  copyName(entry.name, name);
  entry.id = nextFreeId();
  // The rotation starts at the player's own slot, as initTargets starts the server's at slot 0.
  entry.target = static_cast<std::uint8_t>(slot);
  std::memset(entry.board, 0, kBoardBytes);
  after.rebuild(slot);
  after.drawOpponents = true;
  after.log(kRed, text::kPlayerConnectedFrom, entry.name, entry.address);
  // The newcomer is excepted; it learns its ID and name from the Welcome below.
  sendMessage(buildJoined(entry.id, entry.name), slot);

  // Connections that have not said Hello yet are no players: they are left out.
  PlayerRecord records[kMaxRecords];
  int recordCount = 0;
  for (int i = 0; i < table_.playerCount && recordCount < kMaxRecords; ++i) {
    const PlayerEntry& other = table_.slots[i];
    // Slot 0 is always listed, whatever its ID; other slots are listed only once joined.
    if (i == slot || (i != 0 && other.id == 0)) continue;
    PlayerRecord& record = records[recordCount++];
    record.id = other.id;
    copyName(record.name, other.name);
    record.flags = packFlags(other, 0);
    record.lines = other.lines;
    record.wins = other.wins;
    std::memcpy(record.board, other.board, kBoardBytes);
  }
  // The Welcome lists every other player, up to kMaxRecords, with flags, lines, wins and board.
  sendToSlot(slot, buildWelcome(entry.id, entry.name, game_.settings.netName, table_.maxPlayers, records,
                                recordCount));
  if (!table_.local().playing) after.showScores = true;
}

void NetSession::statusOrBoard(int from, const std::uint8_t* body, std::size_t size, AfterLock& after) {
  const bool board = body[0] == static_cast<std::uint8_t>(MessageType::Board);
  // Too short a body for its type is ignored before body[2] or the board is read.
  if (size < (board ? kBoardFrameBytes : kStatusBytes)) return;
  PlayerEntry& sender = table_.slots[from];
  const std::uint8_t flags = body[2];
  const int rows = rowsIn(flags);
  // The counter is a byte and wraps modulo 256: 254 plus 4 rows gives 2.
  sender.lines = static_cast<std::uint8_t>(sender.lines + rows);
  if (rows == 4) ++sender.tetrises;
  applyStateFlags(sender, flags);
  if (board) {
    std::memcpy(sender.board, body + 3, kBoardBytes);
    after.rebuild(from);
  }
  bool forLocal = false;
  if (table_.isServer) {
    if (rows > 0) {
      // Only the server picks where the rows go. If that target is slot 0, they are the server's
      // own.
      const int target = pickTarget(table_, from);
      if (target >= 0) sender.target = static_cast<std::uint8_t>(target);
      forLocal = sender.target == 0;
    }
    std::uint8_t frame[kBoardFrameBytes];
    const std::size_t frameSize = board ? kBoardFrameBytes : kStatusBytes;
    std::memcpy(frame, body, frameSize);
    // The relayed flags are rebuilt from the state bits and the capped row count, and the
    // rows-for-you bit is added below only for the chosen target.
    const std::uint8_t relayed = static_cast<std::uint8_t>((flags & kStateMask) | rows);
    for (int f = 1; f < table_.playerCount; ++f) {
      if (f == from || table_.slots[f].id == 0) continue;
      // The flags are reset for each recipient, so the bit set for the target does not carry over
      // to the players after it.
      frame[2] = relayed;
      if (rows > 0 && f == sender.target) frame[2] |= kFlagRowsForYou;
      sendWhole(table_.slots[f].connection, frameOf(frame, frameSize).bytes, frameSize + kLengthBytes);
    }
    if (rows > 0) {
      const int next = pickTarget(table_, from);
      // The sender is told its next target by ID, since each machine numbers its slots
      // differently; clients translate it with slotOfId.
      if (next >= 0) sendToSlot(from, buildIdOnly(MessageType::NextTarget, table_.slots[next].id));
    }
  } else {
    // On a client, rows count only when the server marked them for this player.
    forLocal = rows > 0 && (flags & kFlagRowsForYou) != 0;
  }
  if (forLocal) {
    addPendingRows(rows);
    if (game_.settings.msgOths) logRowsReceived(after, sender.name, rows);
  }
  // Only a board carries a loss. On the server, when exactly one player is still playing, that
  // slot is declared the winner.
  if (board && sender.lost) {
    after.log(kGreen, text::kPlayerLost, sender.name);
    after.drawOpponents = true;
    if (table_.isServer) {
      const PlayingCount playing = countPlaying(table_);
      if (playing.count == 1) declareWinner(playing.lastSlot, after);
    }
  }
  after.drawOpponents = true;
  if (!table_.local().playing) after.showScores = true;
  // Any status may be the last ready that lets the match start.
  if (table_.isServer) after.startIfAllReady = true;
}

void NetSession::addPendingRows(int rows) {
  // Saturates at 255. compare_exchange_weak reloads `before` on failure, so a concurrent change to
  // pendingRows is not lost; 250 plus 8 stores 255.
  std::uint8_t before = game_.pendingRows.load();
  std::uint8_t after;
  do {
    after = static_cast<std::uint8_t>(std::min(255, before + rows));
  } while (!game_.pendingRows.compare_exchange_weak(before, after));
}

void NetSession::declareWinner(int winner, AfterLock& after) {
  PlayerEntry& entry = table_.slots[winner];
  table_.winnerSlot = static_cast<std::uint8_t>(winner);
  // Only the server broadcasts the winner; a client gets here on receiving that message.
  if (table_.isServer) sendMessage(buildIdOnly(MessageType::Winner, entry.id), 0);
  ++entry.wins;
  // The win clears `ready`, so another start waits for the winner to be ready again.
  entry.ready = 0;
  // A local win stops the game and plays the win animation; another player's win is only logged
  // and drawn.
  if (winner != 0) {
    after.drawOpponents = true;
    after.log(kGreen, text::kPlayerWon, entry.name);
  } else {
    after.log(kGreen, text::kYouWon);
    after.stopGame = true;
    after.winAnimation = true;
  }
  if (table_.isServer) {
    after.showScores = true;
  } else {
    after.showScoresUnlessBusy = true;
  }
}

void NetSession::renamePlayer(int from, const char* name, AfterLock& after) {
  PlayerEntry& entry = table_.slots[from];
  char newName[kNameBytes];
  // The old name is logged first and only then overwritten.
  copyName(newName, name);
  after.log(kGreen, text::kRenamed, entry.name, newName);
  copyName(entry.name, newName);
  after.drawOpponents = true;
  after.refreshView = true;
}

void NetSession::pausePlayer(int from, bool started, AfterLock& after) {
  after.log(kGreen, text::kPauseLine, table_.slots[from].name, started ? text::kPauseStarted : text::kPauseEnded);
  // Any player's pause sets the local pause state, to Key or None.
  after.pause = started ? PauseState::Key : PauseState::None;
  after.refreshView = true;
}

int NetSession::slotOfSender(std::uint8_t id) const {
  for (int i = 1; i < table_.playerCount; ++i) {
    if (table_.slots[i].id == id) return i;
  }
  // Slots 1 and up are searched first, then the local player's own ID gives slot 0.
  return id == table_.local().id ? 0 : -1;  // an ID nobody has is ignored
}

void NetSession::clientMessage(const std::uint8_t* body, std::size_t size, AfterLock& after) {
  const std::uint8_t type = body[0];
  if (type == static_cast<std::uint8_t>(MessageType::Join)) {
    clientJoinReply(body, size, after);
    return;
  }
  // Before the Welcome nothing else has a meaning.
  if (table_.playerCount == 0 || size < 2) return;
  const int from = slotOfSender(body[1]);
  if (from < 0) return;
  BodyReader reader(body + 2, size - 2);
  PlayerEntry& entry = table_.slots[from];
  switch (static_cast<MessageType>(type)) {
    case MessageType::Status:
    case MessageType::Board:
      // A status naming this player's own ID is not applied to its own entry.
      if (from != 0) statusOrBoard(from, body, size, after);
      break;
    case MessageType::Start: {
      if (size < kStartBytes) return;
      StartOrder order;
      order.level = std::min(body[1], kMaxLevel);
      order.height = std::min(body[2], kMaxHeight);
      // The seed is little-endian in bytes 3 to 6; bytes 0x78, 0x56, 0x34, 0x12 give 0x12345678.
      // The top byte is widened to 32 bits before the shift by 24.
      order.seed = static_cast<std::uint32_t>(body[3] | (body[4] << 8) | (body[5] << 16)) |
                   (static_cast<std::uint32_t>(body[6]) << 24);
      after.start = order;
      after.countdown = true;
      break;
    }
    case MessageType::Winner:
      declareWinner(from, after);
      break;
    case MessageType::Left:
      // A Left naming this player is ignored; it leaves only through a kick or the connection
      // closing.
      if (from == 0) return;
      after.log(kRed, text::kPlayerLeft, entry.name);
      removeSlotLocked(from, after);
      break;
    case MessageType::Kick: {
      char message[kKickChars + 1];
      reader.getText(message, kKickChars);
      // A kick of another player is only logged here.
      if (from != 0) {
        after.log(kRed, text::kPlayerKicked, entry.name, message);
        break;
      }
      after.stopNetwork = true;
      after.log(kRed, text::kYouKicked, message);
      after.stopGame = true;
      // Being kicked leaves only the local player in the table.
      table_.playerCount = 1;
      after.drawOpponents = true;
      break;
    }
    case MessageType::NextTarget:
      // body[1] is the target's ID, turned into a slot in this table.
      table_.nextTarget = static_cast<std::uint8_t>(slotOfId(table_, body[1]));
      after.drawOpponents = true;
      break;
    case MessageType::Chat: {
      char chat[kChatChars + 1];
      reader.getText(chat, kChatChars);
      after.log(kWhite, text::kChatLine, entry.name, chat);
      break;
    }
    case MessageType::Rename: {
      char name[kNameBytes];
      reader.getText(name, kNameChars);
      renamePlayer(from, name, after);
      break;
    }
    case MessageType::Pause:
      if (size < 3) return;
      pausePlayer(from, body[2] != 0, after);
      break;
    default:
      break;
  }
}

void NetSession::clientJoinReply(const std::uint8_t* body, std::size_t size, AfterLock& after) {
  if (size < 2) return;
  BodyReader reader(body + 2, size - 2);
  // body[1] is the join code, and any further fields start at body[2].
  switch (static_cast<JoinCode>(body[1])) {
    case JoinCode::Welcome: {
      const WelcomeMessage welcome = readWelcome(reader);
      PlayerEntry& local = table_.local();
      local.id = welcome.id;
      copyName(local.name, welcome.name);
      table_.nextTarget = 0;
      // The server's limit is clamped to 2 through 8.
      table_.maxPlayers = std::clamp(welcome.maxPlayers, kMinPlayers, kMaxPlayers);
      table_.playerCount = static_cast<std::uint8_t>(1 + welcome.recordCount);
      // Every slot past 0 is reset, so players from an earlier session do not linger. Slots 1 to
      // recordCount are filled from the Welcome records in order.
      for (int i = 1; i < kPlayerSlots; ++i) {
        PlayerEntry& entry = table_.slots[i];
        entry = PlayerEntry{};
        if (i > welcome.recordCount) continue;
        const PlayerRecord& record = welcome.records[i - 1];
        entry.id = record.id;
        copyName(entry.name, record.name);
        applyStateFlags(entry, record.flags);
        entry.lines = record.lines;
        entry.wins = record.wins;
        std::memcpy(entry.board, record.board, kBoardBytes);
        after.rebuild(i);
      }
      after.log(kGrey, text::kGameTitle, welcome.gameName);
      after.log(kGrey, "%s", text::kHelpHint);
      after.fitWindow = true;
      after.showScores = true;
      break;
    }
    case JoinCode::Full:
      after.log(kRed, "%s", text::kServerFull);
      after.stopNetwork = true;
      break;
    case JoinCode::Banned:
      after.log(kRed, "%s", text::kBanned);
      after.stopNetwork = true;
      break;
    case JoinCode::Joined: {
      // A Joined before the Welcome, or with every slot taken, is ignored.
      if (table_.playerCount == 0 || table_.playerCount >= kPlayerSlots) return;
      const NamedIdMessage joined = readNamedId(reader, kNameChars);
      // The new player is appended after the last slot in use.
      const int slot = table_.playerCount++;
      PlayerEntry& entry = table_.slots[slot];
      entry = PlayerEntry{};
      entry.id = joined.id;
      copyName(entry.name, joined.text);
      after.rebuild(slot);
      after.log(kRed, text::kPlayerConnected, entry.name);
      after.drawOpponents = true;
      if (!table_.local().playing) after.showScores = true;
      break;
    }
    default:
      break;
  }
}

}  // namespace pilezo2::net
