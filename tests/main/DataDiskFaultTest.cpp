// SPDX-License-Identifier: GPL-3.0-or-later
// The run on a data directory that can only be read: a read-only mount, or a
// full disk. The saver starts and locks as usual, the menu counts the
// messages, and a message that cannot be written stays in its window.
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "main/Startup.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/WindowFixture.h"

namespace {

using glim::run;

class DataDiskFaultTest : public fixture::WindowTest, public ::testing::WithParamInterface<const char*> {
 protected:
  DataDiskFaultTest() {
    drive.params({.UsePassword = -1, .TakeMessages = -1, .QuipType = 0, .StaticText = QStringLiteral("A quote"),
                  .Password = QStringLiteral("secret")})
        .messageCount(2);
  }

  // Puts C:\GLIMMER on a disk of the test's own, read-only or full as the
  // case says; skips where mounting is not permitted.
  void MountTheDataDisk() {
    stored = drive.read(kDataFile);
    disk = std::make_unique<fixture::ScratchMount>(drive.host(QStringLiteral("C:\\GLIMMER")), 512 * 1024,
                                                   QList<std::pair<QString, QByteArray>>{{QStringLiteral("GLIMRBY.MDB"), stored}});
    if (!disk->available()) GTEST_SKIP() << qPrintable(disk->reason());
    const bool full = QString::fromLatin1(GetParam()) == QLatin1String("full");
    ASSERT_TRUE(full ? disk->fill() : disk->makeReadOnly()) << qPrintable(disk->reason());
  }

  const QString kDataFile = QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB");
  QByteArray stored;
  std::unique_ptr<fixture::ScratchMount> disk;
};

TEST_P(DataDiskFaultTest, TheRunStartsAndLocksAndAMessageThatCannotBeWrittenStays) {
  MountTheDataDisk();
  if (IsSkipped() || HasFatalFailure()) return;

  glim::Main(QStringLiteral("/s"));
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
  EXPECT_FALSE(fakes.programEnd->ended());
  EXPECT_TRUE(Window("Banner").loaded());
  EXPECT_TRUE(fakes.inputLock->locked()) << "a guarded run locks the input";
  EXPECT_EQ(run.SeenMessageCount, 2);

  Window("Feature").load();
  EXPECT_EQ(Window("Feature").caption(QStringLiteral("Label1")), QStringLiteral("2 Message(s) Waiting\n 0 New"));
  platform::Form& messager = Window("Messager");
  messager.show();
  messager.setCaption(QStringLiteral("FromText"), QStringLiteral("Ann"));
  messager.setCaption(QStringLiteral("MsgText"), QStringLiteral("Back at five"));
  messager.control<QPushButton>(QStringLiteral("Command1"))->click();
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u);
  EXPECT_EQ(fakes.messageBoxes->shown[0].title, QStringLiteral("Message Not Stored"));
  EXPECT_TRUE(fakes.messageBoxes->shown[0].text.contains(QStringLiteral("can not be written")));
  EXPECT_TRUE(messager.loaded());
  EXPECT_EQ(messager.caption(QStringLiteral("MsgText")), QStringLiteral("Back at five"));
  EXPECT_EQ(drive.read(kDataFile), stored);
}

// The reader pages through the messages; an edit or a delete that cannot be
// written says so, instead of claiming that there is no current record.
TEST_P(DataDiskFaultTest, TheReaderReadsAndSaysWhenItCannotWrite) {
  run.DataDir = QStringLiteral("C:\\GLIMMER");
  MountTheDataDisk();
  if (IsSkipped() || HasFatalFailure()) return;

  platform::Form& reader = Window("Reader");
  reader.show();
  EXPECT_EQ(reader.caption(QStringLiteral("FromText")), QStringLiteral("Visitor 1"));
  reader.setCaption(QStringLiteral("Message"), QStringLiteral("Edited"));
  reader.controlWidget(QStringLiteral("Data1"))->findChild<QToolButton*>(QStringLiteral("Next"))->click();
  reader.control<QPushButton>(QStringLiteral("Deleter"))->click();
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 2u);
  for (const platform::ShownMessage& box : fakes.messageBoxes->shown) {
    EXPECT_TRUE(box.text.contains(QStringLiteral("can not be written"))) << qPrintable(box.text);
  }
  EXPECT_EQ(fakes.messageBoxes->shown[1].title, QStringLiteral("Delete a Record"));
  EXPECT_EQ(drive.read(kDataFile), stored);
}

INSTANTIATE_TEST_SUITE_P(Disks, DataDiskFaultTest, ::testing::Values("read-only", "full"));

}  // namespace
