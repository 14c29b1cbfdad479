// The selection program as the owner uses it, on a bare X server and under a
// window manager with a panel: it lists the drive's savers, the Space bar
// ticks the first, and OK writes Savers numbered in list order.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QFile>
#include <QImage>

#include "tests/e2e/ConfigDialog.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/ScreenCheck.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {
namespace {

const QString kTitle = QStringLiteral("Select Screensavers");

QStringList saverRows(const QString& databaseFile) {
  SQLite::Database db(databaseFile.toStdString(), SQLite::OPEN_READONLY);
  SQLite::Statement rows(db, "SELECT RecNum, SaverFile FROM Savers ORDER BY RecNum");
  QStringList found;
  while (rows.executeStep())
    found << QString::number(rows.getColumn(0).getInt()) + QLatin1Char(' ') +
                 QString::fromStdString(rows.getColumn(1).getString());
  return found;
}

class SelectionRun : public SaverRun, public testing::WithParamInterface<bool> {};

TEST_P(SelectionRun, TheSpaceBarTicksASaverAndOkWritesTheListInOrder) {
  WindowManagerSession session;
  if (GetParam()) {
    ASSERT_TRUE(session.start()) << qPrintable(session.error());
  }
  QFile bubbles(drive.root() + QStringLiteral("/WINDOWS/BUBBLES.SCR"));
  ASSERT_TRUE(bubbles.open(QIODevice::WriteOnly));
  bubbles.write(QByteArray("module\0SCRNSAVE:Bubbles\0", 24));
  bubbles.close();

  QProcess& select =
      startProgram(drive.root() + QStringLiteral("/GLIMMER/INCLUDE.EXE"), {QStringLiteral("/X")});
  const std::optional<Dialog> window = windowOf(select.processId(), kTitle, 10000);
  ASSERT_TRUE(window) << "no window";
  QImage screen;
  ASSERT_TRUE(pollUntil([&] { return drawnWithText(screen = grabScreen(), window->place); }, 5000))
      << drawnWithText(screen, window->place).message();
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-select-%1.png").arg(GetParam() ? "openbox" : "bare"));

  ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window->id}));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
  EXPECT_TRUE(endsWithCodeZero(select, 10000));
  EXPECT_EQ(saverRows(drive.databaseFile()), (QStringList{"1 BUBBLES.SCR", "2 STARS.SCR"}));
}

INSTANTIATE_TEST_SUITE_P(Desktops, SelectionRun, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "BareServer"; });

}  // namespace
}  // namespace e2e
