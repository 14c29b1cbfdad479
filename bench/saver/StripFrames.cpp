// SPDX-License-Identifier: GPL-3.0-or-later
// bench-strip-frames FRAMEBUFFER TOP HEIGHT SECONDS: the intervals between
// the frames of a scrolling strip as they reach the screen. Watches the rows
// TOP to TOP + HEIGHT - 1 of an Xvfb framebuffer file every quarter of a
// millisecond for SECONDS, and takes each change of those rows for a frame.
//
// Prints key=value lines: frames, p50_ms, p95_ms, max_ms and over_70_ms (the
// number of intervals longer than 70 ms); then max_moving_ms and
// over_70_moving, the same without the intervals that end with a new text
// coming in at the right edge of an empty strip. Each pass starts with the
// text just right of the screen, so the strip is empty for that one step;
// a text that begins with blank columns (a space, a letter with a wide side
// bearing) shows nothing on its next step either, though nothing stood still.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "bench/saver/Framebuffer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPoll = std::chrono::microseconds(250);
// Changes closer together than this are one frame that was read while the
// server was still writing it.
constexpr auto kSameFrame = std::chrono::milliseconds(5);

int fail(const char* message) {
  std::fprintf(stderr, "bench-strip-frames: %s\n", message);
  return 1;
}

// Whether any pixel of the rows, from column from to the last, is lit.
bool lit(const Framebuffer& screen, const unsigned char* rows, int height, int from) {
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = rows + y * screen.rowBytes();
    for (int x = from; x < screen.width(); ++x) {
      if (row[4 * x] | row[4 * x + 1] | row[4 * x + 2]) return true;
    }
  }
  return false;
}

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return fail("usage: bench-strip-frames FRAMEBUFFER TOP HEIGHT SECONDS");
  Framebuffer screen;
  if (!screen.open(argv[1])) return fail("cannot read the framebuffer file");
  const int top = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  if (top < 0 || height <= 0 || top + height > screen.height()) return fail("the rows are not on the screen");
  const std::size_t bytes = screen.rowBytes() * height;
  std::vector<unsigned char> last(screen.rows(top), screen.rows(top) + bytes);

  std::vector<double> intervals;
  std::vector<double> moving;  // without a new text coming in
  const Clock::time_point end = Clock::now() + std::chrono::seconds(std::atoi(argv[4]));
  Clock::time_point previous{};
  while (Clock::now() < end) {
    std::this_thread::sleep_for(kPoll);
    if (std::memcmp(last.data(), screen.rows(top), bytes) == 0) continue;
    const Clock::time_point now = Clock::now();
    // The right half only: the pointer may rest in the middle of the strip.
    const bool comingIn = !lit(screen, last.data(), height, screen.width() / 2 + 20) &&
                          lit(screen, screen.rows(top), height, screen.width() - 8);
    std::memcpy(last.data(), screen.rows(top), bytes);
    if (previous != Clock::time_point{} && now - previous < kSameFrame) continue;
    if (previous != Clock::time_point{}) {
      intervals.push_back(std::chrono::duration<double, std::milli>(now - previous).count());
      if (!comingIn) moving.push_back(intervals.back());
    }
    previous = now;
  }
  if (intervals.empty()) return fail("the rows did not change");
  const auto over70 = [](const std::vector<double>& values) {
    return std::count_if(values.begin(), values.end(), [](double ms) { return ms > 70; });
  };
  std::printf("frames=%zu\np50_ms=%.1f\np95_ms=%.1f\nmax_ms=%.1f\nover_70_ms=%td\n", intervals.size() + 1,
              percentile(intervals, 0.5), percentile(intervals, 0.95),
              *std::max_element(intervals.begin(), intervals.end()), over70(intervals));
  std::printf("max_moving_ms=%.1f\nover_70_moving=%td\n",
              moving.empty() ? 0.0 : *std::max_element(moving.begin(), moving.end()), over70(moving));
  return 0;
}
