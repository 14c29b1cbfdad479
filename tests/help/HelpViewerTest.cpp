// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer as WinHelp and OpenWithShell reach it: the contents, a
// topic by its context number, the keyword search filtered as the user types,
// links and Back, and the files it refuses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include "platform/FakeServices.h"
#include "platform/help/HelpViewer.h"
#include "platform/system/Launch.h"
#include "platform/system/System.h"
#include "tests/support/DriveFixture.h"

namespace {

using platform::HELP_CONTENTS;
using platform::HELP_CONTEXT;
using platform::HELP_PARTIALKEY;
using platform::HELP_QUIT;

const QString kHelpFile = QStringLiteral("C:\\GLIMMER\\glimrby.hlp");

const QByteArray kHelp =
    "GLIMMERBY HELP 1\n"
    "Title: Test Help\n"
    "@topic 10 Overview\n"
    "@keywords overview\n"
    "Start here; the [password](topic:2) has its own page.\n"
    "@topic 1 Configuration\n"
    "@keywords settings; password option\n"
    "All settings.\n"
    "@topic 2 Password dialog\n"
    "@keywords password; Password option\n"
    "Set the password.\n";

class HelpViewerTest : public ::testing::Test {
 protected:
  HelpViewerTest() { drive.file(QStringLiteral("C:\\GLIMMER\\GLIMRBY.HLP"), kHelp); }

  bool Help(platform::HelpCommand command, platform::HelpData data = {}, QWidget* owner = nullptr) {
    return viewer->winHelp(owner, kHelpFile, command, data);
  }
  static QWidget* Window() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QLatin1String("HelpWindow")) return widget;
    }
    return nullptr;
  }
  template <class T>
  static T* Part(const char* name) {
    return Window()->findChild<T*>(QString::fromLatin1(name));
  }
  static QString Shown() { return Part<QTextBrowser>("TopicView")->toPlainText(); }
  static QStringList VisibleKeywords() {
    auto* list = Part<QListWidget>("Keywords");
    QStringList shown;
    for (int row = 0; row < list->count(); ++row) {
      if (!list->isRowHidden(row)) shown << list->item(row)->text();
    }
    return shown;
  }
  static QStringList Found() {
    auto* list = Part<QListWidget>("TopicsFound");
    QStringList titles;
    for (int row = 0; row < list->count(); ++row) titles << list->item(row)->text();
    return titles;
  }

  platform::Fakes& fakes = platform::installFakes();
  fixture::Drive drive;
  std::unique_ptr<platform::HelpViewer> viewer = platform::makeHelpWindowViewer();
};

TEST_F(HelpViewerTest, ContextNumbersOpenTheirTopicAndUnknownOnesTheContents) {
  ASSERT_TRUE(Help(HELP_CONTEXT, {.context = 2}));
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->isVisible());
  EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Test Help"));
  EXPECT_TRUE(Shown().startsWith(QStringLiteral("Password dialog"))) << Shown().toStdString();
  EXPECT_TRUE(Shown().contains(QStringLiteral("Set the password.")));
  EXPECT_EQ(Part<QListWidget>("Contents")->currentItem()->text(), QStringLiteral("Password dialog"));

  ASSERT_TRUE(Help(HELP_CONTEXT, {.context = 99}));
  EXPECT_TRUE(Shown().startsWith(QStringLiteral("Overview")));
  ASSERT_TRUE(Help(HELP_CONTENTS));
  EXPECT_EQ(Part<QTabWidget>("Tabs")->currentIndex(), 0);
  EXPECT_EQ(Part<QListWidget>("Contents")->count(), 3);
  EXPECT_TRUE(Shown().startsWith(QStringLiteral("Overview")));

  EXPECT_TRUE(Help(HELP_QUIT));
  EXPECT_FALSE(Window()->isVisible());
}

TEST_F(HelpViewerTest, KeywordSearchFiltersAsTheUserTypesAndGoesToTheTopic) {
  ASSERT_TRUE(Help(HELP_PARTIALKEY, {.key = QString()}));
  EXPECT_EQ(Part<QTabWidget>("Tabs")->currentIndex(), 1);
  auto* box = Part<QLineEdit>("SearchBox");
  EXPECT_TRUE(box->text().isEmpty());
  // One entry per keyword whatever its letter case, in alphabetical order.
  EXPECT_EQ(VisibleKeywords(), (QStringList{"overview", "password", "password option", "settings"}));

  QTest::keyClicks(box, QStringLiteral("PASS"));
  EXPECT_EQ(VisibleKeywords(), (QStringList{"password", "password option"}));
  EXPECT_EQ(Found(), (QStringList{"Password dialog"}));
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(Found(), (QStringList{"Configuration", "Password dialog"}));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_TRUE(Shown().startsWith(QStringLiteral("Configuration")));

  QTest::keyClicks(box, QStringLiteral("xyz"));
  EXPECT_TRUE(VisibleKeywords().isEmpty());
  EXPECT_TRUE(Found().isEmpty());
}

TEST_F(HelpViewerTest, LinksLeadToTopicsAndBackReturns) {
  ASSERT_TRUE(Help(HELP_CONTENTS));
  auto* view = Part<QTextBrowser>("TopicView");
  Q_EMIT view->anchorClicked(QUrl(QStringLiteral("topic:2")));
  EXPECT_TRUE(Shown().startsWith(QStringLiteral("Password dialog")));
  Q_EMIT view->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
  EXPECT_TRUE(Shown().startsWith(QStringLiteral("Password dialog")));
  Part<QPushButton>("BackButton")->click();
  EXPECT_TRUE(Shown().startsWith(QStringLiteral("Overview")));
}

// Without a window manager to place it, the help comes up whole in the
// middle of the primary monitor, and it closes by Esc or by its Close button.
TEST_F(HelpViewerTest, TheHelpComesUpOnThePrimaryMonitorAndClosesByEscOrClose) {
  const QRect primary(1000, 100, 800, 500);
  fakes.monitors->set(QRect(0, 0, 1800, 600), primary);
  for (const bool byEsc : {true, false}) {
    ASSERT_TRUE(Help(HELP_CONTENTS));
    QWidget* window = Window();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(primary.contains(window->geometry())) << "placed at " << window->x() << "," << window->y();
    EXPECT_LE((window->geometry().center() - primary.center()).manhattanLength(), 2);
    if (byEsc) {
      QTest::keyClick(Part<QLineEdit>("SearchBox"), Qt::Key_Escape);
    } else {
      Part<QPushButton>("CloseButton")->click();
    }
    EXPECT_FALSE(window->isVisible()) << (byEsc ? "Esc" : "Close");
  }
}

TEST_F(HelpViewerTest, MissingAndDamagedFilesShowNothing) {
  EXPECT_FALSE(viewer->winHelp(nullptr, QStringLiteral("C:\\GLIMMER\\NONE.HLP"), HELP_CONTENTS, {}));
  EXPECT_FALSE(viewer->winHelp(nullptr, QStringLiteral("D:\\GLIMRBY.HLP"), HELP_CONTENTS, {}));
  drive.file(QStringLiteral("C:\\GLIMMER\\GLIMRBY.HLP"), "GLIMMERBY HELP 1\n@topic Title\n");
  EXPECT_FALSE(Help(HELP_CONTEXT, {.context = 1}));
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(HelpViewerTest, HelpAskedFromAModalTopmostDialogIsUsableOverIt) {
  QWidget dialog;
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  ASSERT_TRUE(Help(HELP_CONTEXT, {.context = 2}, &dialog));
  EXPECT_TRUE(Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(Window()->windowModality(), Qt::ApplicationModal);
  dialog.hide();
  ASSERT_TRUE(Help(HELP_CONTEXT, {.context = 1}));
  EXPECT_FALSE(Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(Window()->windowModality(), Qt::NonModal);
}

// The real services open a ".HLP" file in the help viewer, with start codes
// as the desktop's opener gives them.
TEST_F(HelpViewerTest, OpenWithShellOnAHelpFileOpensTheContents) {
  platform::installServices(platform::realServices());
  EXPECT_EQ(platform::openWithAssociation(QStringLiteral("C:\\GLIMMER\\GLIMRBY.HLP"), QStringLiteral("C:\\")),
            platform::kStarted);
  QWidget* shown = Window();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(Shown().startsWith(QStringLiteral("Overview")));

  drive.file(QStringLiteral("C:\\GLIMMER\\BROKEN.HLP"), "not help");
  EXPECT_EQ(platform::openWithAssociation(QStringLiteral("C:\\GLIMMER\\BROKEN.HLP"), QStringLiteral("C:\\")),
            platform::kBadFormat);
  EXPECT_EQ(platform::openWithAssociation(QStringLiteral("C:\\GLIMMER\\NONE.HLP"), QStringLiteral("C:\\")),
            platform::kFileNotFound);
  platform::installFakes();
  platform::setHelpViewer({});
}

}  // namespace
