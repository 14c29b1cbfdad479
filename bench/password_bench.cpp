// SPDX-License-Identifier: GPL-3.0-or-later
// What the password dialog costs: storing a new password (one Argon2id hash
// with the interactive limits) and checking an entry against it, as each OK in
// the unlock modes does. A check must stay well under half a second.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "main/Password.h"

namespace {

const QString kPassword = QStringLiteral("correct horse battery staple");

void BM_HashNewPassword(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(glim::HashPassword(kPassword));
}
BENCHMARK(BM_HashNewPassword)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckEntry(benchmark::State& state) {
  const QString stored = glim::HashPassword(kPassword);
  for (auto _ : state) {
    if (!glim::PasswordMatches(kPassword, stored)) throw std::logic_error("the right password did not match");
  }
}
BENCHMARK(BM_CheckEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
