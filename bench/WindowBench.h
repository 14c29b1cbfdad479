#pragma once
// What the window benchmarks share: they run on Qt's offscreen platform
// (WindowBenchMain.cpp holds their main), and close a window between runs.
namespace platform {
class Form;
}

namespace bench {

// Closes the window at once, without its unload handler, so that the next
// run builds it afresh.
void CloseWindow(platform::Form& window);

}  // namespace bench
