// glimmerby-settings: the desktop's way into Glimmerby's settings. Lays out
// the drive on first use and has the idle watcher run for this session, then
// becomes the drive's module in its configuration mode,
// "C:\WINDOWS\GLIMRBY.SCR /c", so that the settings dialog installs the
// module as the system's screen saver under its own path, and the watcher
// starts it from then on. A dialog open on the drive already is brought
// forward instead.
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <cerrno>
#include <cstring>

#include "tools/firstuse/FirstUse.h"
#include "tools/settings/OpenDialog.h"
#include "tools/settings/WatcherStart.h"

namespace {

const QString kTitle = QStringLiteral("Glimmerby Settings");

int report(const QString& message) {
  QMessageBox box(QMessageBox::Critical, kTitle, message, QMessageBox::Ok);
  box.exec();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QString error;
  const std::optional<QString> module = firstuse::moduleOnDrive(&error);
  if (!module) return report(QStringLiteral("Glimmerby could not be set up for you:\n") + error);
  settings::startIdleWatcher();
  if (settings::bringOpenDialogForward(*module)) return 0;
  const QByteArray program = QFile::encodeName(*module);
  char configure[] = "/c";
  char* arguments[] = {const_cast<char*>(program.constData()), configure, nullptr};
  ::execv(program.constData(), arguments);
  return report(QStringLiteral("Glimmerby's settings cannot be opened: ") + *module + QStringLiteral(": ") +
                QString::fromLocal8Bit(std::strerror(errno)));
}
