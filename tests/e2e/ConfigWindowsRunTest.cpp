// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration dialog's own windows as the owner uses them, on a bare X
// server and under openbox with a tint2 panel: quotes typed in the list and
// entry editors are stored numbered and run in a test run's banner, F1 opens
// the dialog's help topic, and a saver ticked with the Space bar in the
// selection program beside the dialog is written to Savers and offered once
// the list is refreshed.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <tuple>

#include "tests/e2e/ConfigDialog.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/ScreenCheck.h"

namespace e2e {
namespace {

constexpr int kStripHeightPx = 600 / kTwipsPerPixel;
const QStringList kQuotes = {QStringLiteral("Slow and steady wins the race"),
                             QStringLiteral("Every cloud has a silver lining")};

// Runs SQL on the installed drive's data file (the test's own setup).
void execute(const QString& databaseFile, const char* sql) {
  SQLite::Database db(databaseFile.toStdString(), SQLite::OPEN_READWRITE);
  db.exec(sql);
}

QString storedComboSelect(const QString& databaseFile) {
  SQLite::Database db(databaseFile.toStdString(), SQLite::OPEN_READONLY);
  SQLite::Statement row(db, "SELECT ComboSelect FROM Params");
  return row.executeStep() ? QString::fromStdString(row.getColumn(0).getString()) : QString();
}

bool pressKey(const QString& keys) { return xdotool({QStringLiteral("key"), keys}); }

// A box of the program named like the dialog, that is not the dialog.
QString boxBeside(const Dialog& dialog, qint64 pid) {
  const QStringList shown = visibleWindowsOf(pid);
  for (const QString& id : windowsNamed(kConfigTitle)) {
    if (id != dialog.id && shown.contains(id)) return id;
  }
  return {};
}

// A window of the program on the screen that is not the dialog.
QString otherWindowOf(qint64 pid, const Dialog& dialog) {
  for (const QString& id : visibleWindowsOf(pid)) {
    if (id != dialog.id) return id;
  }
  return {};
}

bool gone(qint64 pid, const QString& id) { return !visibleWindowsOf(pid).contains(id); }

// The middle of a menu's title on the dialog's menu bar, counted from 0: the
// titles are the runs of columns with dark pixels, far enough apart.
std::optional<QPoint> menuTitle(const QImage& screen, const Dialog& dialog, int index) {
  constexpr int kGapPx = 8;
  const int y0 = dialog.place.top();
  const int y1 = y0 + dialog.menuBarPx;
  QList<QPair<int, int>> titles;
  int blank = kGapPx;
  for (int x = dialog.place.left(); x < dialog.place.right(); ++x) {
    bool dark = false;
    for (int y = y0; y < y1 && !dark; ++y) dark = qGray(screen.pixel(x, y)) < 80;
    if (!dark) {
      ++blank;
      continue;
    }
    if (blank >= kGapPx) titles.append({x, x});
    titles.last().second = x;
    blank = 0;
  }
  if (index >= titles.size()) return std::nullopt;
  return QPoint((titles[index].first + titles[index].second) / 2, (y0 + y1) / 2);
}

class ConfigWindowsRun : public ConfigDialogRun {};

TEST_P(ConfigWindowsRun, QuotesTypedInTheEditorsAreNumberedAndRunInTheBanner) {
  drive.setParams({{QStringLiteral("QuipType"), 1},
                   {QStringLiteral("PersonalMsg"), 0},
                   {QStringLiteral("Position"), 1},
                   {QStringLiteral("UsePassword"), 0},
                   {QStringLiteral("TakeMessages"), 0}});
  // No quote but the test's, and no saver to start under the strip.
  execute(drive.databaseFile(), "DELETE FROM Sayings; DELETE FROM Savers;");
  QProcess& config = startSaver({QStringLiteral("/c")});
  const qint64 pid = config.processId();
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());

  ASSERT_TRUE(clickAt(dialog.at(120 + 240 + 1027, 3600 + 240 + 187)));  // "&Quotes"
  QString box;
  ASSERT_TRUE(pollUntil([&] { return !(box = boxBeside(dialog, pid)).isEmpty(); }, 10000))
      << "no box says the empty table could not be loaded";
  ASSERT_TRUE(pressReturnIn(box));
  const std::optional<Dialog> editor = windowOf(pid, QStringLiteral("Quote Data"), 10000);
  ASSERT_TRUE(editor) << "no window \"Quote Data\"";

  for (const QString& quote : kQuotes) {
    ASSERT_TRUE(clickAt(editor->at(240 + 487, 2520 + 247)));  // "&Add New"
    const std::optional<Dialog> entry = windowOf(pid, QStringLiteral("Add a new Quote"), 10000);
    ASSERT_TRUE(entry) << "no window \"Add a new Quote\"";
    ASSERT_TRUE(clickAt(entry->at(240 + 120 + 1987, 720 + 120 + 367)));  // into the text
    ASSERT_TRUE(typeText(quote));
    grabScreen().save(shot("entry"));
    ASSERT_TRUE(clickAt(entry->at(3360 + 487, 1800 + 187)));  // "&OK"
    ASSERT_TRUE(pollUntil([&] { return gone(pid, entry->id); }, 5000)) << "the entry editor stayed";
  }
  EXPECT_EQ(drive.numberedRows(QStringLiteral("Sayings"), QStringLiteral("Saying")),
            (QStringList{QStringLiteral("1 ") + kQuotes[0], QStringLiteral("2 ") + kQuotes[1]}));
  const QRect list(editor->at(240, 120), editor->at(240 + 8775, 120 + 2175));
  QImage screen;
  EXPECT_TRUE(pollUntil([&] { return drawnWithText(screen = grabScreen(), list); }, 5000))
      << drawnWithText(screen, list).message();
  screen.save(shot("editor"));

  ASSERT_TRUE(clickAt(editor->at(8040 + 487, 2520 + 247)));  // the editor's "&OK"
  ASSERT_TRUE(pollUntil([&] { return gone(pid, editor->id); }, 5000)) << "the editor stayed";
  ASSERT_TRUE(clickAt(dialog.at(5040 + 607, 3600 + 200)));  // "Test"
  // The strip, a band of its height with the text on it; a window manager's
  // panel may stand as a black band of its own.
  const auto quoteRuns = [&] {
    screen = grabScreen();
    for (const Band& band : blackBands(screen)) {
      if (qAbs(band.height - kStripHeightPx) <= 1 && textPixels(screen, band) > 100) return true;
    }
    return false;
  };
  EXPECT_TRUE(pollUntil(quoteRuns, 20000)) << "no quote runs across the strip";
  screen.save(shot("quote-banner"));

  const bool back = pollUntil(
      [&] {
        nudgePointer();
        return visibleWindowsOf(pid) == QStringList{dialog.id};
      },
      10000);
  ASSERT_TRUE(back) << "the test run did not end";
  ASSERT_TRUE(clickAt(dialog.at(1000, 1500)));
  ASSERT_TRUE(pressKey(QStringLiteral("Escape")));
  EXPECT_TRUE(endsWithCodeZero(config, 10000));
}

// The number of pixels of a colour in a part of the screen.
int pixelsOf(const QImage& screen, const QRect& part, QRgb colour) {
  int count = 0;
  for (int y = part.top(); y <= part.bottom(); ++y) {
    for (int x = part.left(); x <= part.right(); ++x) count += screen.pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

// Every window the dialog opens takes the keys while the pointer rests on no
// window, and gives them back when it closes: the list editor, the entry
// editor over it, the about box. Each is worked with the keyboard alone.
TEST_P(ConfigWindowsRun, TheWindowsOfTheDialogTakeTheKeysAndGiveThemBack) {
  const QString quote = QStringLiteral("Keys reach every window");
  QProcess& config = startSaver({QStringLiteral("/c")});
  const qint64 pid = config.processId();
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());
  ASSERT_TRUE(movePointer(2, 2));
  const auto hasTheKeys = [&](const QString& id) {
    return pollUntil([&] { return focusedWindow(managed()) == id; }, 5000);
  };
  ASSERT_TRUE(hasTheKeys(dialog.id));

  ASSERT_TRUE(pressKey(QStringLiteral("alt+q")));  // "&Quotes"
  const std::optional<Dialog> editor = windowOf(pid, QStringLiteral("Quote Data"), 10000);
  ASSERT_TRUE(editor) << "no window \"Quote Data\"";
  ASSERT_TRUE(hasTheKeys(editor->id)) << "the list editor";
  ASSERT_TRUE(pressKey(QStringLiteral("alt+a")));  // "&Add New"
  const std::optional<Dialog> entry = windowOf(pid, QStringLiteral("Add a new Quote"), 10000);
  ASSERT_TRUE(entry) << "the list editor did not take Alt+A";
  ASSERT_TRUE(hasTheKeys(entry->id)) << "the entry editor";
  ASSERT_TRUE(typeText(quote));
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  ASSERT_TRUE(pollUntil([&] { return gone(pid, entry->id); }, 5000)) << "the entry editor did not take the keys";
  EXPECT_TRUE(drive.numberedRows(QStringLiteral("Sayings"), QStringLiteral("Saying")).last().endsWith(quote));
  QImage screen = grabScreen();
  EXPECT_TRUE(drawnWithText(screen, editor->place)) << drawnWithText(screen, editor->place).message();
  screen.save(shot("keys-editor"));

  ASSERT_TRUE(hasTheKeys(editor->id)) << "back to the list editor";
  ASSERT_TRUE(pressKey(QStringLiteral("alt+o")));  // the list editor's "&OK"
  ASSERT_TRUE(pollUntil([&] { return gone(pid, editor->id); }, 5000)) << "the keys did not come back to the editor";

  // The about box's maker's name is in red, over the middle of the dialog.
  const QRect aboutPart(dialog.at(2000, 1000), dialog.at(6400, 3500));
  const QRgb red = qRgb(255, 0, 0);
  ASSERT_TRUE(hasTheKeys(dialog.id)) << "back to the dialog";
  ASSERT_TRUE(pressKey(QStringLiteral("alt+h")));
  ASSERT_TRUE(pressKey(QStringLiteral("a")));  // "&About"
  EXPECT_TRUE(pollUntil([&] { return pixelsOf(screen = grabScreen(), aboutPart, red) > 100; }, 5000))
      << "no about box over the dialog";
  screen.save(shot("keys-about"));
  QString about;
  ASSERT_TRUE(pollUntil([&] { return !(about = otherWindowOf(pid, dialog)).isEmpty(); }, 5000));
  ASSERT_TRUE(hasTheKeys(about)) << "the about box";
  ASSERT_TRUE(pressKey(QStringLiteral("Escape")));
  EXPECT_TRUE(pollUntil([&] { return pixelsOf(grabScreen(), aboutPart, red) == 0; }, 5000)) << "the about box stayed";
  EXPECT_EQ(config.state(), QProcess::Running) << "Esc in the about box closed the dialog";
  ASSERT_TRUE(hasTheKeys(dialog.id)) << "back to the dialog";
  ASSERT_TRUE(pressKey(QStringLiteral("Escape")));  // the dialog's "&Cancel"
  EXPECT_TRUE(endsWithCodeZero(config, 10000)) << "the keys did not come back to the dialog";
}

// The keys come back to the window under a box or a window that closes, with
// the pointer on no window: after the list editor's load error, after its
// Use, after a saver's own settings and after the selection program.
TEST_P(ConfigWindowsRun, TheKeysComeBackWhenABoxOrAnotherProgramsWindowCloses) {
  drive.setParams({{QStringLiteral("ComboSelect"), QStringLiteral("STARS.SCR")}});
  execute(drive.databaseFile(), "DELETE FROM Personal;");
  QProcess& config = startSaver({QStringLiteral("/c")});
  const qint64 pid = config.processId();
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());
  ASSERT_TRUE(movePointer(2, 2));
  const auto hasTheKeys = [&](const QString& id) {
    return pollUntil([&] { return focusedWindow(managed()) == id; }, 5000);
  };
  ASSERT_TRUE(hasTheKeys(dialog.id));

  ASSERT_TRUE(pressKey(QStringLiteral("alt+p")));  // "&Personal Messages"
  QString box;
  ASSERT_TRUE(pollUntil([&] { return !(box = boxBeside(dialog, pid)).isEmpty(); }, 10000))
      << "no box says the empty table could not be loaded";
  ASSERT_TRUE(hasTheKeys(box)) << "the box";
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  const std::optional<Dialog> editor = windowOf(pid, QStringLiteral("Personal Message Data"), 10000);
  ASSERT_TRUE(editor) << "no window \"Personal Message Data\"";
  ASSERT_TRUE(hasTheKeys(editor->id)) << "the list editor after the box";
  ASSERT_TRUE(pressKey(QStringLiteral("alt+u")));  // "&Use"
  ASSERT_TRUE(pollUntil([&] { return gone(pid, editor->id); }, 5000)) << "the list editor did not take Alt+U";
  ASSERT_TRUE(hasTheKeys(dialog.id)) << "the dialog after Use";

  ASSERT_TRUE(pressKey(QStringLiteral("alt+s")));  // "Configure &Screensaver"
  QString settings;
  ASSERT_TRUE(pollUntil([&] { return !(settings = windowsNamed(QStringLiteral("Starfield")).value(0)).isEmpty(); },
                        10000))
      << "the saver's own settings did not come up";
  ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), settings}));
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  ASSERT_TRUE(pollUntil([&] { return windowsNamed(QStringLiteral("Starfield")).isEmpty(); }, 10000));
  ASSERT_TRUE(hasTheKeys(dialog.id)) << "the dialog after the saver's settings";

  ASSERT_TRUE(pressKey(QStringLiteral("alt+o")));
  ASSERT_TRUE(pressKey(QStringLiteral("s")));  // "&Select Screensavers"
  std::optional<Dialog> select;
  ASSERT_TRUE(pollUntil(
      [&] {
        for (qint64 candidate : processesMatching(QStringLiteral("INCLUDE.EXE"))) {
          if ((select = windowOf(candidate, QStringLiteral("Select Screensavers"), 200))) return true;
        }
        return false;
      },
      10000))
      << "the selection program did not come up";
  ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), select->id}));
  ASSERT_TRUE(pressKey(QStringLiteral("Escape")));
  ASSERT_TRUE(pollUntil([] { return processesMatching(QStringLiteral("INCLUDE.EXE")).isEmpty(); }, 10000))
      << "the selection program stayed";
  ASSERT_TRUE(hasTheKeys(dialog.id)) << "the dialog after the selection program";
  ASSERT_TRUE(pressKey(QStringLiteral("Escape")));  // the dialog's "&Cancel"
  EXPECT_TRUE(endsWithCodeZero(config, 10000)) << "the keys did not reach the dialog";
}

// WCAG's relative luminance and contrast ratio.
double luminance(QRgb colour) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A part of the screen that holds a caption: its face, the colour most of
// it has, and the most contrasting colour on it, the caption's text.
struct Caption {
  QRgb face = 0;
  double contrast = 0;
};

// The design's light grey; a button's face shades it a little.
bool designGrey(QRgb colour) {
  constexpr int kShadeMax = 16;
  return std::abs(qRed(colour) - 192) <= kShadeMax && std::abs(qGreen(colour) - 192) <= kShadeMax &&
         std::abs(qBlue(colour) - 192) <= kShadeMax;
}

Caption captionIn(const QImage& screen, const QRect& part) {
  QHash<QRgb, int> counts;
  for (int y = part.top(); y <= part.bottom(); ++y) {
    for (int x = part.left(); x <= part.right(); ++x) ++counts[screen.pixel(x, y) & 0xffffff];
  }
  Caption caption;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) std::tie(caption.face, most) = std::pair(it.key() | 0xff000000u, it.value());
  }
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    caption.contrast = std::max(caption.contrast, contrast(caption.face, it.key()));
  return caption;
}

// A dark desktop theme (GTK's Adwaita dark, through Qt's GTK platform theme)
// leaves the windows in the design's colours: black captions on the light
// grey faces, in the dialog, the box that says the empty table could not be
// read, the list editor and the entry editor.
TEST_P(ConfigWindowsRun, UnderADarkThemeTheWindowsKeepTheDesignsColours) {
  execute(drive.databaseFile(), "DELETE FROM Personal;");
  QProcess& config = startSaver({QStringLiteral("/c")}, [](QProcessEnvironment& environment) {
    environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
    environment.insert(QStringLiteral("GTK_THEME"), QStringLiteral("Adwaita:dark"));
  });
  const qint64 pid = config.processId();
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());
  const auto expectReadable = [&](const QRect& part, const char* what) {
    QImage screen;
    Caption caption;
    const bool readable = pollUntil(
        [&] {
          caption = captionIn(screen = grabScreen(), part);
          return designGrey(caption.face) && caption.contrast >= 4.5;
        },
        5000);
    EXPECT_TRUE(readable) << what << ": face " << qPrintable(QColor(caption.face).name()) << ", contrast "
                          << caption.contrast;
    return screen;
  };
  // "Use Screensaver:", and the invitation on the Test button's face.
  expectReadable(QRect(dialog.at(120 + 240, 120 + 120), dialog.at(120 + 240 + 1815, 120 + 120 + 255)), "the dialog");
  const QRgb testFace = grabScreen().pixel(dialog.at(5040 + 75, 3960 + 127));  // beside the invitation
  EXPECT_TRUE(designGrey(testFace)) << "the Test button's face under the invitation: "
                                    << qPrintable(QColor(testFace).name());

  ASSERT_TRUE(pressKey(QStringLiteral("alt+p")));
  QString box;
  ASSERT_TRUE(pollUntil([&] { return !(box = boxBeside(dialog, pid)).isEmpty(); }, 10000));
  const std::optional<QRect> boxPlace = geometryOf(box);
  ASSERT_TRUE(boxPlace);
  expectReadable(boxPlace->adjusted(8, 8, -8, -boxPlace->height() / 2), "the message box").save(shot("dark-box"));
  ASSERT_TRUE(pressReturnIn(box));

  const std::optional<Dialog> editor = windowOf(pid, QStringLiteral("Personal Message Data"), 10000);
  ASSERT_TRUE(editor);
  // "&Add New", the button's caption on its face.
  expectReadable(QRect(editor->at(240 + 100, 2520 + 100), editor->at(240 + 975 - 100, 2520 + 495 - 100)),
                 "the list editor");
  ASSERT_TRUE(pressKey(QStringLiteral("alt+a")));
  const std::optional<Dialog> entry = windowOf(pid, QStringLiteral("Add a new Personal Message"), 10000);
  ASSERT_TRUE(entry);
  const QImage screen =
      expectReadable(QRect(entry->at(2160 + 100, 1800 + 60), entry->at(2160 + 1095 - 100, 1800 + 375 - 60)),
                     "the entry editor's Cancel");
  screen.save(shot("dark-entry"));
  ASSERT_TRUE(pressKey(QStringLiteral("Escape")));
  ASSERT_TRUE(pollUntil([&] { return gone(pid, entry->id); }, 5000));
  ASSERT_TRUE(clickAt(editor->at(8040 + 487, 2520 + 247)));  // the list editor's "&OK"
  ASSERT_TRUE(pollUntil([&] { return gone(pid, editor->id); }, 5000));
  ASSERT_TRUE(pressKey(QStringLiteral("Escape")));
  EXPECT_TRUE(endsWithCodeZero(config, 10000));
}

// A window property as xprop prints it, after the "=" or ":".
QString xprop(const QString& id, const char* name) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QString::fromLatin1(name)});
  xprop.waitForFinished(5000);
  return QString::fromUtf8(xprop.readAllStandardOutput()).section(QRegularExpression(QStringLiteral("[=:]")), 1).trimmed();
}

// The window manager functions a window asks for (_MOTIF_WM_HINTS): the
// second number, or -1 when it names none.
int motifFunctions(const QString& id) {
  const QStringList hints = xprop(id, "_MOTIF_WM_HINTS").split(QLatin1Char(','));
  if (hints.size() < 2 || !(hints.at(0).trimmed().toInt(nullptr, 16) & 1)) return -1;
  return hints.at(1).trimmed().toInt(nullptr, 16);
}

// What the windows ask of a window manager, as their designs have them: the
// message box, the list editor and the entry editor no maximise button, the
// box and the entry editor no minimise button either, and the entry editor,
// a box of the list editor, no taskbar entry.
TEST_P(ConfigWindowsRun, TheWindowsAskTheWindowManagerForTheirDesignsButtons) {
  constexpr int kMinimize = 8, kMaximize = 16;
  execute(drive.databaseFile(), "DELETE FROM Personal;");
  QProcess& config = startSaver({QStringLiteral("/c")});
  const qint64 pid = config.processId();
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());
  ASSERT_TRUE(pressKey(QStringLiteral("alt+p")));
  QString box;
  ASSERT_TRUE(pollUntil([&] { return !(box = boxBeside(dialog, pid)).isEmpty(); }, 10000));
  const int boxFunctions = motifFunctions(box);
  EXPECT_TRUE(boxFunctions >= 0 && !(boxFunctions & (kMinimize | kMaximize))) << "the box: " << boxFunctions;
  ASSERT_TRUE(pressReturnIn(box));
  const std::optional<Dialog> editor = windowOf(pid, QStringLiteral("Personal Message Data"), 10000);
  ASSERT_TRUE(editor);
  const int editorFunctions = motifFunctions(editor->id);
  EXPECT_TRUE(editorFunctions >= 0 && (editorFunctions & kMinimize) && !(editorFunctions & kMaximize))
      << "the list editor: " << editorFunctions;
  ASSERT_TRUE(pressKey(QStringLiteral("alt+a")));
  const std::optional<Dialog> entry = windowOf(pid, QStringLiteral("Add a new Personal Message"), 10000);
  ASSERT_TRUE(entry);
  const int entryFunctions = motifFunctions(entry->id);
  EXPECT_TRUE(entryFunctions >= 0 && !(entryFunctions & (kMinimize | kMaximize))) << "the entry editor: " << entryFunctions;
  EXPECT_TRUE(xprop(entry->id, "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")));
  EXPECT_EQ(xprop(entry->id, "WM_TRANSIENT_FOR").section(QLatin1Char('#'), 1).trimmed().toUInt(nullptr, 16),
            editor->id.toUInt()) << "the entry editor belongs to the list editor";
  grabScreen().save(shot("entry-editor-hints"));
  ASSERT_TRUE(pressKey(QStringLiteral("Escape")));
  ASSERT_TRUE(pollUntil([&] { return gone(pid, entry->id); }, 5000));
  ASSERT_TRUE(clickAt(editor->at(8040 + 487, 2520 + 247)));  // the list editor's "&OK"
  ASSERT_TRUE(pollUntil([&] { return gone(pid, editor->id); }, 5000));
  ASSERT_TRUE(pressKey(QStringLiteral("Escape")));
  EXPECT_TRUE(endsWithCodeZero(config, 10000));
}

// Add New again while the entry editor holds a typed text: the editor comes
// to the front with the keys, the text still in it, above the list editor
// that was clicked meanwhile.
TEST_P(ConfigWindowsRun, AnOpenEntryEditorComesForwardWithWhatWasTyped) {
  QProcess& config = startSaver({QStringLiteral("/c")});
  const qint64 pid = config.processId();
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());
  ASSERT_TRUE(movePointer(2, 2));
  const auto hasTheKeys = [&](const QString& id) {
    return pollUntil([&] { return focusedWindow(managed()) == id; }, 5000);
  };
  ASSERT_TRUE(pressKey(QStringLiteral("alt+q")));  // "&Quotes"
  const std::optional<Dialog> editor = windowOf(pid, QStringLiteral("Quote Data"), 10000);
  ASSERT_TRUE(editor);
  ASSERT_TRUE(hasTheKeys(editor->id));
  ASSERT_TRUE(pressKey(QStringLiteral("alt+a")));
  const std::optional<Dialog> entry = windowOf(pid, QStringLiteral("Add a new Quote"), 10000);
  ASSERT_TRUE(entry);
  ASSERT_TRUE(hasTheKeys(entry->id));
  ASSERT_TRUE(typeText(QStringLiteral("Half a")));
  ASSERT_TRUE(clickAt(editor->at(240 + 200, 120 + 2000)));  // the list editor's list, beside the entry editor
  ASSERT_TRUE(hasTheKeys(editor->id)) << "the click did not reach the list editor";
  ASSERT_TRUE(movePointer(2, 2));
  ASSERT_TRUE(pressKey(QStringLiteral("alt+a")));  // "&Add New" again
  ASSERT_TRUE(hasTheKeys(entry->id)) << "the entry editor did not come forward";
  ASSERT_TRUE(typeText(QStringLiteral(" thought")));
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  ASSERT_TRUE(pollUntil([&] { return gone(pid, entry->id); }, 5000));
  EXPECT_TRUE(drive.numberedRows(QStringLiteral("Sayings"), QStringLiteral("Saying")).last().endsWith(
      QStringLiteral("Half a thought")))
      << "the typed text was not kept";
  ASSERT_TRUE(pressKey(QStringLiteral("alt+o")));  // the list editor's "&OK"
  ASSERT_TRUE(pollUntil([&] { return gone(pid, editor->id); }, 5000));
  ASSERT_TRUE(pressKey(QStringLiteral("Escape")));
  EXPECT_TRUE(endsWithCodeZero(config, 10000));
}

TEST_P(ConfigWindowsRun, F1InTheDialogOpensItsHelpTopicOverIt) {
  QProcess& config = startSaver({QStringLiteral("/c")});
  const qint64 pid = config.processId();
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());
  ASSERT_TRUE(clickAt(dialog.at(2760 + 240 + 1000, 1560 + 600 + 500)));  // into the quote
  ASSERT_TRUE(pressKey(QStringLiteral("F1")));

  const std::optional<Dialog> help = windowOf(pid, QStringLiteral("Glimmerby Help"), 10000);
  ASSERT_TRUE(help) << "no window \"Glimmerby Help\"";
  QImage screen;
  EXPECT_TRUE(pollUntil([&] { return drawnWithText(screen = grabScreen(), help->place); }, 5000))
      << drawnWithText(screen, help->place).message();
  screen.save(shot("help"));
  if (managed()) {
    EXPECT_TRUE(pollUntil([&] { return focusedWindow(true) == help->id; }, 5000)) << "the help has no focus";
  }
  const QPoint middle = screen.rect().center();
  EXPECT_LE((help->place.center() - middle).manhattanLength(), 40) << "the help is not in the middle of the screen";
  EXPECT_TRUE(screen.rect().contains(help->place));

  // Esc closes the help, and the keys are the dialog's again.
  ASSERT_TRUE(movePointer(2, 2));
  ASSERT_TRUE(pressKey(QStringLiteral("Escape")));
  EXPECT_TRUE(pollUntil([&] { return gone(pid, help->id); }, 5000)) << "Esc did not close the help";
  EXPECT_TRUE(pollUntil([&] { return grabScreen().pixel(dialog.at(1000, 1500)) == kDialogGrey; }, 5000));
  EXPECT_EQ(config.state(), QProcess::Running);
  ASSERT_TRUE(pollUntil([&] { return focusedWindow(managed()) == dialog.id; }, 5000)) << "back to the dialog";
  ASSERT_TRUE(pressKey(QStringLiteral("Escape")));
  EXPECT_TRUE(endsWithCodeZero(config, 10000)) << "the keys did not come back to the dialog";
}

TEST_P(ConfigWindowsRun, ASaverTickedInTheSelectionProgramIsOfferedAfterARefresh) {
  QFile bubbles(drive.root() + QStringLiteral("/WINDOWS/BUBBLES.SCR"));
  ASSERT_TRUE(bubbles.open(QIODevice::WriteOnly));
  bubbles.write(QByteArray("module\0SCRNSAVE:Bubbles\0", 24));
  bubbles.close();
  QProcess& config = startSaver({QStringLiteral("/c")});
  const Dialog dialog = open(config);
  ASSERT_FALSE(dialog.id.isEmpty());

  const std::optional<QPoint> options = menuTitle(grabScreen(), dialog, 1);
  ASSERT_TRUE(options) << "no \"Options\" on the menu bar";
  ASSERT_TRUE(clickAt(*options));
  ASSERT_TRUE(pressKey(QStringLiteral("s")));  // "&Select Screensavers"
  std::optional<Dialog> select;
  ASSERT_TRUE(pollUntil(
      [&] {
        for (qint64 candidate : processesMatching(QStringLiteral("INCLUDE.EXE"))) {
          if ((select = windowOf(candidate, QStringLiteral("Select Screensavers"), 200))) return true;
        }
        return false;
      },
      10000))
      << "the selection program did not come up";
  QImage screen;
  EXPECT_TRUE(pollUntil([&] { return drawnWithText(screen = grabScreen(), select->place); }, 5000))
      << drawnWithText(screen, select->place).message();
  screen.save(shot("select"));
  ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), select->id}));
  ASSERT_TRUE(pressKey(QStringLiteral("space")));  // Bubbles, the first
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  ASSERT_TRUE(pollUntil([] { return processesMatching(QStringLiteral("INCLUDE.EXE")).isEmpty(); }, 10000))
      << "the selection program stayed";
  EXPECT_EQ(drive.numberedRows(QStringLiteral("Savers"), QStringLiteral("SaverFile")),
            (QStringList{"1 BUBBLES.SCR", "2 STARS.SCR"}));

  ASSERT_TRUE(clickAt(*options));
  ASSERT_TRUE(pressKey(QStringLiteral("r")));  // "&Refresh Screensaver List"
  // The click gives the saver list the focus; its entries are "(Random)",
  // then Bubbles and Starfield, and Down picks the one after "(Random)".
  ASSERT_TRUE(clickAt(dialog.at(120 + 240 + 1087, 120 + 360 + 150)));
  ASSERT_TRUE(pressKey(QStringLiteral("Down")));
  pause(300);
  grabScreen().save(shot("refreshed"));
  ASSERT_TRUE(clickAt(dialog.at(6480 + 847, 4080 + 187)));  // "&OK"
  QStringList install;
  ASSERT_TRUE(pollUntil([&] { return !(install = windowsNamed(QStringLiteral("Install Glimmerby now?"))).isEmpty(); },
                        10000));
  ASSERT_TRUE(pressReturnIn(install.first()));
  EXPECT_TRUE(endsWithCodeZero(config, 10000));
  EXPECT_EQ(storedComboSelect(drive.databaseFile()), QStringLiteral("BUBBLES.SCR"));
}

INSTANTIATE_TEST_SUITE_P(Desktop, ConfigWindowsRun, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("UnderOpenbox") : std::string("OnABareServer");
                         });

}  // namespace
}  // namespace e2e
