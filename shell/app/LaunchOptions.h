#pragma once
// The command line. A player starts the game without arguments; the options let several
// copies meet on one machine (each its own LAN port and search address) and let a copy
// play a script of keys and clicks for the end-to-end checks.
#include <QString>
#include <QStringList>

#include "net/discovery/DiscoveryConfig.h"

namespace pilezo2 {

struct LaunchOptions {
  DiscoveryConfig discovery;
  QString scriptPath;  // empty: nobody but the player drives this copy
  bool showVersion = false;  // print the version and leave
  bool showHelp = false;     // print the options and leave
  QString helpText;
};

// Fills `options` from the program's arguments. Returns false with `error` set on an
// unknown option or a value that is not a port or a dotted IPv4 address.
bool parseLaunchOptions(const QStringList& arguments, LaunchOptions& options, QString& error);

}  // namespace pilezo2
