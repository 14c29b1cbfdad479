// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop as a passer-by and an onlooker see it: the pointer, the keys,
// the windows on the screen and the processes behind them, through xdotool
// and pgrep.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace e2e {

// Runs xdotool with these arguments; true when it ended in time with exit
// code 0. Its standard output goes to output when one is given.
bool xdotool(const QStringList& arguments, QString* output = nullptr);

// Types the text as real keys (XTEST) into whichever window has the focus,
// as a person does.
bool typeText(const QString& text);

// Moves the pointer to (x, y) on the screen; false when xdotool failed.
bool movePointer(int x, int y);

// Moves the pointer to at and clicks the left button there.
bool clickAt(QPoint at);

// Moves the pointer somewhere it has not just been, away from the screen's
// centre rows and top-left corner.
bool nudgePointer();

// The ids of the windows whose name is exactly name.
QStringList windowsNamed(const QString& name);

// The ids of the mapped windows whose WM_CLASS is exactly windowClass.
QStringList windowsOfClass(const QString& windowClass);

// The ids of the mapped windows that the process owns.
QStringList visibleWindowsOf(qint64 pid);

// The window's place on the screen; empty when xdotool could not tell.
std::optional<QRect> geometryOf(const QString& windowId);

// Gives the window the keyboard focus and presses Return.
bool pressReturnIn(const QString& windowId);

// The processes whose command line contains text.
QList<qint64> processesMatching(const QString& text);

// The processes that the process started and that still run.
QList<qint64> childrenOf(qint64 pid);

// True while the process exists.
bool processRunning(qint64 pid);

// Kills the process outright.
void killProcess(qint64 pid);

// True when another client holds the keyboard grabbed: a grab of the test's
// own fails. A grab that succeeds is let go at once.
bool keyboardGrabbedElsewhere();

// A picture of the whole screen, from the test server's framebuffer.
QImage grabScreen();

}  // namespace e2e
