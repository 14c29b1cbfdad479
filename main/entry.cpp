// SPDX-License-Identifier: GPL-3.0-or-later
// The screen-saver module's executable: creates every window, registers it,
// and hands the command line to Main. Asked from outside to end, it ends as
// End does, and then of the signal that asked.
#include <QApplication>

#include "main/EndOnRequest.h"
#include "main/ModuleWindows.h"
#include "main/Startup.h"
#include "platform/desktop/DisplayCheck.h"
#include "platform/system/Module.h"
#include "platform/system/ModuleDescription.h"
#include "platform/system/TerminationRequest.h"
#include "platform/window/ClassicLook.h"
#include "platform/Services.h"

GLIM_MODULE_DESCRIPTION("SCRNSAVE:Glimmerby");

int main(int argc, char** argv) {
  const QString commandLine = platform::moduleCommandLine(argc, argv);
  if (!platform::hasDisplay(QStringLiteral("glimmerby"))) return 1;
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::useClassicLook();
  glim::ModuleWindows windows;
  const platform::TerminationRequest termination(glim::EndOnRequest);
  glim::Main(commandLine);
  const platform::ProgramEnd& end = *platform::services().programEnd;
  const int status = end.ended() ? end.exitStatus() : QApplication::exec();
  termination.endAsRequested();
  return status;
}
