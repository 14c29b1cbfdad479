// The screen-saver module's executable: creates every window, registers it,
// and hands the command line to Main.
#include <QApplication>

#include "main/ModuleWindows.h"
#include "main/Startup.h"
#include "platform/system/Module.h"
#include "platform/system/ModuleDescription.h"
#include "platform/Services.h"

GLIM_MODULE_DESCRIPTION("SCRNSAVE:Glimmerby");

int main(int argc, char** argv) {
  const QString commandLine = platform::moduleCommandLine(argc, argv);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  glim::ModuleWindows windows;
  glim::Main(commandLine);
  const platform::ProgramEnd& end = *platform::services().programEnd;
  if (end.ended()) return end.exitStatus();
  return QApplication::exec();
}
