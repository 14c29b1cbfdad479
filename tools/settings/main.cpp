// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerby-settings [--screen-saver]: the desktop's way into Glimmerby's
// settings. Lays out the drive on first use and has the idle watcher run for
// this session, then becomes the drive's module in its configuration mode,
// "C:\WINDOWS\GLIMRBY.SCR /c", so that the settings dialog installs the
// module as the system's screen saver under its own path, and the watcher
// starts it from then on. A dialog open on the drive already is brought
// forward instead. With --screen-saver it shows the Screen Saver window:
// the system's screen saver, its delay and the power time.
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTextStream>
#include <cerrno>
#include <cstring>

#include "platform/desktop/DisplayCheck.h"
#include "platform/desktop/ServerSaver.h"
#include "platform/help/HelpViewer.h"
#include "platform/window/ClassicLook.h"
#include "store/FindDataDir.h"
#include "tools/firstuse/FirstUse.h"
#include "tools/settings/OpenDialog.h"
#include "tools/settings/ScreenSaverWindow.h"
#include "tools/settings/WatcherStart.h"

namespace {

const QString kTitle = QStringLiteral("Glimmerby Settings");

int report(const QString& message) {
  QMessageBox box(QMessageBox::Critical, kTitle, message, QMessageBox::Ok);
  box.exec();
  return 1;
}

// Whether the monitor can be powered down here, as the watcher tells it;
// nullopt when the X server cannot say.
std::optional<bool> displayHasDpms() {
  QString error;
  const std::unique_ptr<platform::ServerSaver> server = platform::makeX11ServerSaver(&error);
  if (!server) return std::nullopt;
  return server->hasDpms();
}

// F1's help file, the one in the data directory; none when that cannot be
// read.
void findHelpFile() {
  try {
    platform::setApplicationHelpFile(store::readDataDir() + QStringLiteral("\\glimrby.hlp"));
  } catch (const std::exception&) {
    platform::setApplicationHelpFile(QString());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const QString screenSaver = QStringLiteral("--screen-saver");
  const bool window = argc == 2 && QString::fromLocal8Bit(argv[1]) == screenSaver;
  if (argc > 1 && !window) {
    QTextStream(stderr) << "usage: glimmerby-settings [" << screenSaver << "]" << Qt::endl;
    return 64;
  }
  if (!platform::hasDisplay(QStringLiteral("glimmerby-settings"))) return 1;
  QApplication app(argc, argv);
  platform::useClassicLook();
  QString error;
  const std::optional<QString> module = firstuse::moduleOnDrive(&error);
  if (!module) return report(QStringLiteral("Glimmerby could not be set up for you:\n") + error);
  settings::startIdleWatcher();
  if (window) {
    findHelpFile();
    settings::ScreenSaverWindow screenSaverWindow(displayHasDpms());
    screenSaverWindow.exec();
    return 0;
  }
  if (settings::bringOpenDialogForward(*module)) return 0;
  const QByteArray program = QFile::encodeName(*module);
  char configure[] = "/c";
  char* arguments[] = {const_cast<char*>(program.constData()), configure, nullptr};
  ::execv(program.constData(), arguments);
  return report(QStringLiteral("Glimmerby's settings cannot be opened: ") + *module + QStringLiteral(": ") +
                QString::fromLocal8Bit(std::strerror(errno)));
}
