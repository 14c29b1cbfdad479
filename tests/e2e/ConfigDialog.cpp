// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/ConfigDialog.h"

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"

namespace e2e {

std::optional<Dialog> windowOf(qint64 pid, const QString& name, int timeoutMs) {
  std::optional<Dialog> dialog;
  pollUntil(
      [&] {
        const QStringList shown = visibleWindowsOf(pid);
        for (const QString& id : windowsNamed(name)) {
          const std::optional<QRect> place = geometryOf(id);
          if (shown.contains(id) && place) dialog = Dialog{id, *place};
        }
        return dialog.has_value();
      },
      timeoutMs);
  return dialog;
}

std::optional<Dialog> dialogOf(qint64 pid, int timeoutMs) {
  std::optional<Dialog> dialog = windowOf(pid, kConfigTitle, timeoutMs);
  if (dialog) dialog->menuBarPx = dialog->place.height() - kConfigClientHeightPx;
  return dialog;
}

QString focusedWindow(bool managed) {
  QString id;
  xdotool({managed ? QStringLiteral("getactivewindow") : QStringLiteral("getwindowfocus")}, &id);
  return id.trimmed();
}

QList<int> frameExtents(const QString& id) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
  xprop.waitForFinished(5000);
  const QString output = QString::fromUtf8(xprop.readAllStandardOutput());
  QList<int> extents;
  if (!output.contains(QLatin1Char('='))) return extents;
  for (const QString& part : output.section(QLatin1Char('='), 1).split(QLatin1Char(','))) extents << part.trimmed().toInt();
  return extents;
}

void ConfigDialogRun::SetUp() {
  SaverRun::SetUp();
  if (!managed()) return;
  session_ = std::make_unique<WindowManagerSession>();
  ASSERT_TRUE(session_->start()) << qPrintable(session_->error());
}

void ConfigDialogRun::TearDown() {
  SaverRun::TearDown();
  session_.reset();
}

QString ConfigDialogRun::shot(const char* what) const {
  return QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-config-%1-%2.png")
      .arg(QLatin1String(what), managed() ? QStringLiteral("openbox") : QStringLiteral("bare"));
}

Dialog ConfigDialogRun::open(QProcess& config) {
  const std::optional<Dialog> dialog = dialogOf(config.processId(), 10000);
  EXPECT_TRUE(dialog) << "no window named \"Glimmerby\"";
  if (!dialog) return {};
  EXPECT_EQ(dialog->place.width(), kConfigClientWidthPx);
  EXPECT_GT(dialog->place.height(), kConfigClientHeightPx) << "a menu bar above the controls";
  EXPECT_TRUE(pollUntil([&] { return grabScreen().pixel(dialog->at(1000, 1500)) == kDialogGrey; }, 5000))
      << "the dialog is not painted";
  if (managed()) {
    EXPECT_TRUE(pollUntil([&] { return focusedWindow(true) == dialog->id; }, 5000)) << "the dialog has no focus";
    const QList<int> frame = frameExtents(dialog->id);
    EXPECT_EQ(frame.size(), 4);
    EXPECT_GT(frame.value(2), 0) << "no title bar";
  }
  return *dialog;
}

}  // namespace e2e
