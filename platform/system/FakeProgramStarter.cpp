#include "platform/system/FakeProgramStarter.h"

#include "platform/FakeScript.h"
#include "platform/system/System.h"

namespace platform {

int FakeProgramStarter::winExec(const QString& commandLine, int /*show*/) {
  commands.push_back(commandLine);
  return takeOr(codes, static_cast<int>(kStarted));
}

int FakeProgramStarter::shellExecute(const QString& operation, const QString& file, const QString& parameters,
                                     const QString& directory, int /*show*/) {
  opened.push_back({operation, file, parameters, directory});
  return takeOr(codes, static_cast<int>(kStarted));
}

}  // namespace platform
