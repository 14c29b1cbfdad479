// The configuration dialog as the owner meets it, on a bare X server and
// under openbox with a tint2 panel: "/c" shows it, settings changed with the
// mouse and keyboard are stored by OK, and a test run started from it ends
// on a mouse movement and gives it back with the focus.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QProcess>
#include <memory>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/SaverWindows.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {
namespace {

const QString kTitle = QStringLiteral("Glimmerby");
constexpr int kClientWidthPx = 8400 / kTwipsPerPixel;
constexpr int kClientHeightPx = 5130 / kTwipsPerPixel;
const QRgb kDialogGrey = qRgb(192, 192, 192);

// The dialog on the screen. Its twips start below the menu bar.
struct Dialog {
  QString id;
  QRect place;
  QPoint at(int xTwips, int yTwips) const {
    const int menuBar = place.height() - kClientHeightPx;
    return place.topLeft() + QPoint(xTwips / kTwipsPerPixel, menuBar + yTwips / kTwipsPerPixel);
  }
};

// The process's one mapped window named "Glimmerby", once it shows.
std::optional<Dialog> dialogOf(qint64 pid, int timeoutMs) {
  std::optional<Dialog> dialog;
  pollUntil(
      [&] {
        const QStringList shown = visibleWindowsOf(pid);
        for (const QString& id : windowsNamed(kTitle)) {
          const std::optional<QRect> place = geometryOf(id);
          if (shown.contains(id) && place) dialog = Dialog{id, *place};
        }
        return dialog.has_value();
      },
      timeoutMs);
  return dialog;
}

// The window with the keyboard focus: the active one under a window manager.
QString focusedWindow(bool managed) {
  QString id;
  xdotool({managed ? QStringLiteral("getactivewindow") : QStringLiteral("getwindowfocus")}, &id);
  return id.trimmed();
}

// The frame a window manager draws around the window: left, right, top,
// bottom; empty without one.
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

bool typeText(const QString& text) {
  return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

QVariantMap storedParams(const QString& databaseFile) {
  SQLite::Database db(databaseFile.toStdString(), SQLite::OPEN_READONLY);
  SQLite::Statement row(db, R"(SELECT "Position", "TakeMessages", "MessageText", "QuipType" FROM Params)");
  QVariantMap values;
  if (!row.executeStep()) return values;
  values[QStringLiteral("Position")] = row.getColumn(0).getInt();
  values[QStringLiteral("TakeMessages")] = row.getColumn(1).getInt();
  values[QStringLiteral("MessageText")] = QString::fromStdString(row.getColumn(2).getString());
  values[QStringLiteral("QuipType")] = row.getColumn(3).getInt();
  return values;
}

class ConfigDialogRun : public SaverRun, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SaverRun::SetUp();
    if (!managed()) return;
    session_ = std::make_unique<WindowManagerSession>();
    ASSERT_TRUE(session_->start()) << qPrintable(session_->error());
  }
  void TearDown() override {
    SaverRun::TearDown();
    session_.reset();
  }
  bool managed() const { return GetParam(); }
  QString shot(const char* what) const {
    return QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-config-%1-%2.png")
        .arg(QLatin1String(what), managed() ? QStringLiteral("openbox") : QStringLiteral("bare"));
  }
  // The dialog once it is up, looked at: shown whole in its grey, and under
  // the window manager framed and focused, at its own size.
  Dialog open(QProcess& config) {
    const std::optional<Dialog> dialog = dialogOf(config.processId(), 10000);
    EXPECT_TRUE(dialog) << "no window named \"Glimmerby\"";
    if (!dialog) return {};
    EXPECT_EQ(dialog->place.width(), kClientWidthPx);
    EXPECT_GT(dialog->place.height(), kClientHeightPx) << "a menu bar above the controls";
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

 private:
  std::unique_ptr<WindowManagerSession> session_;
};

TEST_P(ConfigDialogRun, SettingsChangedInTheDialogAreStoredByOk) {
  QProcess& config = startSaver({QStringLiteral("/c")});
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());
  grabScreen().save(shot("dialog"));

  ASSERT_TRUE(clickAt(dialog.at(2760 + 1320 + 300, 120 + 480 + 127)));  // "Bottom"
  ASSERT_TRUE(clickAt(dialog.at(5520 + 240 + 300, 120 + 480 + 127)));   // "Enable Message Taking" off
  ASSERT_TRUE(clickAt(dialog.at(120 + 240 + 300, 1560 + 960 + 127)));   // "Don't run Quotes"
  ASSERT_TRUE(clickAt(dialog.at(5520 + 240 + 1000, 1560 + 600 + 500))); // the personal message
  ASSERT_TRUE(typeText(QStringLiteral("Back at five")));
  grabScreen().save(shot("changed"));
  ASSERT_TRUE(clickAt(dialog.at(6480 + 847, 4080 + 187)));  // "&OK"

  // No quotes and no personal message: the dialog asks, Return answers Yes;
  // then the installation check asks, and Return installs.
  for (const QString& title : {QStringLiteral("Are you sure?"), QStringLiteral("Install Glimmerby now?")}) {
    QStringList box;
    ASSERT_TRUE(pollUntil([&] { return !(box = windowsNamed(title)).isEmpty(); }, 10000)) << qPrintable(title);
    ASSERT_TRUE(pressReturnIn(box.first()));
  }
  EXPECT_TRUE(endsWithCodeZero(config, 10000));

  const QVariantMap stored = storedParams(drive.databaseFile());
  EXPECT_EQ(stored.value(QStringLiteral("Position")).toInt(), 2);
  EXPECT_EQ(stored.value(QStringLiteral("TakeMessages")).toInt(), 0);
  EXPECT_EQ(stored.value(QStringLiteral("QuipType")).toInt(), 2);
  EXPECT_EQ(stored.value(QStringLiteral("MessageText")).toString(), QStringLiteral("Back at five"));
}

TEST_P(ConfigDialogRun, ATestRunEndedByTheMouseGivesTheDialogBackWithTheFocus) {
  drive.setParams({{QStringLiteral("TakeMessages"), 0}, {QStringLiteral("UsePassword"), 0}});
  QProcess& config = startSaver({QStringLiteral("/c")});
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());

  ASSERT_TRUE(clickAt(dialog.at(5040 + 607, 3600 + 200)));  // "Test"
  // The dialog, the blank screen and the strip.
  const auto stripUp = [&] { return visibleWindowsOf(config.processId()).size() >= 3; };
  ASSERT_TRUE(pollUntil(stripUp, 15000)) << "the test run's strip never came up";
  EXPECT_NE(grabScreen().pixel(dialog.at(1000, 1500)), kDialogGrey) << "the run does not cover the dialog";
  grabScreen().save(shot("test-run"));

  // The saver started underneath ends on the first movement, the run on the next.
  const bool back = pollUntil(
      [&] {
        nudgePointer();
        return visibleWindowsOf(config.processId()) == QStringList{dialog.id};
      },
      10000);
  ASSERT_TRUE(back) << "the test run did not end";
  EXPECT_EQ(config.state(), QProcess::Running);
  EXPECT_TRUE(pollUntil([&] { return grabScreen().pixel(dialog.at(1000, 1500)) == kDialogGrey; }, 5000))
      << "the dialog is not shown again";
  EXPECT_TRUE(pollUntil([&] { return focusedWindow(managed()) == dialog.id; }, 5000)) << "the dialog has no focus";
  grabScreen().save(shot("back"));

  // The keys reach it: Esc is its Cancel, which ends the program.
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
  EXPECT_TRUE(endsWithCodeZero(config, 10000));
}

INSTANTIATE_TEST_SUITE_P(Desktop, ConfigDialogRun, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("UnderOpenbox") : std::string("OnABareServer");
                         });

}  // namespace
}  // namespace e2e
