#pragma once
// The running saver's own windows as the desktop shows them, measured in the
// pixels its twips come to on the test screen.
#include <QRect>
#include <optional>

namespace e2e {

constexpr int kTwipsPerPixel = 15;
constexpr int kMenuWidthPx = 2790 / kTwipsPerPixel;

// The interrupt menu: the saver's one visible window of the menu's width,
// once it shows within timeoutMs; empty otherwise.
std::optional<QRect> menuOf(qint64 pid, int timeoutMs);

}  // namespace e2e
