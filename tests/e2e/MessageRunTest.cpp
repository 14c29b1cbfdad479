// SPDX-License-Identifier: GPL-3.0-or-later
// A passer-by leaves a message in a running saver: the mouse opens the menu,
// "&Leave a Message" opens the message window, a name and a message typed
// there are stored with the time by OK, and the saver runs again.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDateTime>
#include <QProcess>
#include <QRect>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/SaverWindows.h"

namespace e2e {
namespace {

// The blank screen and the strip.
constexpr int kWindowsOfArmedRun = 2;
// The middle of the menu's "&Leave a Message" (120, 1200, 2535, 375 in twips).
const QPoint kLeaveMessagePx((120 + 2535 / 2) / kTwipsPerPixel, (1200 + 375 / 2) / kTwipsPerPixel);
const QString kMessagerTitle = QStringLiteral("Leave a Message");
const QString kStoredTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

struct StoredMessage {
  QString from, when, message;
};

bool pressKey(const QString& key) { return xdotool({QStringLiteral("key"), key}); }

QList<StoredMessage> storedMessages(const QString& databaseFile) {
  SQLite::Database db(databaseFile.toStdString(), SQLite::OPEN_READONLY);
  SQLite::Statement rows(db, R"(SELECT "From", "When", "Message" FROM Messages ORDER BY rowid)");
  QList<StoredMessage> found;
  while (rows.executeStep()) {
    found.append({QString::fromStdString(rows.getColumn(0).getString()),
                  QString::fromStdString(rows.getColumn(1).getString()),
                  QString::fromStdString(rows.getColumn(2).getString())});
  }
  return found;
}

TEST_F(SaverRun, APasserByLeavesAMessageThatIsStoredAndTheSaverRunsAgain) {
  drive.setParams({{QStringLiteral("TakeMessages"), -1},
                   {QStringLiteral("UsePassword"), 0},
                   {QStringLiteral("QuipType"), 0},
                   {QStringLiteral("StaticText"), QStringLiteral("Leave me a note")},
                   {QStringLiteral("PersonalMsg"), 0},
                   {QStringLiteral("Position"), 1},
                   {QStringLiteral("ComboSelect"), QStringLiteral("NOSUCH.SCR")}});
  QProcess& saver = startSaver({QStringLiteral("/s")});
  const auto armed = [&] { return visibleWindowsOf(saver.processId()).size() >= kWindowsOfArmedRun; };
  ASSERT_TRUE(pollUntil(armed, 15000)) << "the strip never came up";

  ASSERT_TRUE(nudgePointer());
  const std::optional<QRect> menu = menuOf(saver.processId(), 10000);
  ASSERT_TRUE(menu) << "the mouse did not open the menu";
  ASSERT_TRUE(clickAt(menu->topLeft() + kLeaveMessagePx));
  QStringList messager;
  ASSERT_TRUE(pollUntil([&] { return !(messager = windowsNamed(kMessagerTitle)).isEmpty(); }, 10000))
      << "\"&Leave a Message\" did not open the message window";

  // The focus is in the name box; Tab leads on to the message, Cancel and OK.
  ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), messager.first()}));
  ASSERT_TRUE(typeText(QStringLiteral("Passer-by")));
  ASSERT_TRUE(pressKey(QStringLiteral("Tab")));
  ASSERT_TRUE(typeText(QStringLiteral("Back at five")));
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  ASSERT_TRUE(typeText(QStringLiteral("Thanks")));
  ASSERT_TRUE(pressKey(QStringLiteral("Tab")));
  ASSERT_TRUE(pressKey(QStringLiteral("Tab")));
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-message.png"));
  const QString before = QDateTime::currentDateTime().toString(kStoredTime);
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));

  QList<StoredMessage> stored;
  ASSERT_TRUE(pollUntil([&] { return !(stored = storedMessages(drive.databaseFile())).isEmpty(); }, 5000))
      << "no message in the data file";
  const QString after = QDateTime::currentDateTime().toString(kStoredTime);
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].from, QStringLiteral("Passer-by"));
  EXPECT_EQ(stored[0].message, QStringLiteral("Back at five\nThanks"));
  EXPECT_TRUE(before <= stored[0].when && stored[0].when <= after)
      << qPrintable(stored[0].when) << " is not between " << qPrintable(before) << " and " << qPrintable(after);

  EXPECT_TRUE(pollUntil([] { return windowsNamed(kMessagerTitle).isEmpty(); }, 5000)) << "the window stayed";
  EXPECT_TRUE(pollUntil(armed, 15000)) << "the strip did not come up again";
  EXPECT_EQ(saver.state(), QProcess::Running);
}

}  // namespace
}  // namespace e2e
