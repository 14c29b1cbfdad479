// The screen-saver module's executable: creates every window, registers it,
// and hands the command line to Main.
#include <QApplication>

#include "config/Windows.h"
#include "main/Startup.h"
#include "messages/Windows.h"
#include "platform/system/Module.h"
#include "platform/system/ModuleDescription.h"
#include "platform/Services.h"
#include "saver/Windows.h"

GLIM_MODULE_DESCRIPTION("SCRNSAVE:Glimmerby");

int main(int argc, char** argv) {
  const QString commandLine = platform::moduleCommandLine(argc, argv);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  glim::SaverWindows saverWindows;
  glim::MessageWindows messageWindows;
  glim::ConfigWindows configWindows;
  glim::Main(commandLine);
  if (platform::services().programEnd->ended()) return 0;
  return QApplication::exec();
}
