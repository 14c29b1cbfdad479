// SPDX-License-Identifier: GPL-3.0-or-later
// The screen cover's password box on a black window that holds the keyboard
// focus, as the cover does: a grey box with its message in the middle of the
// monitor, one star a typed character, and what was typed handed over on
// Enter, typed as a person does with xdotool. Nothing of the clipboard or
// the primary selection gets in, however it is pasted.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "platform/desktop/CoverPasswordBox.h"
#include "platform/desktop/XcbClient.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/ScreenCheck.h"

namespace e2e {
namespace {

constexpr QRgb kGrey = qRgb(192, 192, 192);
constexpr QRgb kWhite = qRgb(255, 255, 255);
const QString kAsk = QStringLiteral("The screen stays locked: type the password and press Enter.");
const QString kPasted = QStringLiteral("pasted");

// xdotool run while this process's event loop goes on, as the cover's does:
// the box reads each key, and each change of the keymap that xdotool makes
// for a character the keymap lacks, as it comes.
bool xdotoolLive(const QStringList& arguments) {
  QProcess tool;
  QEventLoop loop;
  QObject::connect(&tool, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  tool.start(QStringLiteral("xdotool"), arguments);
  if (!tool.waitForStarted()) return false;
  loop.exec();
  return tool.state() == QProcess::NotRunning && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The bounds of the pixels of that colour in the area.
std::optional<QRect> boundsOf(const QImage& screen, QRgb colour, const QRect& area) {
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((screen.pixel(x, y) & RGB_MASK) == (colour & RGB_MASK)) bounds |= QRect(x, y, 1, 1);
  if (bounds.isEmpty()) return std::nullopt;
  return bounds;
}

// The runs of columns of the entry with dark pixels in them: the stars and
// the caret.
int markedRuns(const QImage& screen, const QRect& entry) {
  int runs = 0;
  bool inRun = false;
  for (int x = entry.left(); x <= entry.right(); ++x) {
    bool dark = false;
    for (int y = entry.top(); y <= entry.bottom() && !dark; ++y) dark = qGray(screen.pixel(x, y)) < 100;
    runs += dark && !inRun ? 1 : 0;
    inRun = dark;
  }
  return runs;
}

// Text held as the clipboard and as the primary selection while it lives.
class HeldSelections {
 public:
  bool hold(const QString& text) {
    for (const char* selection : {"clipboard", "primary"}) {
      auto& holder = holders_.emplace_back(std::make_unique<QProcess>());
      holder->start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                              QString::fromLatin1(selection), QStringLiteral("-i")});
      if (!holder->waitForStarted()) return false;
      holder->write(text.toUtf8());
      holder->closeWriteChannel();
    }
    QString held;
    return pollUntil([&] { return xclipOut(&held) && held == text; }, 5000);
  }
  ~HeldSelections() {
    for (auto& holder : holders_) {
      holder->kill();
      holder->waitForFinished();
    }
  }

 private:
  static bool xclipOut(QString* text) {
    QProcess reader;
    reader.start(QStringLiteral("xclip"),
                 {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("primary")});
    if (!reader.waitForFinished(3000)) return false;
    *text = QString::fromUtf8(reader.readAllStandardOutput());
    return true;
  }

  std::vector<std::unique_ptr<QProcess>> holders_;
};

// A black window over the whole screen that holds the keyboard focus, with
// the box on its connection: every event of the connection goes to the box.
class CoverPasswordBoxRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client_.connected()) << qPrintable(client_.error());
    xcb_connection_t* connection = client_.connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    screen_ = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    cover_ = xcb_generate_id(connection);
    const uint32_t values[] = {screen->black_pixel, 1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, cover_, client_.root(), 0, 0, screen_.width(), screen_.height(),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(connection, cover_);
    box_ = std::make_unique<platform::CoverPasswordBox>(connection, cover_);
    client_.onEvent([this](const xcb_generic_event_t& event) { claimed_ += box_->handle(event) ? 1 : 0; });
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, cover_, XCB_CURRENT_TIME);
    client_.flush();
    ASSERT_TRUE(movePointer(10, 10));
    ASSERT_TRUE(pollUntil(
        [this] { return pixelsOf(grabScreen(), screen_, qRgb(0, 0, 0)) == screen_.width() * screen_.height(); }, 5000))
        << "the black cover did not come up";
  }

  void TearDown() override {
    client_.onEvent(nullptr);
    box_.reset();
    xcb_destroy_window(client_.connection(), cover_);
    client_.flush();
  }

  void ask(const QString& message, const QRect& monitor) {
    box_->ask(
        message, [this](const QString& entry) { entries_.append(entry); }, monitor);
    client_.flush();
  }

  // The grey box once it is drawn: its bounds, with text in it.
  std::optional<QRect> drawnBox(const QRect& monitor, QImage* screen) {
    std::optional<QRect> box;
    pollUntil(
        [&] {
          *screen = grabScreen();
          box = boundsOf(*screen, kGrey, monitor);
          return box && greyWindowPainted(*screen, *box);
        },
        5000, 50);
    return box;
  }

  // The white entry inside the box, without its frame.
  std::optional<QRect> entryIn(const QRect& box) {
    std::optional<QRect> entry;
    pollUntil([&] { return (entry = boundsOf(grabScreen(), kWhite, box)).has_value(); }, 5000, 50);
    return entry;
  }

  bool entriesBecome(const QStringList& expected) {
    return pollUntil([&] { return entries_ == expected; }, 5000, 20);
  }

  platform::XcbClient client_;
  xcb_window_t cover_ = XCB_NONE;
  QRect screen_;
  std::unique_ptr<platform::CoverPasswordBox> box_;
  QStringList entries_;
  int claimed_ = 0;
};

// Above another child of the cover that came up after the box was made.
TEST_F(CoverPasswordBoxRun, AGreyBoxWithTheMessageStandsInTheMiddleOfTheMonitorUntilClosed) {
  const QRect right(screen_.width() / 2, 0, screen_.width() / 2, screen_.height() / 2);
  xcb_connection_t* connection = client_.connection();
  const xcb_window_t other = xcb_generate_id(connection);
  const uint32_t dark[] = {0x202020};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, other, cover_, 0, 0, screen_.width(), screen_.height(), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, dark);
  xcb_map_window(connection, other);
  for (const QRect& monitor : {screen_, right}) {
    ask(kAsk, monitor);
    QImage screen;
    const std::optional<QRect> box = drawnBox(screen_, &screen);
    ASSERT_TRUE(box) << "no grey box with text on the cover";
    EXPECT_EQ(box->width(), 420);
    EXPECT_GE(box->height(), 60);
    EXPECT_LE((box->center() - monitor.center()).manhattanLength(), 2) << "not in the middle of the monitor";
    QRect centre(0, 0, 300, 60);
    centre.moveCenter(monitor.center());
    EXPECT_TRUE(greyWindowPainted(screen, centre));
    EXPECT_TRUE(entryIn(*box)) << "no entry in the box";
    if (monitor == screen_) screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-cover-password-box.png"));
  }

  // Moved with its monitor.
  box_->place(screen_);
  client_.flush();
  QImage screen;
  const std::optional<QRect> moved = drawnBox(screen_, &screen);
  ASSERT_TRUE(moved);
  EXPECT_LE((moved->center() - screen_.center()).manhattanLength(), 2);

  box_->close();
  client_.flush();
  EXPECT_FALSE(box_->shown());
  EXPECT_TRUE(pollUntil([this] { return !boundsOf(grabScreen(), kGrey, screen_); }, 5000)) << "the box stayed";
}

// Dark pixels in the columns from left to right of the area.
bool darkIn(const QImage& screen, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(screen.pixel(x, y)) < 100) return true;
  return false;
}

// Words wrap inside the margins, a word wider than the box breaks at its
// edge, and a character the font cannot draw stands as '?'.
TEST_F(CoverPasswordBoxRun, ALongMessageWrapsInsideTheBox) {
  const QString message = QStringLiteral(
                              "The data file cannot be read (Ünïcödé ✓ €), so the screen stays locked "
                              "until the password is given.\nLonger: ") +
                          QString(120, QLatin1Char('W')) + QStringLiteral(" and the end.");
  ask(message, screen_);
  QImage screen;
  const std::optional<QRect> box = drawnBox(screen_, &screen);
  ASSERT_TRUE(box);
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-cover-password-long.png"));
  EXPECT_EQ(box->width(), 420);
  EXPECT_GT(box->height(), 140) << "the message did not wrap";
  EXPECT_LE((box->center() - screen_.center()).manhattanLength(), 2);
  EXPECT_FALSE(darkIn(screen, QRect(box->left(), box->top(), 15, box->height()))) << "text in the left margin";
  EXPECT_FALSE(darkIn(screen, QRect(box->right() - 14, box->top(), 15, box->height()))) << "text in the right margin";
  EXPECT_TRUE(entryIn(*box));
}

TEST_F(CoverPasswordBoxRun, EachTypedCharacterShowsAsOneStarAndTheTypedTextNowhere) {
  ask(kAsk, screen_);
  QImage screen;
  const std::optional<QRect> box = drawnBox(screen_, &screen);
  ASSERT_TRUE(box);
  const std::optional<QRect> entry = entryIn(*box);
  ASSERT_TRUE(entry);
  const int messageDark = markedRuns(screen, QRect(box->left(), box->top(), box->width(), entry->top() - box->top()));
  EXPECT_EQ(markedRuns(screen, *entry), 1) << "the empty entry holds more than its caret";
  ASSERT_TRUE(xdotoolLive({QStringLiteral("type"), QStringLiteral("mWm")}));
  EXPECT_TRUE(pollUntil([&] { return markedRuns(screen = grabScreen(), *entry) == 4; }, 5000, 50))
      << "not three stars and the caret: " << markedRuns(screen, *entry);
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-cover-password-typed.png"));
  EXPECT_EQ(markedRuns(screen, QRect(box->left(), box->top(), box->width(), entry->top() - box->top())), messageDark)
      << "the message changed as keys were typed";
  ASSERT_TRUE(xdotoolLive({QStringLiteral("key"), QStringLiteral("Return")}));
  EXPECT_TRUE(entriesBecome({QStringLiteral("mWm")}));
  EXPECT_TRUE(pollUntil([&] { return markedRuns(grabScreen(), *entry) == 1; }, 5000, 50)) << "Enter left stars";
}

// What is typed, as keys, before Return, and what the box hands over.
struct Typing {
  const char* name;
  std::vector<QStringList> keys;
  QString entry;
};

void PrintTo(const Typing& typing, std::ostream* out) { *out << typing.name; }

QStringList typed(const QString& text) { return {QStringLiteral("type"), text}; }
QStringList key(const QString& name) { return {QStringLiteral("key"), name}; }

class CoverPasswordBoxTyping : public CoverPasswordBoxRun, public testing::WithParamInterface<Typing> {};

TEST_P(CoverPasswordBoxTyping, EnterHandsOverWhatWasTyped) {
  HeldSelections selections;
  ASSERT_TRUE(selections.hold(kPasted)) << "the clipboard and the selection could not be set";
  ask(kAsk, screen_);
  QImage screen;
  const std::optional<QRect> box = drawnBox(screen_, &screen);
  ASSERT_TRUE(box);
  ASSERT_TRUE(movePointer(box->center().x(), box->bottom() - 20));
  for (const QStringList& keys : GetParam().keys) ASSERT_TRUE(xdotoolLive(keys)) << qPrintable(keys.join(' '));
  ASSERT_TRUE(xdotoolLive(key(QStringLiteral("Return"))));
  EXPECT_TRUE(entriesBecome({GetParam().entry})) << "got: " << qPrintable(entries_.join(QStringLiteral(" | ")));
  EXPECT_TRUE(box_->shown());
}

INSTANTIATE_TEST_SUITE_P(
    Typed, CoverPasswordBoxTyping,
    testing::Values(
        Typing{"PlainAscii", {typed(QStringLiteral("Open Sesame, 42!"))}, QStringLiteral("Open Sesame, 42!")},
        // Keys the keymap lacks xdotool binds to a spare keycode for the
        // moment; X reads a lone capital there as its small letter.
        Typing{"LettersBeyondAscii",
               {typed(QStringLiteral("käse für ødegård, 5 €"))},
               QStringLiteral("käse für ødegård, 5 €")},
        Typing{"DeadKeysCompose",
               {key(QStringLiteral("dead_acute")), typed(QStringLiteral("e")), key(QStringLiteral("dead_diaeresis")),
                typed(QStringLiteral("u")), typed(QStringLiteral("s"))},
               QStringLiteral("éüs")},
        Typing{"BackSpaceErasesTheLastCharacter",
               {typed(QStringLiteral("ab€😀ä")), key(QStringLiteral("BackSpace")), key(QStringLiteral("BackSpace")),
                key(QStringLiteral("BackSpace")), typed(QStringLiteral("x"))},
               QStringLiteral("abx")},
        Typing{"EscapeEmptiesTheEntry",
               {typed(QStringLiteral("wrong")), key(QStringLiteral("Escape")), typed(QStringLiteral("right"))},
               QStringLiteral("right")},
        Typing{"NoPasteAndNoControlCharacters",
               {typed(QStringLiteral("a")),
                key(QStringLiteral("ctrl+v")),
                key(QStringLiteral("shift+Insert")),
                {QStringLiteral("click"), QStringLiteral("2")},
                key(QStringLiteral("ctrl+h")),
                key(QStringLiteral("alt+x")),
                key(QStringLiteral("Tab")),
                key(QStringLiteral("Delete")),
                typed(QStringLiteral("b"))},
               QStringLiteral("ab")},
        Typing{
            "AtMost256WholeCharacters",
            {{QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("2"), QString(255, QLatin1Char('a'))},
             typed(QStringLiteral("😀öz"))},
            QString(255, QLatin1Char('a')) + QStringLiteral("😀")},
        Typing{"AnEmptyEntry", {}, QString()}),
    [](const testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

// The box of a wrong password turns into a wait from its own handler, as the
// watcher's does: the message only, in a box as large, and keys typed do
// nothing, until the box asks again.
TEST_F(CoverPasswordBoxRun, AWaitTakesNoKeysAndTheNextAskStartsEmpty) {
  box_->ask(
      kAsk,
      [this](const QString& entry) {
        entries_.append(entry);
        box_->ask(QStringLiteral("You can try again in 2 seconds."), nullptr, screen_);
      },
      screen_);
  client_.flush();
  QImage screen;
  const std::optional<QRect> asked = drawnBox(screen_, &screen);
  ASSERT_TRUE(asked);
  ASSERT_TRUE(xdotoolLive(typed(QStringLiteral("guess"))));
  ASSERT_TRUE(xdotoolLive(key(QStringLiteral("Return"))));
  ASSERT_TRUE(entriesBecome({QStringLiteral("guess")}));

  std::optional<QRect> wait;
  ASSERT_TRUE(pollUntil([&] { return (wait = drawnBox(screen_, &screen)) && !boundsOf(screen, kWhite, *wait); }, 5000))
      << "the wait still shows an entry";
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-cover-password-wait.png"));
  EXPECT_EQ(wait->size(), asked->size()) << "the wait of one line changed the box's size";
  ASSERT_TRUE(xdotoolLive(typed(QStringLiteral("more"))));
  ASSERT_TRUE(xdotoolLive(key(QStringLiteral("Return"))));
  pause(300);
  EXPECT_EQ(entries_, QStringList{QStringLiteral("guess")}) << "the wait took an entry";

  ask(QStringLiteral("Type it again and press Enter."), screen_);
  ASSERT_TRUE(xdotoolLive(typed(QStringLiteral("right"))));
  ASSERT_TRUE(xdotoolLive(key(QStringLiteral("Return"))));
  EXPECT_TRUE(entriesBecome({QStringLiteral("guess"), QStringLiteral("right")}));
}

// A closed box takes no entry, and hears nothing of the keyboard: the
// cover's program, waiting, does not wake for the box.
TEST_F(CoverPasswordBoxRun, ClosingOrAskingAgainEmptiesTheEntry) {
  ask(kAsk, screen_);
  QImage screen;
  ASSERT_TRUE(drawnBox(screen_, &screen));
  ASSERT_TRUE(xdotoolLive(typed(QStringLiteral("half"))));
  ask(QStringLiteral("Another message."), screen_);
  ASSERT_TRUE(xdotoolLive(key(QStringLiteral("Return"))));
  ASSERT_TRUE(entriesBecome({QString()}));

  ASSERT_TRUE(xdotoolLive(typed(QStringLiteral("half"))));
  box_->close();
  client_.flush();
  pause(300);
  const int claimedBefore = claimed_;
  ASSERT_TRUE(xdotoolLive(typed(QStringLiteral("More"))));
  ASSERT_TRUE(xdotoolLive(key(QStringLiteral("ctrl+alt+Return"))));
  pause(300);
  EXPECT_EQ(entries_.size(), 1) << "a closed box took an entry";
  EXPECT_EQ(claimed_, claimedBefore) << "a closed box still heard the keyboard";
  ask(kAsk, screen_);
  ASSERT_TRUE(xdotoolLive(key(QStringLiteral("Return"))));
  EXPECT_TRUE(entriesBecome({QString(), QString()}));
}

}  // namespace
}  // namespace e2e
