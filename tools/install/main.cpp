// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerby-install [--root DIR] [--desktop-savers DIR]
// [--desktop-saver-configs DIR] [--session-entries | --no-session-entries]
// [--verbose]: lays out drive C: for Glimmerby and gives each of the
// desktop's own savers a module. Never overwrites an existing database or
// INI entry, so it can be run again at any time; a second run of the same
// build changes nothing while the same savers are installed. The user's
// sessions are pointed at the drive only when it is the user's own one, or
// when asked for: a scratch drive or a build tree is never started at login
// by itself. Needs no display.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <exception>

#include "platform/system/Drive.h"
#include "tools/install/DesktopSavers.h"
#include "tools/install/DrivePrivacy.h"
#include "tools/install/Install.h"
#include "tools/install/Report.h"

namespace {

QString chooseRoot(const QCommandLineParser& parser, const QCommandLineOption& rootOption) {
  if (parser.isSet(rootOption)) return QFileInfo(parser.value(rootOption)).absoluteFilePath();
  return platform::driveRoot();
}

// The sessions start the watcher on the user's own drive; on another one
// only when asked for.
bool wantsSessionEntries(const QCommandLineParser& parser, const QCommandLineOption& on, const QCommandLineOption& off,
                         const QString& root) {
  if (parser.isSet(on)) return true;
  if (parser.isSet(off)) return false;
  return QDir::cleanPath(root) == QDir::cleanPath(platform::defaultDriveRoot());
}

int fail(const QString& message) {
  QTextStream(stderr) << "glimmerby-install: " << message << Qt::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("glimmerby-install"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Installs Glimmerby on its virtual drive C:."));
  parser.addHelpOption();
  const QCommandLineOption rootOption(QStringLiteral("root"),
                                      QStringLiteral("Host directory used as drive C: (created when missing)."),
                                      QStringLiteral("DIR"));
  const QCommandLineOption saversOption(QStringLiteral("desktop-savers"),
                                        QStringLiteral("Where the desktop's own savers are (default ") +
                                            install::kDesktopSaverDir + QStringLiteral(")."),
                                        QStringLiteral("DIR"), install::kDesktopSaverDir);
  const QCommandLineOption configsOption(QStringLiteral("desktop-saver-configs"),
                                         QStringLiteral("Where their description files are (default ") +
                                             install::kDesktopSaverConfigDir + QStringLiteral(")."),
                                         QStringLiteral("DIR"), install::kDesktopSaverConfigDir);
  const QCommandLineOption sessionOption(
      QStringLiteral("session-entries"),
      QStringLiteral("Have the user's sessions start the idle watcher on this drive (the default for the user's own "
                     "drive only)."));
  const QCommandLineOption noSessionOption(QStringLiteral("no-session-entries"),
                                           QStringLiteral("Writes no session entries, even for the user's own drive."));
  const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Lists every file and entry."));
  parser.addOptions({rootOption, saversOption, configsOption, sessionOption, noSessionOption, verboseOption});
  parser.process(app);
  if (!parser.positionalArguments().isEmpty())
    return fail(QStringLiteral("unexpected argument ") + parser.positionalArguments().first());
  if (parser.isSet(sessionOption) && parser.isSet(noSessionOption))
    return fail(QStringLiteral("--session-entries or --no-session-entries, not both"));
  install::setVerbose(parser.isSet(verboseOption));

  const QString root = chooseRoot(parser, rootOption);
  try {
    install::ensurePrivateRoot(root, QStringLiteral("C:\\ at ") + root);
    platform::setDriveRoot(root);
    install::installAll({QCoreApplication::applicationDirPath(), parser.value(saversOption),
                         parser.value(configsOption),
                         wantsSessionEntries(parser, sessionOption, noSessionOption, root)});
  } catch (const std::exception& e) {
    return fail(QString::fromStdString(e.what()));
  }
  install::printSummary(root);
  return 0;
}
