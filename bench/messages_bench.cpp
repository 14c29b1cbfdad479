// SPDX-License-Identifier: GPL-3.0-or-later
// The message reader over 100,000 messages: opening it (the window built, its
// record set opened on the first message, and opened again by the activation
// that follows), and moving to the last message with the bar.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QToolButton>
#include <stdexcept>

#include "bench/BenchDrive.h"
#include "main/Shared.h"
#include "messages/Windows.h"
#include "platform/FakeServices.h"
#include "store/RecordSet.h"

namespace {

constexpr int kMessages = 100000;

// A drive whose GLIMMER\GLIMRBY.MDB holds kMessages messages; the last one is
// as long as a message can be.
class MessageDrive {
 public:
  MessageDrive() {
    drive_.fill(QStringLiteral("Messages"), kMessages, [](store::RecordSet& rows, int i) {
      rows.setField(QStringLiteral("From"), QStringLiteral("Visitor %1").arg(i));
      rows.setField(QStringLiteral("When"), QStringLiteral("2024-07-01 09:05:07"));
      rows.setField(QStringLiteral("Message"), i == kMessages ? QString(3000, QLatin1Char('m'))
                                                              : QStringLiteral("Message %1, back at five.").arg(i));
    });
    glim::run.DataDir = QStringLiteral("C:\\GLIMMER");
  }

 private:
  bench::BenchDrive drive_;
};

struct ReaderBench {
  ReaderBench() { platform::installFakes(); }
  MessageDrive drive;
  glim::MessageWindows windows;
};

ReaderBench& Bench() {
  static ReaderBench bench;
  return bench;
}

void Close(glim::Reader& reader) {
  reader.destroyWithoutUnload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenReader(benchmark::State& state) {
  glim::Reader& reader = Bench().windows.reader;
  for (auto _ : state) {
    reader.load();
    reader.formActivate();
    if (reader.caption(QStringLiteral("FromText")) != QStringLiteral("Visitor 1"))
      throw std::runtime_error("the reader did not open on the first message");
    state.PauseTiming();
    Close(reader);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenReader)->Unit(benchmark::kMillisecond);

void BM_MoveToLastMessage(benchmark::State& state) {
  glim::Reader& reader = Bench().windows.reader;
  reader.load();
  auto* last = reader.Data1().findChild<QToolButton*>(QStringLiteral("Last"));
  for (auto _ : state) {
    last->click();
    if (reader.caption(QStringLiteral("FromText")) != QStringLiteral("Visitor %1").arg(kMessages))
      throw std::runtime_error("the bar did not move to the last message");
    state.PauseTiming();
    reader.Data1().moveFirst();
    state.ResumeTiming();
  }
  Close(reader);
}
BENCHMARK(BM_MoveToLastMessage)->Unit(benchmark::kMillisecond);

}  // namespace
