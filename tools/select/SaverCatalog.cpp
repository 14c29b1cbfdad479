// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/select/SaverCatalog.h"

#include <QDir>
#include <algorithm>

#include "platform/system/Drive.h"
#include "platform/system/ModuleDescriptionReader.h"
#include "platform/window/ListOrder.h"

namespace selection {

namespace {

const QString kOwnDescription = QStringLiteral("Glimmerby");

QStringList moduleFiles(const QString& windowsDir) {
  const std::optional<QString> host = platform::toHostPath(windowsDir);
  if (!host) return {};
  QStringList modules;
  for (const QString& name : QDir(*host).entryList(QDir::Files)) {
    if (name.endsWith(QLatin1String(".scr"), Qt::CaseInsensitive)) modules << name;
  }
  return modules;
}

bool listedBefore(const ListedModule& a, const ListedModule& b) {
  const int byDescription = platform::compareInListOrder(a.description, b.description);
  if (byDescription != 0) return byDescription < 0;
  return platform::compareInListOrder(a.fileName, b.fileName) < 0;
}

}  // namespace

std::vector<ListedModule> listModules(const QString& windowsDir, const QSet<QString>& permitted) {
  QSet<QString> folded;
  for (const QString& file : permitted) folded.insert(file.toCaseFolded());
  std::vector<ListedModule> modules;
  for (const QString& file : moduleFiles(windowsDir)) {
    const QString description = platform::readModuleDescription(windowsDir + QLatin1Char('\\') + file);
    if (description == kOwnDescription) continue;
    modules.push_back({file, description, folded.contains(file.toCaseFolded())});
  }
  std::sort(modules.begin(), modules.end(), listedBefore);
  return modules;
}

}  // namespace selection
