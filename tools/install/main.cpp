// glimmerby-install [--root DIR] [--desktop-savers DIR]
// [--desktop-saver-configs DIR]: lays out drive C: for Glimmerby and gives
// each of the desktop's own savers a module. Never overwrites an existing
// database or INI entry, so it can be run again at any time; a second run of
// the same build changes nothing while the same savers are installed.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <exception>

#include "platform/system/Drive.h"
#include "tools/install/DesktopSavers.h"
#include "tools/install/DriveLayout.h"
#include "tools/install/Install.h"
#include "tools/install/Report.h"

namespace {

QString chooseRoot(const QCommandLineParser& parser, const QCommandLineOption& rootOption) {
  if (parser.isSet(rootOption)) return QFileInfo(parser.value(rootOption)).absoluteFilePath();
  return platform::driveRoot();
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
  parser.addOptions({rootOption, saversOption, configsOption});
  parser.process(app);
  if (!parser.positionalArguments().isEmpty())
    return fail(QStringLiteral("unexpected argument ") + parser.positionalArguments().first());

  try {
    const QString root = chooseRoot(parser, rootOption);
    install::report(install::ensureHostDirectory(root), QStringLiteral("C:\\ at ") + root);
    platform::setDriveRoot(root);
    install::installAll({QCoreApplication::applicationDirPath(), parser.value(saversOption),
                         parser.value(configsOption)});
  } catch (const std::exception& e) {
    return fail(QString::fromStdString(e.what()));
  }
  return 0;
}
