// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/WinePrefix.h"

#include <QFileInfo>
#include <QTextStream>

#include "platform/system/Drive.h"
#include "platform/system/Files.h"
#include "platform/system/ModuleDescriptionReader.h"
#include "platform/system/Wine.h"
#include "tools/install/DrivePrivacy.h"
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

// Closing the prefix's folder keeps everyone else out of all of it, a
// Windows saver's settings in user.reg included; wine's 1.3 GB below it keep
// wine's own modes rather than being walked.
bool closePrefix(const QString& prefix) {
  if (!QFileInfo(prefix).isDir() || !closeToOthers(prefix)) return false;
  report(Outcome::Tightened, prefix);
  return true;
}

}  // namespace

void installWinePrefix() {
  const QString prefix = platform::winePrefixFor(platform::driveRoot());
  const bool tightened = closePrefix(prefix);
  if (!windowsSaverOnTheDrive()) return;
  switch (platform::makeWinePrefix()) {
    case platform::PrefixMade::Now: report(Outcome::Created, prefix); break;
    case platform::PrefixMade::Already:
      if (!tightened) report(Outcome::Kept, prefix);
      break;
    case platform::PrefixMade::NoWine: break;
    case platform::PrefixMade::Failed:
      QTextStream(stderr) << "glimmerby-install: wine could not set up the prefix " << prefix
                          << "; the first Windows saver sets it up when it starts" << Qt::endl;
      break;
  }
}

}  // namespace install
