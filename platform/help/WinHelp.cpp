// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileInfo>

#include "platform/Services.h"
#include "platform/help/HelpViewer.h"
#include "platform/system/Drive.h"

namespace platform {

namespace {

bool helpFileThere(const QString& helpFile) {
  const std::optional<QString> host = toHostPath(helpFile);
  return host && QFileInfo(*host).isFile();
}

}  // namespace

void WinHelp(QWidget* owner, const QString& helpFile, HelpCommand command, const HelpData& data) {
  if (services().help->winHelp(owner, helpFile, command, data)) return;
  const QString why = helpFileThere(helpFile) ? QStringLiteral("The file is damaged, or it is no help file.")
                                              : QStringLiteral("The file is not there.");
  services().beeper->beep();
  services().messageBoxes->show(QStringLiteral("The help file can not be opened:\n") + helpFile +
                                    QLatin1Char('\n') + why,
                                MB_OK + MB_ICONSTOP, QStringLiteral("Help"));
}

}  // namespace platform
