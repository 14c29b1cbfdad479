// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running saver's own windows as the desktop shows them, measured in the
// pixels its twips come to on the test screen.
#include <QPoint>
#include <QRect>
#include <optional>

namespace e2e {

constexpr int kTwipsPerPixel = 15;
constexpr int kMenuWidthPx = 2790 / kTwipsPerPixel;
// The middles of the menu's "&Quit Glimmerby" and "&Resume Glimmerby"
// buttons (120, 120 and 120, 480; 2535 x 375 twips), from its top left.
inline const QPoint kQuitButtonPx((120 + 2535 / 2) / kTwipsPerPixel, (120 + 375 / 2) / kTwipsPerPixel);
inline const QPoint kResumeButtonPx((120 + 2535 / 2) / kTwipsPerPixel, (480 + 375 / 2) / kTwipsPerPixel);

// The interrupt menu: the saver's one visible window of the menu's width,
// once it shows within timeoutMs; empty otherwise.
std::optional<QRect> menuOf(qint64 pid, int timeoutMs);

}  // namespace e2e
