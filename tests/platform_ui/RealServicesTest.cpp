// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services themselves: message boxes, the pointer's single state,
// the random source, the instance lock, the queued Enter, the window
// operations, the control under the pointer, and End.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <set>

#include "platform/system/RunLockFile.h"
#include "platform/FakeServices.h"
#include "platform/Services.h"
#include "tests/platform_ui/TestForm.h"

namespace {

using platform::ControlKind;
using uitest::control;
using uitest::TestForm;

class RealServicesTest : public ::testing::Test {
 protected:
  RealServicesTest() { platform::installFakes(); }
  ~RealServicesTest() override { platform::installFakes(); }

  platform::Services real = platform::realServices();
};

// An environment variable as it was, put back at the end of the scope.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name)
      : name_(name), set_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
  ~SavedVariable() {
    if (set_) {
      qputenv(name_, value_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool set_;
  QByteArray value_;
};

std::vector<platform::ControlDesign> defaultButton() {
  auto ok = control("Command1", ControlKind::Button, 120, 120, 975, 495, "&OK");
  ok.isDefault = true;
  return {ok};
}

// Shows the window, counting its default button's clicks, and makes it the
// active window at once.
void openActive(TestForm& form, int& clicks) {
  form.onConnect = [&form, &clicks] { form.onClick(QStringLiteral("Command1"), [&clicks] { ++clicks; }); };
  form.show();
  QApplication::setActiveWindow(form.window());
}

TEST_F(RealServicesTest, MessageBoxesShowTheMappedIconAndButtonsAndReturnTheAnswer) {
  const struct {
    int flags;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton press;
    int answer;
  } cases[] = {
      {platform::MB_OK + platform::MB_ICONSTOP, QMessageBox::Critical, QMessageBox::Ok, platform::IDOK},
      {platform::MB_OK + platform::MB_ICONEXCLAMATION, QMessageBox::Warning, QMessageBox::Ok, platform::IDOK},
      {platform::MB_OK + platform::MB_ICONINFORMATION, QMessageBox::Information, QMessageBox::Ok, platform::IDOK},
      {platform::MB_OK, QMessageBox::NoIcon, QMessageBox::Ok, platform::IDOK},
      {platform::MB_YESNO + platform::MB_ICONQUESTION, QMessageBox::Question, QMessageBox::Yes, platform::IDYES},
      {platform::MB_YESNO + platform::MB_ICONQUESTION, QMessageBox::Question, QMessageBox::No, platform::IDNO},
  };
  for (const auto& c : cases) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      format = box->textFormat();
      box->button(c.press)->click();
    });
    const int answer = real.messageBoxes->show(QStringLiteral("<b>Are</b> you sure?"), c.flags,
                                               QStringLiteral("Are you sure?"));
    EXPECT_EQ(answer, c.answer) << c.flags;
    EXPECT_EQ(icon, c.icon) << c.flags;
    EXPECT_EQ(title, QStringLiteral("Are you sure?"));
    EXPECT_EQ(text, QStringLiteral("<b>Are</b> you sure?"));
    EXPECT_EQ(format, Qt::PlainText) << "stored texts are never read as markup";
  }
}

TEST_F(RealServicesTest, ABoxThatDoesNotWaitLeavesInputToEveryWindowAndGoesWithItsOwner) {
  auto* owner = new QWidget;
  owner->show();
  real.messageBoxes->notify(QStringLiteral("<b>Error</b> retrieving Quote"), platform::MB_OK,
                            QStringLiteral("Glimmerby"), owner);
  auto* box = owner->findChild<QMessageBox*>();
  ASSERT_NE(box, nullptr) << "notify returned before the box was made";
  QPointer<QMessageBox> watch(box);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), QStringLiteral("<b>Error</b> retrieving Quote"));
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Glimmerby"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no window is kept from its input";
  delete owner;
  EXPECT_TRUE(watch.isNull());
}

// Without an X server (the offscreen platform) a run is one per user and
// display through a lock file in a fixed place: what XDG_RUNTIME_DIR either
// start sees does not matter, and the claim goes with its holder.
TEST_F(RealServicesTest, WithoutXTheRunGuardLocksAFileKeyedByUserAndDisplay) {
  const SavedVariable savedDisplay("DISPLAY");
  const SavedVariable savedRuntime("XDG_RUNTIME_DIR");
  const QByteArray display = ":guard-test-" + QByteArray::number(QCoreApplication::applicationPid());
  qputenv("DISPLAY", display);
  qputenv("XDG_RUNTIME_DIR", "/tmp/one-runtime-dir");
  auto first = platform::makeX11RunGuard();
  EXPECT_FALSE(first->previousInstance());
  EXPECT_FALSE(first->previousInstance()) << "its own claim does not count";
  qunsetenv("XDG_RUNTIME_DIR");
  auto second = platform::makeX11RunGuard();
  EXPECT_TRUE(second->previousInstance()) << "a start without XDG_RUNTIME_DIR found no run";
  qputenv("DISPLAY", display + "-other");
  EXPECT_FALSE(platform::makeX11RunGuard()->previousInstance()) << "another display has a run of its own";
  qputenv("DISPLAY", display);
  first.reset();
  EXPECT_FALSE(platform::makeX11RunGuard()->previousInstance()) << "the claim outlived its holder";

  for (const QByteArray& name : {display, display + "-other"}) {
    QFile::remove(platform::RunLockFile(QString::fromLatin1(name)).path());
  }
}

TEST_F(RealServicesTest, ThePointerIsOneStateNotAStack) {
  platform::ScreenPointer& pointer = *real.pointer;
  pointer.set(platform::PointerShape::Hourglass);
  pointer.set(platform::PointerShape::Hourglass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(pointer.current(), platform::PointerShape::Hourglass);
  pointer.set(platform::PointerShape::Default);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(pointer.current(), platform::PointerShape::Default);
  pointer.set(platform::PointerShape::Default);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(RealServicesTest, RandomNumbersLieInZeroToOneAndReseedingChangesThem) {
  platform::RandomSource& random = *real.random;
  std::set<double> firsts;
  for (int run = 0; run < 20; ++run) {
    random.randomize();
    firsts.insert(random.rnd());
    for (int draw = 0; draw < 500; ++draw) {
      const double r = random.rnd();
      ASSERT_GE(r, 0.0);
      ASSERT_LT(r, 1.0);
    }
  }
  EXPECT_EQ(firsts.size(), 20u) << "reseeding in quick succession still gives new draws";
}

TEST_F(RealServicesTest, TheQueuedEnterReachesTheWindowActiveWhenItIsHandled) {
  int firstClicks = 0, secondClicks = 0;
  TestForm first(defaultButton(), {}, QStringLiteral("A"));
  openActive(first, firstClicks);
  real.keys->queueEnter();
  EXPECT_EQ(firstClicks, 0) << "queued, not sent";
  QCoreApplication::processEvents();
  EXPECT_EQ(firstClicks, 1);

  TestForm second(defaultButton(), {}, QStringLiteral("B"));
  real.keys->queueEnter();
  openActive(second, secondClicks);
  QCoreApplication::processEvents();
  EXPECT_EQ(firstClicks, 1);
  EXPECT_EQ(secondClicks, 1);
}

TEST_F(RealServicesTest, TopmostAndSystemModalKeepTheWindowWhereItIs) {
  platform::FormDesign design;
  design.border = platform::Border::None;
  design.width = 3000;
  design.height = 600;
  TestForm form({}, design);
  form.move(1500, 3000);
  form.show();
  const QRect before = form.window()->geometry();

  real.windows->makeTopmost(form.window());
  real.windows->makeTopmost(form.window());
  EXPECT_TRUE(form.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(form.window()->isVisible());
  EXPECT_EQ(form.window()->geometry(), before);

  real.windows->setSysModal(form.window());
  EXPECT_EQ(form.window()->windowModality(), Qt::ApplicationModal);
  EXPECT_TRUE(form.window()->isVisible());
  EXPECT_EQ(form.window()->geometry(), before);
  EXPECT_EQ(QApplication::activeModalWidget(), form.window());

  real.windows->makeTopmost(nullptr);
  real.windows->setSysModal(nullptr);
}

platform::FormDesign runTime(platform::WindowRole role, int width = 3840, int height = 1710) {
  platform::FormDesign design = uitest::sized(width, height);
  design.role = role;
  return design;
}

// The windows of the running saver stacked and focused by the program itself,
// here on the offscreen platform, where the toolkit's raise and activation
// stand in for the X server's.
TEST_F(RealServicesTest, AdoptedWindowsBypassTheWindowManagerAndTheLastOneUpHasTheFocus) {
  platform::installServices(platform::realServices());
  TestForm blank({}, runTime(platform::WindowRole::Backdrop), QStringLiteral("BlankForm"));
  TestForm menu({}, runTime(platform::WindowRole::Dialog, 2790, 2235), QStringLiteral("Feature"));
  TestForm config({}, uitest::sized(), QStringLiteral("Config"));
  platform::WindowSystem& windows = *platform::services().windows;

  blank.show();
  menu.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.window()->isActiveWindow(); })) << "the menu has no focus";
  for (TestForm* form : {&blank, &menu}) {
    const Qt::WindowFlags flags = form->window()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::BypassWindowManagerHint)) << qPrintable(form->name());
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint)) << qPrintable(form->name());
  }
  EXPECT_EQ(windows.roleOf(menu.window()), platform::WindowRole::Dialog);
  EXPECT_EQ(windows.roleOf(config.window()), platform::WindowRole::Managed);
  EXPECT_FALSE(config.window()->windowFlags().testFlag(Qt::BypassWindowManagerHint));

  TestForm pass({}, runTime(platform::WindowRole::Dialog), QStringLiteral("Pass"));
  pass.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return pass.window()->isActiveWindow(); })) << "the dialog has no focus";
  pass.unload();
  EXPECT_TRUE(QTest::qWaitFor([&] { return menu.window()->isActiveWindow(); }))
      << "the focus did not go back to the menu";
}

// A message box over a window of the running saver is one of them: no frame
// from a window manager, its title in a strip of its own, over its window or,
// over the blank screen, in the middle of the primary monitor; when it closes
// the window under it has the focus again.
TEST_F(RealServicesTest, AMessageBoxOverARunTimeWindowIsOneOfThemAndGivesTheFocusBack) {
  platform::installServices(platform::realServices());
  TestForm blank({}, runTime(platform::WindowRole::Backdrop), QStringLiteral("BlankForm"));
  blank.show();
  TestForm dialog({}, runTime(platform::WindowRole::Dialog), QStringLiteral("Pass"));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.window()->isActiveWindow(); }));

  const auto boxOver = [](TestForm& owner, QPoint wantedCentre, bool focusBack) {
    const std::string over = owner.name().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.window()->isActiveWindow(); })) << over;
    Qt::WindowFlags flags;
    QPoint centre;
    QColor title;
    QString name;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      flags = box->windowFlags();
      centre = box->geometry().center();
      name = box->windowTitle();
      title = box->grab().toImage().pixelColor(4, 4);
      box->button(QMessageBox::Ok)->click();
    });
    platform::services().messageBoxes->show(QStringLiteral("Oops! Wrong password.\nPlease try again."),
                                            platform::MB_OK + platform::MB_ICONEXCLAMATION, QStringLiteral("Oops!"));
    EXPECT_TRUE(flags.testFlag(Qt::BypassWindowManagerHint)) << over;
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint)) << over;
    EXPECT_EQ(name, QStringLiteral("Oops!")) << over;
    EXPECT_EQ(title, QColor(0, 0, 128)) << over << ": no title strip";
    EXPECT_LE((centre - wantedCentre).manhattanLength(), 2) << over;
    if (focusBack) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return owner.window()->isActiveWindow(); }))
          << over << ": the focus did not come back";
    }
  };
  boxOver(dialog, dialog.window()->geometry().center(), true);
  // Over the blank screen, which leaves the focus where it is.
  dialog.unload();
  blank.window()->activateWindow();
  boxOver(blank, platform::services().monitors->primary().center(), false);
}

// While the saver runs, a box that belongs to none of its windows (the run
// cannot start: no blank screen yet) is one of the run's all the same, and
// holds the input while it waits, unless the blank screen holds it already.
// Outside a run the same box is an ordinary window.
TEST_F(RealServicesTest, InARunABoxOverNoWindowIsTheRunsAndHoldsTheInputWhileItWaits) {
  platform::Services set = platform::realServices();
  auto lock = std::make_unique<platform::FakeInputLock>();
  platform::FakeInputLock& input = *lock;
  set.inputLock = std::move(lock);
  platform::installServices(std::move(set));
  platform::WindowSystem& windows = *platform::services().windows;

  struct Seen {
    bool bypassesTheWindowManager = false;
    platform::WindowRole role = platform::WindowRole::Managed;
    bool inputWanted = false;
    QString lockedOn;
    QPoint centre;
  };
  const auto showBox = [&] {
    Seen seen;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen = {box->windowFlags().testFlag(Qt::BypassWindowManagerHint), windows.roleOf(box), input.wanted(),
              input.window, box->geometry().center()};
      box->button(QMessageBox::Ok)->click();
    });
    platform::services().messageBoxes->show(QStringLiteral("Sorry, but the Glimmerby data file can not be found."),
                                            platform::MB_OK + platform::MB_ICONSTOP, QStringLiteral("Uh oh!"));
    return seen;
  };

  const Seen outside = showBox();
  EXPECT_FALSE(outside.bypassesTheWindowManager);
  EXPECT_FALSE(outside.inputWanted);

  windows.setRunMode(true);
  const Seen early = showBox();
  EXPECT_TRUE(early.bypassesTheWindowManager);
  EXPECT_EQ(early.role, platform::WindowRole::MessageBox);
  EXPECT_TRUE(early.inputWanted);
  EXPECT_LE((early.centre - platform::services().monitors->primary().center()).manhattanLength(), 2);
  EXPECT_FALSE(input.wanted()) << "the box let the input go when it closed";

  TestForm blank({}, runTime(platform::WindowRole::Backdrop), QStringLiteral("BlankForm"));
  blank.show();
  input.lock(blank.window(), nullptr);
  const Seen overRun = showBox();
  EXPECT_EQ(overRun.lockedOn, QStringLiteral("BlankForm"));
  EXPECT_TRUE(input.wanted()) << "the blank screen's lock stays";
  windows.setRunMode(false);
}

// An ordinary window that closes with the focus gives it back to the window
// it came up over, or past one that is gone in between to the one before.
// While a window of the running saver is up, the focus stays with the run.
TEST_F(RealServicesTest, AWindowThatClosesWithTheFocusGivesItBackToTheOneItCameFrom) {
  const auto activate = [](QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
  };
  QWidget dialog, editor, entry;
  ASSERT_TRUE(activate(dialog));
  ASSERT_TRUE(activate(editor));
  ASSERT_TRUE(activate(entry));
  entry.hide();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&editor)) << "the window it came from";
  ASSERT_TRUE(activate(entry));
  editor.hide();
  entry.hide();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog)) << "the editor is gone: the dialog";

  ASSERT_TRUE(activate(editor));
  QWidget blank;
  real.windows->adopt(&blank, platform::WindowRole::Backdrop);
  blank.show();
  editor.hide();
  QTest::qWait(50);
  EXPECT_FALSE(dialog.isActiveWindow()) << "the run keeps the keyboard";
}

TEST_F(RealServicesTest, TheControlUnderThePointerCountsLabelsAsTheirPanelAndPartsAsTheirControl) {
  auto panel = control("Panel3D5", ControlKind::Panel, 120, 120, 3000, 1500);
  auto label = control("Label3", ControlKind::Label, 120, 120, 1500, 300, "Quote to display");
  label.parent = QStringLiteral("Panel3D5");
  auto text = control("Text2", ControlKind::TextBox, 120, 1800, 3000, 1200);
  text.multiLine = true;
  TestForm form({panel, label, text, control("BtnOK", ControlKind::Button, 3300, 120, 1200, 495, "OK")});
  form.onLoad = [&] {
    auto* combo = new QComboBox(form.window());
    combo->setObjectName(QStringLiteral("Combo1"));
    combo->setEditable(true);
    combo->setGeometry(300, 0, 150, 25);
    auto* line = new QFrame(form.controlWidget(QStringLiteral("Panel3D5")));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(10, 60, 100, 4);
  };
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));

  auto at = [&](QWidget* widget, QPoint inside) { return real.windows->controlAt(widget->mapToGlobal(inside)); };
  QWidget* panelWidget = form.controlWidget(QStringLiteral("Panel3D5"));
  QWidget* labelWidget = form.controlWidget(QStringLiteral("Label3"));
  auto* textWidget = form.control<QPlainTextEdit>(QStringLiteral("Text2"));
  auto* combo = form.control<QComboBox>(QStringLiteral("Combo1"));

  EXPECT_EQ(at(labelWidget, QPoint(5, 5)), panelWidget);
  EXPECT_EQ(at(panelWidget, QPoint(50, 62)), panelWidget) << "a line counts as its panel";
  EXPECT_EQ(at(textWidget->viewport(), QPoint(5, 5)), textWidget);
  EXPECT_EQ(at(textWidget->verticalScrollBar(), QPoint(3, 10)), textWidget);
  EXPECT_EQ(at(combo->lineEdit(), QPoint(5, 5)), combo);
  EXPECT_EQ(at(form.controlWidget(QStringLiteral("BtnOK")), QPoint(5, 5)), form.controlWidget(QStringLiteral("BtnOK")));
  EXPECT_EQ(at(form.window(), QPoint(form.window()->width() - 2, form.window()->height() - 2)), form.window());
}

TEST_F(RealServicesTest, EndDestroysEveryLoadedWindowWithoutUnloadHandlers) {
  TestForm loaded({}, {}, QStringLiteral("Banner"));
  TestForm notLoaded({}, {}, QStringLiteral("Reader"));
  platform::registerForm(loaded);
  platform::registerForm(notLoaded);
  loaded.show();

  EXPECT_FALSE(real.programEnd->ended());
  real.programEnd->end();
  EXPECT_TRUE(real.programEnd->ended());
  EXPECT_FALSE(loaded.loaded());
  EXPECT_EQ(loaded.unloads, 0);
  EXPECT_FALSE(notLoaded.loaded());

  // Ended before the event loop runs, the loop still stops as soon as it
  // starts. The guard timer only fires when it does not.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(10000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_EQ(real.programEnd->exitStatus(), 0);
}

TEST_F(RealServicesTest, EndAfterAnErrorEndsTheEventLoopWithStatusOne) {
  real.programEnd->endAfterError();
  EXPECT_TRUE(real.programEnd->ended());
  EXPECT_EQ(real.programEnd->exitStatus(), 1);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
  guard.start(10000);
  EXPECT_EQ(QCoreApplication::exec(), 1);
}

}  // namespace
