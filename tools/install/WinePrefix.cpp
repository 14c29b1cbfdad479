// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/WinePrefix.h"

#include <QTextStream>

#include "platform/system/Drive.h"
#include "platform/system/Files.h"
#include "platform/system/ModuleDescriptionReader.h"
#include "platform/system/Wine.h"
#include "tools/install/Report.h"

namespace install {

namespace {

bool windowsSaverOnTheDrive() {
  for (const QString& name : platform::listFiles(platform::kWindowsDir + QStringLiteral("\\*.SCR"))) {
    const std::optional<QString> host = platform::toHostPath(platform::kWindowsDir + QLatin1Char('\\') + name);
    if (host && platform::hostModuleKind(*host) != platform::ModuleKind::Host) return true;
  }
  return false;
}

}  // namespace

void installWinePrefix() {
  if (!windowsSaverOnTheDrive()) return;
  const QString prefix = platform::winePrefixFor(platform::driveRoot());
  switch (platform::makeWinePrefix()) {
    case platform::PrefixMade::Now: report(Outcome::Created, prefix); break;
    case platform::PrefixMade::Already: report(Outcome::Kept, prefix); break;
    case platform::PrefixMade::NoWine: break;
    case platform::PrefixMade::Failed:
      QTextStream(stderr) << "glimmerby-install: wine could not set up the prefix " << prefix
                          << "; the first Windows saver sets it up when it starts" << Qt::endl;
      break;
  }
}

}  // namespace install
