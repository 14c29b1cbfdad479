// bench-strip-frames FRAMEBUFFER TOP HEIGHT SECONDS: the intervals between
// the frames of a scrolling strip as they reach the screen. Watches the rows
// TOP to TOP + HEIGHT - 1 of an Xvfb framebuffer file every quarter of a
// millisecond for SECONDS, and takes each change of those rows for a frame.
//
// Prints key=value lines: frames, p50_ms, p95_ms, max_ms and over_70_ms (the
// number of intervals longer than 70 ms).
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
  const Clock::time_point end = Clock::now() + std::chrono::seconds(std::atoi(argv[4]));
  Clock::time_point previous{};
  while (Clock::now() < end) {
    std::this_thread::sleep_for(kPoll);
    if (std::memcmp(last.data(), screen.rows(top), bytes) == 0) continue;
    const Clock::time_point now = Clock::now();
    std::memcpy(last.data(), screen.rows(top), bytes);
    if (previous != Clock::time_point{} && now - previous < kSameFrame) continue;
    if (previous != Clock::time_point{})
      intervals.push_back(std::chrono::duration<double, std::milli>(now - previous).count());
    previous = now;
  }
  if (intervals.empty()) return fail("the rows did not change");
  const auto over = std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 70; });
  std::printf("frames=%zu\np50_ms=%.1f\np95_ms=%.1f\nmax_ms=%.1f\nover_70_ms=%td\n", intervals.size() + 1,
              percentile(intervals, 0.5), percentile(intervals, 0.95),
              *std::max_element(intervals.begin(), intervals.end()), over);
  return 0;
}
