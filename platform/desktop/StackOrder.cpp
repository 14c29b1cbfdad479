// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/StackOrder.h"

#include <algorithm>

namespace platform {

namespace {

using Stack = std::vector<StackedWindow>;

bool isBackdrop(const StackedWindow& window) { return window.role == WindowRole::Backdrop; }
bool isAbove(const StackedWindow& window) { return window.role && !isBackdrop(window); }
bool isForeign(const StackedWindow& window) { return !window.role; }

// Moves the window at `from` to just before `to` (an index in the stack as it
// was before the move).
void moveBefore(Stack& stack, std::size_t from, std::size_t to) {
  const StackedWindow window = stack[from];
  stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(from));
  if (to > from) --to;
  stack.insert(stack.begin() + static_cast<std::ptrdiff_t>(to), window);
}

std::ptrdiff_t indexOf(const Stack& stack, std::uint32_t id) {
  const auto found = std::find_if(stack.begin(), stack.end(), [id](const StackedWindow& w) { return w.id == id; });
  return found == stack.end() ? -1 : found - stack.begin();
}

// Another program's window above the lowest of those that came later (one
// that came up over the saver underneath, or raised itself over it) goes
// down to just below that one, so that the backdrop fits between them. In
// turn from the bottom up, they keep their order.
void lowerEarlierUnderLater(Stack& stack, std::vector<Restack>& requests) {
  const auto lowestLater = std::find_if(stack.begin(), stack.end(),
                                        [](const StackedWindow& w) { return isForeign(w) && w.cameLater; });
  if (lowestLater == stack.end()) return;
  const std::uint32_t later = lowestLater->id;
  std::vector<std::uint32_t> above;
  for (auto it = lowestLater + 1; it != stack.end(); ++it) {
    if (isForeign(*it) && !it->cameLater) above.push_back(it->id);
  }
  for (const std::uint32_t window : above) {
    requests.push_back({window, later, false});
    moveBefore(stack, static_cast<std::size_t>(indexOf(stack, window)), static_cast<std::size_t>(indexOf(stack, later)));
  }
}

// Between the last window that was there before and the first that came
// later.
void placeBackdrop(Stack& stack, std::uint32_t backdrop, std::vector<Restack>& requests) {
  std::ptrdiff_t highestEarlier = -1;
  std::ptrdiff_t lowestLater = -1;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    if (!isForeign(stack[i])) continue;
    if (!stack[i].cameLater) highestEarlier = static_cast<std::ptrdiff_t>(i);
    if (stack[i].cameLater && lowestLater < 0) lowestLater = static_cast<std::ptrdiff_t>(i);
  }
  const std::ptrdiff_t at = indexOf(stack, backdrop);
  const bool overEarlier = at > highestEarlier;
  const bool underLater = lowestLater < 0 || at < lowestLater;
  if (overEarlier && underLater) return;
  if (highestEarlier >= 0) {
    requests.push_back({backdrop, stack[highestEarlier].id, true});
    moveBefore(stack, at, highestEarlier + 1);
  } else {
    requests.push_back({backdrop, stack[lowestLater].id, false});
    moveBefore(stack, at, lowestLater);
  }
}

void raiseAboveAll(Stack& stack, std::vector<Restack>& requests) {
  Stack wanted;
  std::copy_if(stack.begin(), stack.end(), std::back_inserter(wanted), isAbove);
  std::stable_sort(wanted.begin(), wanted.end(),
                   [](const StackedWindow& a, const StackedWindow& b) { return *a.role < *b.role; });
  const bool inPlace = std::equal(wanted.begin(), wanted.end(), stack.end() - static_cast<std::ptrdiff_t>(wanted.size()),
                                  [](const StackedWindow& a, const StackedWindow& b) { return a.id == b.id; });
  if (inPlace) return;
  for (const StackedWindow& window : wanted) {
    requests.push_back({window.id, 0, true});
    moveBefore(stack, indexOf(stack, window.id), stack.size());
  }
}

}  // namespace

std::vector<Restack> restackFor(const std::vector<StackedWindow>& bottomToTop) {
  Stack stack;
  std::copy_if(bottomToTop.begin(), bottomToTop.end(), std::back_inserter(stack),
               [](const StackedWindow& w) { return w.mapped; });
  std::vector<Restack> requests;
  lowerEarlierUnderLater(stack, requests);
  for (const StackedWindow& window : Stack(stack)) {
    if (isBackdrop(window)) placeBackdrop(stack, window.id, requests);
  }
  raiseAboveAll(stack, requests);
  return requests;
}

}  // namespace platform
