// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration dialog's saver list over a crowded Windows directory:
// 1,000 modules of 200 KB each, 300 of them permitted in Savers. A third of
// those state their name at the start, a third only after 65000 bytes (so the
// whole head is searched for every marker in vain), and a third by the
// "Screen Saver." text near the end of the head.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "bench/BenchDrive.h"
#include "config/FillSaverList.h"
#include "main/Shared.h"
#include "platform/system/Drive.h"
#include "platform/window/Controls.h"
#include "store/Database.h"

namespace {

constexpr int kModules = 1000;
constexpr int kPermitted = 300;
constexpr int kModuleBytes = 200 * 1024;

QString ModuleName(int i) { return QStringLiteral("SAVER%1.SCR").arg(i, 4, 10, QLatin1Char('0')); }

QByteArray ModuleBytes(int i) {
  QByteArray bytes(kModuleBytes, 'x');
  const QByteArray name = QStringLiteral("Saver number %1").arg(i).toLatin1() + '\0';
  switch (i % 3) {
    case 0: bytes.replace(200, 9 + name.size(), "SCRNSAVE:" + name); break;
    case 1: bytes.replace(70000, 9 + name.size(), "SCRNSAVE:" + name); break;
    default: bytes.replace(60000, 13 + name.size(), "Screen Saver." + name); break;
  }
  return bytes;
}

class CrowdedDrive {
 public:
  CrowdedDrive() {
    const QString windows = *platform::toHostPath(QStringLiteral("C:\\WINDOWS"));
    if (!QDir().mkpath(windows)) throw std::runtime_error("cannot create C:\\WINDOWS");
    for (int i = 1; i <= kModules; ++i) {
      QFile file(windows + QLatin1Char('/') + ModuleName(i));
      if (!file.open(QIODevice::WriteOnly) || file.write(ModuleBytes(i)) != kModuleBytes)
        throw std::runtime_error("cannot write a module");
    }
    // Every third module and more, spread over the directory.
    drive_.fill(QStringLiteral("Savers"), kPermitted, [](store::RecordSet& rows, int i) {
      rows.setField(QStringLiteral("SaverFile"), ModuleName(i * kModules / kPermitted));
      rows.setField(QStringLiteral("RecNum"), i);
    });
    glim::settings.ComboSelect = ModuleName(kModules);
  }

 private:
  bench::BenchDrive drive_;
};

void BM_FillSaverList(benchmark::State& state) {
  static CrowdedDrive drive;
  platform::ComboBox list(nullptr);
  glim::SaverList savers;
  for (auto _ : state) {
    store::Database db = store::Database::open(bench::kDatabasePath);
    list.clearList();
    glim::FillSaverList(db, list, QStringLiteral("C:\\WINDOWS\\"), savers);
    if (list.count() != kPermitted + 1 || !savers.StoredSaverDescription)
      throw std::runtime_error("the list does not hold every permitted saver");
  }
}
BENCHMARK(BM_FillSaverList)->Unit(benchmark::kMillisecond);

}  // namespace
