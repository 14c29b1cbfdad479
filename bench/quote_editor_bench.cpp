// SPDX-License-Identifier: GPL-3.0-or-later
// The quote editor over 100, 10,000 and 100,000 quotes: opening the list
// editor until its window is painted, beside a bare QListWidget filled the
// classic way (every text an item, then sorted) and painted; each with the
// memory it holds while open. Then adding a quote through the entry editor
// with the renumbering that follows every add, at 10,000 quotes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <malloc.h>

#include <stdexcept>
#include <string>

#include "bench/BenchDrive.h"
#include "config/Windows.h"
#include "main/Shared.h"
#include "platform/FakeServices.h"
#include "platform/window/Controls.h"
#include "store/Database.h"
#include "store/Sql.h"

namespace {

const QString kSayings = QStringLiteral("Sayings");

// Quotes of six to seventeen words, varied as a real collection is.
QString QuoteText(int i) {
  static const char* const words[] = {"the", "wise", "Fool", "time", "river", "and",     "of",    "never",
                                      "light", "éclair", "über", "a",   "stone", "heart", "silence", "quick"};
  quint32 state = static_cast<quint32>(i) * 2654435761u + 12345u;
  QString text;
  const int count = 6 + static_cast<int>(state % 12);
  for (int w = 0; w < count; ++w) {
    state = state * 1664525u + 1013904223u;
    if (w > 0) text += QLatin1Char(' ');
    text += QString::fromUtf8(words[state >> 28]);
  }
  return text + QStringLiteral(", %1.").arg(i);
}

struct EditorBench {
  EditorBench() {
    platform::installFakes();
    glim::run.DataDir = QStringLiteral("C:\\GLIMMER");
    glim::run.EditTable = kSayings;
  }
  // The quote table with count quotes, filled afresh when its size differs.
  void Quotes(int count) {
    if (count == quotes) return;
    {
      store::Database db = store::Database::open(bench::kDatabasePath);
      store::sql::execute(db.sqlite(), QStringLiteral("DELETE FROM Sayings"));
    }
    drive.fill(kSayings, count, [](store::RecordSet& rows, int i) {
      rows.setField(QStringLiteral("Saying"), QuoteText(i));
      rows.setField(QStringLiteral("RecNum"), i);
    });
    quotes = count;
  }
  bench::BenchDrive drive;
  glim::ConfigWindows windows;
  int quotes = 0;
};

EditorBench& Bench() {
  static EditorBench bench;
  return bench;
}

// As OK does: the table and the data file are closed with the window.
void Close(platform::Form& window) {
  window.unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Resident memory of this process, in MB, after the heap's free blocks went
// back to the system, so that what one run freed does not hide the next one's.
double ResidentMB() {
  malloc_trim(0);
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read /proc/self/statm");
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.value(1).toDouble() * 4096 / (1024 * 1024);
}

int Listed(glim::DBForm& editor) { return editor.control<platform::ListBox>(QStringLiteral("List1"))->count(); }

// From the click to the painted window: load (list filled), then the paint.
void BM_QuoteEditor(benchmark::State& state) {
  const int quotes = static_cast<int>(state.range(0));
  Bench().Quotes(quotes);
  glim::DBForm& editor = Bench().windows.dbForm;
  double held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const double before = ResidentMB();
    state.ResumeTiming();
    editor.load();
    editor.window()->repaint();
    state.PauseTiming();
    if (Listed(editor) != quotes) throw std::runtime_error("the list does not hold every quote");
    held = std::max(held, ResidentMB() - before);
    Close(editor);
    state.ResumeTiming();
  }
  state.counters["held_MB"] = held;
}

// The peer: every text read and made an item of a bare sorted list widget.
void BM_BareListWidget(benchmark::State& state) {
  const int quotes = static_cast<int>(state.range(0));
  Bench().Quotes(quotes);
  double held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const double before = ResidentMB();
    state.ResumeTiming();
    {
      QListWidget list;
      list.resize(585, 145);
      store::Database db = store::Database::open(bench::kDatabasePath);
      store::RecordSet rows = db.openRecordset(kSayings);
      QStringList texts;
      rows.textColumn(QStringLiteral("Saying")).forEach([&](qint64, const QString& text) { texts << text; });
      list.addItems(texts);
      list.sortItems();
      list.show();
      list.repaint();
      state.PauseTiming();
      if (list.count() != quotes) throw std::runtime_error("the peer does not hold every quote");
      held = std::max(held, ResidentMB() - before);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.counters["held_MB"] = held;
}

// Each size: the editor, then its peer, in the same run.
const bool kRegistered = [] {
  for (const int quotes : {100, 10000, 100000}) {
    benchmark::RegisterBenchmark("BM_QuoteEditor", BM_QuoteEditor)->Arg(quotes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BareListWidget", BM_BareListWidget)->Arg(quotes)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

// Each iteration adds one more quote: the table grows from 10,000 rows by one
// a time, every add renumbering all of them.
void BM_AddQuoteTo10000(benchmark::State& state) {
  Bench().Quotes(10000);
  glim::DBForm& editor = Bench().windows.dbForm;
  glim::DBAdd& entry = Bench().windows.dbAdd;
  editor.load();
  const int before = Listed(editor);
  int added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor.btnAddNewClick();
    entry.setCaption(QStringLiteral("Text1"), QStringLiteral("A new quote, number %1.").arg(++added));
    state.ResumeTiming();
    entry.command1Click();
    if (entry.loaded()) throw std::runtime_error("the entry editor did not store the quote");
    state.PauseTiming();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  if (Listed(editor) != before + added) throw std::runtime_error("the list does not show the added quotes");
  Close(editor);
}
BENCHMARK(BM_AddQuoteTo10000)->Unit(benchmark::kMillisecond);

}  // namespace
