// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/Plumbing.h"
#include "main/Shared.h"
#include "platform/system/Module.h"
#include "platform/system/Profile.h"
#include "platform/Services.h"

namespace glim {

namespace {

// The classic Val: the number at the start of the text after leading blanks;
// 0 when there is none.
int Val(const QString& text) {
  const QString rest = Trim(text);
  qsizetype end = 0;
  if (end < rest.size() && (rest.at(end) == QLatin1Char('-') || rest.at(end) == QLatin1Char('+'))) ++end;
  while (end < rest.size() && rest.at(end).isDigit()) ++end;
  return rest.left(end).toInt();
}

QString UpToFirstNul(const QString& buffer) { return buffer.left(buffer.indexOf(QChar(0))); }

int ScreenSaveActive() {
  QString buffer(16, QChar(0));
  platform::GetProfileString(QStringLiteral("Windows"), QStringLiteral("ScreenSaveActive"), QStringLiteral("0"),
                             buffer, 16);
  return Val(UpToFirstNul(buffer));
}

// The whole buffer, NULs included: only its first characters are compared.
QString InstalledSaver() {
  QString buffer(128, QChar(0));
  platform::GetPrivateProfileString(QStringLiteral("Boot"), QStringLiteral("ScrnSave.EXE"), QString(), buffer,
                                    128, QStringLiteral("system.ini"));
  return Trim(buffer);
}

bool OwnerWantsInstall() {
  const int answer = platform::services().messageBoxes->show(
      QStringLiteral("Glimmerby is not currently installed.\nDo you wish to have it installed for you now?"),
      platform::MB_YESNO + platform::MB_ICONQUESTION, QStringLiteral("Install Glimmerby now?"));
  return answer == platform::IDYES;
}

}  // namespace

QString OwnModulePath() { return WindowsDir() + QStringLiteral("\\") + platform::moduleExeName() + QStringLiteral(".SCR"); }

void CheckInstall() {
  const int active = ScreenSaveActive();
  const QString ownPath = OwnModulePath();
  const QString installed = InstalledSaver().left(ownPath.size());
  if (installed == ownPath && active == 1) return;
  if (!OwnerWantsInstall()) return;
  platform::WritePrivateProfileString(QStringLiteral("Boot"), QStringLiteral("ScrnSave.EXE"), ownPath,
                                      QStringLiteral("system.ini"));
  platform::WriteProfileString(QStringLiteral("Windows"), QStringLiteral("ScreenSaveActive"), QStringLiteral("1"));
  ReportSaverSessionProblem();
}

void ReportSaverSessionProblem() {
  const QString problem = platform::services().saverSession->problem();
  if (problem.isEmpty()) return;
  platform::services().beeper->beep();
  platform::services().messageBoxes->show(problem, platform::MB_OK + platform::MB_ICONEXCLAMATION,
                                          QStringLiteral("Glimmerby Settings"));
}

}  // namespace glim
