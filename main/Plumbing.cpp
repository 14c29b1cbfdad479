// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/Plumbing.h"

#include "main/Shared.h"
#include "platform/window/Form.h"
#include "platform/Services.h"
#include "platform/system/System.h"
#include "platform/window/Twips.h"

namespace glim {

namespace {

constexpr int kShowNormal = 1;

void UnloadIfLoaded(qint16& loadedFlag, const QString& windowName) {
  if (loadedFlag == False) return;
  platform::form(windowName).unload();
  loadedFlag = False;
}

}  // namespace

QString WindowsDir() {
  QString buffer(255, QLatin1Char(' '));
  const int length = platform::GetWindowsDirectory(buffer, 255);
  return buffer.left(length);
}

int StartProgram(const QString& command, int show) { return platform::services().starter->winExec(command, show); }

void RunProgram(const QString& command) { StartProgram(command, kShowNormal); }

int OpenWithShell(const QString& file) {
  const QString driveRoot = WindowsDir().left(3);
  return platform::services().starter->shellExecute(QStringLiteral("Open"), file, QString(), driveRoot,
                                                    kShowNormal);
}

// The screen is the primary monitor, wherever it lies on the desktop.
void CenterForm(platform::Form& window) {
  const QRect screen = platform::screenTwips();
  window.move(screen.x() + (screen.width() - window.width()) / 2,
              screen.y() + (screen.height() - window.height()) / 2);
}

void MakeTopmost(platform::Form& window) { platform::services().windows->makeTopmost(window.window()); }

void ClosePopups() {
  UnloadIfLoaded(run.FeatureLoaded, QStringLiteral("Feature"));
  UnloadIfLoaded(run.PassLoaded, QStringLiteral("Pass"));
  UnloadIfLoaded(run.ReaderLoaded, QStringLiteral("Reader"));
  UnloadIfLoaded(run.MessagerLoaded, QStringLiteral("Messager"));
}

}  // namespace glim
