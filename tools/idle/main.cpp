// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerby-idle [--root DIR] [--activate | --lock | --status]: the system's
// screen-saver service for the drive. Without an option it watches the X
// session and starts the module that system.ini names after WIN.INI's idle
// time-out, serves org.freedesktop.ScreenSaver, and keeps a guarded run's
// screen covered if the run dies. --activate starts a run at once through
// the copy that runs, --lock a guarded one; --status says whether a run is up and who inhibits it.
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include "tools/idle/IdleControl.h"
#include "tools/idle/IdleProgram.h"

namespace {

int usageError(const QString& message) {
  QTextStream(stderr) << "glimmerby-idle: " << message << "\nTry glimmerby-idle --help." << Qt::endl;
  return idle::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Glimmerby's screen-saver service: starts the screen saver that its drive C: names when the X session "
      "has been idle for the time-out set there."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
  const QCommandLineOption activate(QStringLiteral("activate"),
                                    QStringLiteral("Starts the screen saver now, through the copy that runs."));
  const QCommandLineOption lock(QStringLiteral("lock"),
                                QStringLiteral("Locks the screen now: starts the screen saver guarded by its password, "
                                               "through the copy that runs."));
  const QCommandLineOption status(QStringLiteral("status"),
                                  QStringLiteral("Says whether a run is up, and whether and by whom it is inhibited."));
  const QCommandLineOption root(QStringLiteral("root"), QStringLiteral("Host directory used as drive C:."),
                                QStringLiteral("DIR"));
  parser.addOptions({help, activate, lock, status, root});
  if (!parser.parse(arguments)) return usageError(parser.errorText());
  if (parser.isSet(help)) {
    // The usage line names the program as the application does.
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << parser.helpText();
    return 0;
  }
  if (!parser.positionalArguments().isEmpty())
    return usageError(QStringLiteral("unexpected argument ") + parser.positionalArguments().first());
  const int requests = int(parser.isSet(activate)) + int(parser.isSet(lock)) + int(parser.isSet(status));
  if (requests > 1) return usageError(QStringLiteral("one of --activate, --lock and --status at a time"));

  if (requests == 1) {
    QCoreApplication app(argc, argv);
    if (parser.isSet(status)) return idle::printStatus();
    return parser.isSet(lock) ? idle::requestLock() : idle::requestActivation();
  }
  return idle::runWatcher(argc, argv, parser.isSet(root) ? QFileInfo(parser.value(root)).absoluteFilePath() : QString());
}
