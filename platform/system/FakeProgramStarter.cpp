// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/FakeProgramStarter.h"

#include <algorithm>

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

bool FakeProgramStarter::windowsProgramWithoutWine(const QString& commandLine) {
  const QString program = commandLine.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
  return std::find(withoutWine.begin(), withoutWine.end(), program) != withoutWine.end();
}

}  // namespace platform
