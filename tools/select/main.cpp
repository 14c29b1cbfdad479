// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerby-select: the selection program, installed as C:\GLIMMER\INCLUDE.EXE
// and started by the configuration dialog with "/X". It lets the owner tick
// the screen savers that Glimmerby may run underneath its banner.
#include <QApplication>

#include "platform/desktop/DisplayCheck.h"
#include "platform/Services.h"
#include "platform/system/Drive.h"
#include "platform/window/ClassicLook.h"
#include "store/Error.h"
#include "store/FindDataDir.h"
#include "store/Schema.h"
#include "tools/select/SaverCatalog.h"
#include "tools/select/SaversTable.h"
#include "tools/select/SelectWindow.h"

namespace {

int fail(const QString& text) {
  platform::services().beeper->beep();
  platform::services().messageBoxes->show(text, platform::MB_OK + platform::MB_ICONSTOP, QStringLiteral("Uh oh!"));
  return 1;
}

// "/X" is how the configuration dialog starts it; started from a menu or a
// shell it takes no arguments at all.
bool knownArguments(const QStringList& arguments) {
  return arguments.size() == 1 ||
         (arguments.size() == 2 && arguments.at(1).compare(QLatin1String("/X"), Qt::CaseInsensitive) == 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (!platform::hasDisplay(QStringLiteral("glimmerby-select"))) return 1;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Select Screensavers"));
  platform::useClassicLook();
  if (!knownArguments(QApplication::arguments()))
    return fail(QStringLiteral("Usage: INCLUDE.EXE [/X]\nThe selection program takes no other arguments."));
  try {
    const QString databasePath = store::readDataDir() + QLatin1Char('\\') + store::kDatabaseFile;
    selection::SelectWindow window(
        selection::listModules(platform::kWindowsDir, selection::readSavers(databasePath)), databasePath);
    window.show();
    return QApplication::exec();
  } catch (const store::Error& e) {
    return fail(QStringLiteral("Sorry, but the Glimmerby data file can not be read:\n") +
                QString::fromStdString(e.what()) + QStringLiteral("\nPlease reinstall Glimmerby."));
  }
}
