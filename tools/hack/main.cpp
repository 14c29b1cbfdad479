// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerby-hack --saver-name=NAME --saver-program=PATH --module=FILE --
// [MODULE COMMAND LINE]: the host of a desktop saver's module. The module, a
// small script that glimmerby-install writes into C:\WINDOWS, hands its own
// command line on: "/c" or "/C" tells where the saver's settings are made;
// anything else runs the saver over every screen until a passer-by's input.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>

#include "platform/desktop/DisplayCheck.h"
#include "tools/hack/HackRun.h"
#include "tools/hack/SavedSettings.h"

namespace {

struct Saver {
  QString name;
  QString program;
  QString module;
  QStringList moduleArguments;
};

Saver parseArguments(const QApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Runs one of the desktop's own savers as a Glimmerby module."));
  const QCommandLineOption name(QStringLiteral("saver-name"), QStringLiteral("The saver's name."),
                                QStringLiteral("NAME"));
  const QCommandLineOption program(QStringLiteral("saver-program"), QStringLiteral("The saver's program."),
                                   QStringLiteral("PATH"));
  const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("The module that started this host."),
                                  QStringLiteral("FILE"));
  parser.addOptions({name, program, module});
  parser.process(app);
  return {parser.value(name), parser.value(program), parser.value(module), parser.positionalArguments()};
}

bool isConfigure(const QStringList& moduleArguments) {
  return moduleArguments.size() == 1 && moduleArguments.first().compare(QLatin1String("/c"), Qt::CaseInsensitive) == 0;
}

bool isInstalled(const Saver& saver) { return QFileInfo(saver.program).isExecutable(); }

int showSettingsPlace(const Saver& saver) {
  const QString text =
      isInstalled(saver)
          ? saver.name + QStringLiteral(" is one of the desktop's own screen savers.\n"
                                        "Its settings are made in the desktop's screen saver settings program "
                                        "(xscreensaver-settings); Glimmerby runs it with the settings saved there.")
          : saver.name + QStringLiteral(" is no longer installed on this computer.\n"
                                        "Run glimmerby-install to bring the list of savers up to date.");
  QMessageBox box(QMessageBox::Information, saver.name, text, QMessageBox::Ok);
  box.exec();
  return 0;
}

int fail(const Saver& saver, const QString& message) {
  QTextStream(stderr) << "glimmerby-hack: " << (saver.module.isEmpty() ? QString() : saver.module + QStringLiteral(": "))
                      << message << Qt::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!platform::hasDisplay(QStringLiteral("glimmerby-hack"))) return 1;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("glimmerby-hack"));
  const Saver saver = parseArguments(app);
  if (saver.program.isEmpty()) return fail(saver, QStringLiteral("no --saver-program given"));
  if (isConfigure(saver.moduleArguments)) return showSettingsPlace(saver);
  if (!isInstalled(saver))
    return fail(saver, saver.name + QStringLiteral(" is not installed: ") + saver.program +
                           QStringLiteral(" is missing or cannot be run"));
  hack::HackRun run(saver.name, saver.program, hack::savedOptionsOfUser(QFileInfo(saver.program).fileName()));
  run.start();
  return QApplication::exec();
}
