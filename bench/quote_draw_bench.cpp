// SPDX-License-Identifier: GPL-3.0-or-later
// One draw of a random quote as the banner makes it, from a table of 100,000
// quotes: open the file, open the table, index "RecNum", count, seek, read,
// close. Each draw opens everything afresh, as the banner does on every pass.
#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>

#include "bench/BenchDrive.h"
#include "store/Database.h"
#include "store/RecordSet.h"

namespace {

constexpr int kQuotes = 100000;

// A drive whose GLIMMER\GLIMRBY.MDB holds kQuotes sayings, RecNum 1..n.
class QuoteDrive {
 public:
  QuoteDrive() {
    drive_.fill(QStringLiteral("Sayings"), kQuotes, [](store::RecordSet& rows, int i) {
      rows.setField(QStringLiteral("Saying"), QStringLiteral("Quote number %1, worth remembering.").arg(i));
      rows.setField(QStringLiteral("RecNum"), i);
    });
  }

 private:
  bench::BenchDrive drive_;
};

QString drawQuote(int k) {
  store::Database db = store::Database::open(bench::kDatabasePath);
  store::RecordSet rows = db.openRecordset(QStringLiteral("Sayings"));
  rows.setIndex(QStringLiteral("RecNum"));
  if (rows.recordCount() != kQuotes) throw std::runtime_error("the quote table lost rows");
  rows.seek(k);
  if (rows.noMatch()) throw std::runtime_error("a drawn number has no quote");
  return store::toText(rows.field(QStringLiteral("Saying")));
}

void BM_DrawRandomQuote(benchmark::State& state) {
  static QuoteDrive drive;
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> draw(1, kQuotes);
  for (auto _ : state) benchmark::DoNotOptimize(drawQuote(draw(random)));
}
BENCHMARK(BM_DrawRandomQuote)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
