// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration dialog of a run started with "/c", as the end-to-end runs
// find and use it, on a bare X server or under openbox with a tint2 panel.
#include <QProcess>
#include <QRect>
#include <QRgb>
#include <QString>
#include <memory>
#include <optional>

#include "tests/e2e/SaverRun.h"
#include "tests/e2e/SaverWindows.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {

inline const QString kConfigTitle = QStringLiteral("Glimmerby");
constexpr int kConfigClientWidthPx = 8400 / kTwipsPerPixel;
constexpr int kConfigClientHeightPx = 5130 / kTwipsPerPixel;
inline const QRgb kDialogGrey = qRgb(192, 192, 192);

// A window of the program on the screen, its twips from the top left of its
// client area (below the menu bar, when it has one).
struct Dialog {
  QString id;
  QRect place;
  int menuBarPx = 0;
  QPoint at(int xTwips, int yTwips) const {
    return place.topLeft() + QPoint(xTwips / kTwipsPerPixel, menuBarPx + yTwips / kTwipsPerPixel);
  }
};

// The process's one mapped window of that name, once it shows.
std::optional<Dialog> windowOf(qint64 pid, const QString& name, int timeoutMs);

// The configuration dialog, once it shows.
std::optional<Dialog> dialogOf(qint64 pid, int timeoutMs);

// The window with the keyboard focus: the active one under a window manager.
QString focusedWindow(bool managed);

// The frame a window manager draws around the window: left, right, top,
// bottom; empty without one.
QList<int> frameExtents(const QString& id);

// A run of "/c" on a bare server (false) or under openbox and tint2 (true).
class ConfigDialogRun : public SaverRun, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override;
  void TearDown() override;
  bool managed() const { return GetParam(); }
  // Where a screenshot of this run goes.
  QString shot(const char* what) const;
  // The dialog once it is up, looked at: shown whole in its grey, and under
  // the window manager framed and focused, at its own size.
  Dialog open(QProcess& config);

 private:
  std::unique_ptr<WindowManagerSession> session_;
};

}  // namespace e2e
