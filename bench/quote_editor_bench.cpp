// The quote editor over 10,000 quotes: opening the list editor (the list
// filled from the table), and adding a quote through the entry editor with
// the renumbering that follows every add.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <stdexcept>

#include "bench/BenchDrive.h"
#include "config/Windows.h"
#include "main/Shared.h"
#include "platform/FakeServices.h"
#include "platform/window/Controls.h"

namespace {

constexpr int kQuotes = 10000;

struct EditorBench {
  EditorBench() {
    platform::installFakes();
    drive.fill(QStringLiteral("Sayings"), kQuotes, [](store::RecordSet& rows, int i) {
      rows.setField(QStringLiteral("Saying"), QStringLiteral("Quote number %1, wise and short.").arg(i));
      rows.setField(QStringLiteral("RecNum"), i);
    });
    glim::run.DataDir = QStringLiteral("C:\\GLIMMER");
    glim::run.EditTable = QStringLiteral("Sayings");
  }
  bench::BenchDrive drive;
  glim::ConfigWindows windows;
};

EditorBench& Bench() {
  static EditorBench bench;
  return bench;
}

void Close(platform::Form& window) {
  window.destroyWithoutUnload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int Listed(glim::DBForm& editor) { return editor.control<platform::ListBox>(QStringLiteral("List1"))->count(); }

void BM_LoadEditorWith10000Quotes(benchmark::State& state) {
  glim::DBForm& editor = Bench().windows.dbForm;
  for (auto _ : state) {
    editor.load();
    if (Listed(editor) != kQuotes) throw std::runtime_error("the list does not hold every quote");
    state.PauseTiming();
    Close(editor);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadEditorWith10000Quotes)->Unit(benchmark::kMillisecond);

// Each iteration adds one more quote: the table grows from 10,000 rows by one
// a time, every add renumbering all of them.
void BM_AddQuoteTo10000(benchmark::State& state) {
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
