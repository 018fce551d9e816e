/*
 * Turns the program's arguments into LaunchOptions with Qt's command-line parser. The LAN port and
 * both addresses are checked and written into the discovery settings, which are left as they were
 * when an option is absent. The script path and the version and help flags are copied as given.
 * Any failure returns false with a message in error.
 */
#include "shell/app/LaunchOptions.h"

#include <arpa/inet.h>

#include <QCommandLineParser>
#include <cstring>

namespace pilezo2 {
namespace {

// toUInt fails on empty or non-numeric text, and 0 is refused too. So "70000" or "0" returns false
// and leaves port unchanged.
bool readPort(const QString& text, std::uint16_t& port) {
  bool ok = false;
  const unsigned value = text.toUInt(&ok);
  if (!ok || value == 0 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

// Only dotted IPv4 addresses, so the text always fits the 16 bytes kept for it.
bool readAddress(const QString& text, char (&address)[16]) {
  const QByteArray bytes = text.toLatin1();
  in_addr parsed{};
  if (bytes.size() >= static_cast<qsizetype>(sizeof address) || inet_pton(AF_INET, bytes.constData(), &parsed) != 1) {
    return false;
  }
  // The +1 copies the terminating zero that constData provides.
  std::memcpy(address, bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
  return true;
}

}  // namespace

bool parseLaunchOptions(const QStringList& arguments, LaunchOptions& options, QString& error) {
  QCommandLineParser parser;
  const QCommandLineOption lanPort(QStringLiteral("lan-port"),
                                   QStringLiteral("UDP port of LAN searches and of this copy's answers."),
                                   QStringLiteral("port"));
  const QCommandLineOption searchAddress(QStringLiteral("search-address"),
                                         QStringLiteral("Where LAN searches are sent (255.255.255.255)."),
                                         QStringLiteral("address"));
  const QCommandLineOption answerAddress(QStringLiteral("answer-address"),
                                         QStringLiteral("Address a server answers LAN searches on (0.0.0.0)."),
                                         QStringLiteral("address"));
  const QCommandLineOption script(QStringLiteral("script"),
                                  QStringLiteral("Play the keys and clicks of a script file, then quit."),
                                  QStringLiteral("file"));
  const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Print the version and quit."));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Print these options and quit."));
  parser.addOptions({lanPort, searchAddress, answerAddress, script, version, help});
  if (!parser.parse(arguments)) {
    error = parser.errorText();
    return false;
  }
  // Fields are written as they are read, so a later failure leaves the earlier values already set
  // in options.
  if (parser.isSet(lanPort) && !readPort(parser.value(lanPort), options.discovery.udpPort)) {
    error = QStringLiteral("--lan-port needs a port from 1 to 65535");
    return false;
  }
  if (parser.isSet(searchAddress) && !readAddress(parser.value(searchAddress), options.discovery.broadcastAddress)) {
    error = QStringLiteral("--search-address needs a dotted IPv4 address");
    return false;
  }
  if (parser.isSet(answerAddress) &&
      !readAddress(parser.value(answerAddress), options.discovery.responderBindAddress)) {
    error = QStringLiteral("--answer-address needs a dotted IPv4 address");
    return false;
  }
  // An absent --script gives an empty path.
  options.scriptPath = parser.value(script);
  options.showVersion = parser.isSet(version);
  options.showHelp = parser.isSet(help);
  // The help text is built only when it will be printed.
  if (options.showHelp) options.helpText = parser.helpText();
  return true;
}

}  // namespace pilezo2
