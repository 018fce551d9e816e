#include "shell/script/ScriptDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "base/text/Cp1252.h"
#include "engine/TableAccess.h"
#include "shell/app/FrontModal.h"

namespace pilezo2 {
namespace {

constexpr int kTickMs = 50;
// Longer than any double-click interval, so that a second click on a row is a click again.
constexpr int kRowClickAgainMs = 1000;

// Where a player's keys would go: the focused widget, else the one that last had the
// focus in the front window (offscreen, closing a dialog may leave no window active).
QWidget* keyTarget() {
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  QWidget* front = frontModal();
  if (front == nullptr) front = QApplication::activeWindow();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (front == nullptr && top->isVisible() && top->isWindow() && top->windowType() == Qt::Window) front = top;
  }
  if (front == nullptr) return nullptr;
  return front->focusWidget() != nullptr ? front->focusWidget() : front;
}

QWidget* frontWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

QString withoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

QMainWindow* mainWindow() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<QMainWindow*>(top)) return window;
  }
  return nullptr;
}

// "POPUP ITEM": the item of that menu-bar popup; null until the menu has it.
QAction* findMenuItem(const QString& argument) {
  const qsizetype space = argument.indexOf(QLatin1Char(' '));
  QMainWindow* window = mainWindow();
  if (space <= 0 || window == nullptr) return nullptr;
  const QString caption = argument.left(space), item = argument.mid(space + 1);
  for (QAction* top : window->menuBar()->actions()) {
    if (top->menu() == nullptr || withoutMnemonic(top->text()) != caption) continue;
    for (QAction* action : top->menu()->actions()) {
      if (!action->isSeparator() && action->isEnabled() && withoutMnemonic(action->text()) == item) return action;
    }
  }
  return nullptr;
}

bool saveGameView(const QString& path) {
  QMainWindow* window = mainWindow();
  return window != nullptr && window->centralWidget() != nullptr && window->centralWidget()->grab().save(path, "PNG");
}

QAbstractButton* findButton(const QString& label) {
  QWidget* front = frontWindow();
  if (front == nullptr) return nullptr;
  for (QAbstractButton* button : front->findChildren<QAbstractButton*>()) {
    if (button->isVisible() && button->isEnabled() && withoutMnemonic(button->text()) == label) return button;
  }
  return nullptr;
}

struct FoundRow {
  QAbstractItemView* view = nullptr;
  QModelIndex index;
};

FoundRow findRow(const QString& text) {
  QWidget* front = frontWindow();
  if (front == nullptr) return {};
  for (QAbstractItemView* view : front->findChildren<QAbstractItemView*>()) {
    if (!view->isVisible() || view->model() == nullptr) continue;
    const QAbstractItemModel& model = *view->model();
    for (int row = 0; row < model.rowCount(); ++row) {
      for (int column = 0; column < model.columnCount(); ++column) {
        if (model.data(model.index(row, column)).toString().contains(text)) return {view, model.index(row, 0)};
      }
    }
  }
  return {};
}

// QTest spells only ASCII as keys; other characters go as text on an unknown key, the way
// an input method hands them over.
void typeText(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(target, c.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

// Input is handed to the event loop rather than sent from here: a key that opens a modal
// dialog runs the dialog's own loop inside the delivery, and the script must go on
// ticking inside that loop, not wait under it.
template <class Action>
void deliverLater(QWidget* target, Action action) {
  QPointer<QWidget> guarded(target);
  QMetaObject::invokeMethod(
      qApp, [guarded, action] {
        if (guarded) action(guarded.data());
      },
      Qt::QueuedConnection);
}

}  // namespace

ScriptDriver::ScriptDriver(Game& game, QStringList lines) : game_(game), lines_(std::move(lines)) {
  timer_.setInterval(kTickMs);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

bool ScriptDriver::readScript(const QString& path, QStringList& lines, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    error = file.errorString();
    return false;
  }
  lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  return true;
}

void ScriptDriver::start() {
  scriptClock_.start();
  lineClock_.start();
  timer_.start();
}

void ScriptDriver::tick() {
  while (next_ < lines_.size()) {
    const QString line = lines_[next_].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
      ++next_;
      continue;
    }
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString command = space < 0 ? line : line.left(space);
    const QString argument = space < 0 ? QString() : line.mid(space + 1).trimmed();
    const Outcome outcome = runLine(command, argument);
    if (outcome == Outcome::Ended) return;
    if (outcome == Outcome::NotYet) {
      const bool waitsOnPurpose = command == QLatin1String("wait");
      if (!waitsOnPurpose && lineClock_.elapsed() > timeoutMs_) fail(QStringLiteral("gave up waiting"));
      return;
    }
    ++next_;
    lineClock_.restart();
    rowClickClock_.invalidate();
    // One input per tick, so that what it opens is up before the next line looks.
    return;
  }
  fail(QStringLiteral("the script ends without quit"));
}

ScriptDriver::Outcome ScriptDriver::runLine(const QString& command, const QString& argument) {
  if (command == QLatin1String("wait")) {
    return lineClock_.elapsed() >= argument.toInt() ? Outcome::Done : Outcome::NotYet;
  }
  if (command == QLatin1String("timeout")) {
    timeoutMs_ = argument.toInt() * 1000;
    return Outcome::Done;
  }
  if (command == QLatin1String("key")) return pressKey(argument, 0);
  if (command == QLatin1String("keys")) return repeatKey(argument);
  if (command == QLatin1String("type")) {
    QWidget* target = keyTarget();
    if (target == nullptr) return Outcome::NotYet;
    deliverLater(target, [argument](QWidget* w) { typeText(w, argument); });
    return Outcome::Done;
  }
  if (command == QLatin1String("dialog")) {
    const QWidget* modal = frontModal();
    const bool up = modal != nullptr && (argument.isEmpty() || modal->windowTitle() == argument);
    return up ? Outcome::Done : Outcome::NotYet;
  }
  if (command == QLatin1String("click")) {
    QAbstractButton* button = findButton(argument);
    if (button == nullptr) return Outcome::NotYet;
    const QPoint centre = button->rect().center();
    deliverLater(button, [centre](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, centre); });
    return Outcome::Done;
  }
  if (command == QLatin1String("row")) return clickRow(argument);
  if (command == QLatin1String("player")) return awaitPlayer(argument);
  if (command == QLatin1String("file")) return QFile::exists(argument) ? Outcome::Done : Outcome::NotYet;
  if (command == QLatin1String("mark")) {
    std::printf("mark %s %lld\n", argument.toUtf8().constData(), static_cast<long long>(scriptClock_.elapsed()));
    std::fflush(stdout);
    return Outcome::Done;
  }
  if (command == QLatin1String("menu")) {
    QAction* action = findMenuItem(argument);
    if (action == nullptr) return Outcome::NotYet;
    action->trigger();
    return Outcome::Done;
  }
  if (command == QLatin1String("shot")) {
    if (saveGameView(argument)) return Outcome::Done;
    fail(QStringLiteral("cannot save the view"));
    return Outcome::Ended;
  }
  if (command == QLatin1String("seed")) {
    bool number = false;
    const std::uint32_t state = argument.toUInt(&number);
    if (!number) {
      fail(QStringLiteral("seed needs a number"));
      return Outcome::Ended;
    }
    game_.random.set(state);
    return Outcome::Done;
  }
  if (command == QLatin1String("quit")) {
    timer_.stop();
    QCoreApplication::exit(0);
    return Outcome::Ended;
  }
  fail(QStringLiteral("unknown command"));
  return Outcome::Ended;
}

// A row that has just arrived is laid out only on a later pass of the event loop: until
// then it has no place on screen and a click there selects nothing. So the line ends when
// the list shows the row selected, clicking again now and then, never fast enough to make
// a double click (which would join).
ScriptDriver::Outcome ScriptDriver::clickRow(const QString& text) {
  const FoundRow found = findRow(text);
  if (found.view == nullptr) return Outcome::NotYet;
  const QItemSelectionModel* selection = found.view->selectionModel();
  if (selection != nullptr && selection->isRowSelected(found.index.row(), found.index.parent())) {
    return Outcome::Done;
  }
  if (rowClickClock_.isValid() && rowClickClock_.elapsed() < kRowClickAgainMs) return Outcome::NotYet;
  found.view->scrollTo(found.index);
  const QRect place = found.view->visualRect(found.index);
  if (place.isEmpty() || !found.view->viewport()->rect().contains(place.center())) return Outcome::NotYet;
  const QPoint centre = place.center();
  deliverLater(found.view->viewport(), [centre](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, centre); });
  rowClickClock_.start();
  return Outcome::NotYet;
}

ScriptDriver::Outcome ScriptDriver::repeatKey(const QString& argument) {
  const QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const int count = words.value(0).toInt();
  const int holdMs = words.value(2).toInt();
  if (pressesDone_ >= count || frontModal() != nullptr) {
    pressesDone_ = 0;
    return Outcome::Done;
  }
  // The previous press is released before the next one.
  if (pressesDone_ > 0 && lineClock_.elapsed() < holdMs + kTickMs) return Outcome::NotYet;
  const Outcome pressed = pressKey(words.value(1), holdMs);
  if (pressed != Outcome::Done) return pressed;
  ++pressesDone_;
  lineClock_.restart();  // only a stall of a single press times out
  return Outcome::NotYet;
}

ScriptDriver::Outcome ScriptDriver::pressKey(const QString& text, int holdMs) {
  const QKeySequence sequence = QKeySequence::fromString(text);
  if (sequence.isEmpty()) {
    fail(QStringLiteral("unknown key"));
    return Outcome::Ended;
  }
  const QKeyCombination combination = sequence[0];
  QWidget* target = keyTarget();
  if (target == nullptr) return Outcome::NotYet;
  if (holdMs <= 0) {
    deliverLater(target, [combination](QWidget* w) {
      QTest::keyClick(w, combination.key(), combination.keyboardModifiers());
    });
    return Outcome::Done;
  }
  deliverLater(target, [combination, holdMs](QWidget* w) {
    QTest::keyPress(w, combination.key(), combination.keyboardModifiers());
    QPointer<QWidget> held(w);
    QTimer::singleShot(holdMs, qApp, [held, combination] {
      if (held) QTest::keyRelease(held.data(), combination.key(), combination.keyboardModifiers());
    });
  });
  return Outcome::Done;
}

ScriptDriver::Outcome ScriptDriver::awaitPlayer(const QString& name) {
  const std::string wanted = utf8ToCp1252(name.toStdString());
  const bool listed = withTable(game_, [&wanted](PlayerTable& table) {
    for (const PlayerEntry& entry : table.slots) {
      if (entry.name[0] != 0 && wanted == std::string(entry.name, strnlen(entry.name, sizeof entry.name))) {
        return true;
      }
    }
    return false;
  });
  return listed ? Outcome::Done : Outcome::NotYet;
}

void ScriptDriver::fail(const QString& why) {
  timer_.stop();
  std::fprintf(stderr, "script line %d (%s): %s\n", next_ + 1,
               next_ < lines_.size() ? lines_[next_].trimmed().toUtf8().constData() : "end",
               why.toUtf8().constData());
  QCoreApplication::exit(kFailedExitCode);
}

}  // namespace pilezo2
