#pragma once
// Plays a script of keys and clicks into a running copy, as a player would, and quits
// with the script's verdict. The end-to-end checks start real copies of the program with
// one each. One command per line (UTF-8); blank lines and lines starting with # are skipped:
//   wait MS          let MS milliseconds pass
//   timeout S        the waits below give up after S seconds (20 unless set)
//   key SEQUENCE     press and release a key, as Qt spells it: F3, Return, Alt+L
//   keys N SEQUENCE [MS]  the same N times, each press held MS milliseconds (0 unless
//                    given: the game reads some keys, the drop among them, while held);
//                    stops early when a modal dialog comes up
//   type TEXT        type the rest of the line
//   dialog [TITLE]   wait until a modal dialog (with this title, when given) is up, or
//                    a box laid over the picture (the high-score name, the console line)
//   click TEXT       wait for an enabled button of the front window labelled TEXT
//                    (mnemonic & left out), then click it
//   row TEXT         wait for a list row of the front window with TEXT in one of its
//                    columns, click it, and wait until the list has it selected
//   player NAME      wait until this copy's player table has a player called NAME
//   file PATH        wait until the file exists (a signal from whoever runs the copies)
//   mark LABEL       print "mark LABEL MS" on standard output, MS since the script began
//   menu POPUP ITEM  wait for the item ITEM in the menu-bar popup POPUP (mnemonic & left
//                    out, no space in it), then choose it
//   shot FILE        save the game view as the player sees it (PNG)
//   seed N           set the random generator's state: the next game's garbage and
//                    pieces follow from it, so a check can plan its moves
//   quit             leave with code 0
// A wait that gives up, or a line that cannot be read, leaves with code 3 and says
// which line on standard error.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "engine/Game.h"

namespace pilezo2 {

class ScriptDriver : public QObject {
 public:
  static constexpr int kFailedExitCode = 3;

  ScriptDriver(Game& game, QStringList lines);
  // Reads the script; false with `error` set when the file cannot be read.
  static bool readScript(const QString& path, QStringList& lines, QString& error);
  void start();

 private:
  // Ended: the script has quit or failed; nothing more runs.
  enum class Outcome { Done, NotYet, Ended };

  void tick();
  Outcome runLine(const QString& command, const QString& argument);
  Outcome repeatKey(const QString& argument);
  Outcome pressKey(const QString& sequence, int holdMs);
  Outcome clickRow(const QString& text);
  Outcome awaitPlayer(const QString& name);
  void fail(const QString& why);

  Game& game_;
  QStringList lines_;
  int next_ = 0;
  int timeoutMs_ = 20000;
  int pressesDone_ = 0;  // of the current "keys" line
  QTimer timer_;
  QElapsedTimer lineClock_;
  QElapsedTimer rowClickClock_;  // since the current "row" line last clicked
  QElapsedTimer scriptClock_;
};

}  // namespace pilezo2
