// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// WinHelp: the program's own viewer for its help file on the drive.
#include <QString>
#include <memory>

class QWidget;

namespace platform {

// The WinHelp commands the program gives, with the Windows values.
enum HelpCommand : unsigned {
  HELP_CONTEXT = 0x0001,     // the topic whose context number is data.context
  HELP_QUIT = 0x0002,        // closes the viewer
  HELP_CONTENTS = 0x0003,    // the contents
  HELP_PARTIALKEY = 0x0105,  // the keyword search, data.key typed in (empty: nothing typed)
};

struct HelpData {
  int context = 0;
  QString key;
};

class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  // Shows helpFile (a Windows path on the drive) as the command says, over
  // owner (may be nullptr), and returns at once. Returns false when the file
  // is missing or cannot be read as a help file; nothing is shown then.
  virtual bool winHelp(QWidget* owner, const QString& helpFile, HelpCommand command, const HelpData& data) = 0;
};

// WinHelp as the windows call it: a help file that cannot be shown is
// reported in a message box that names it, as WinHelp itself does.
void WinHelp(QWidget* owner, const QString& helpFile, HelpCommand command, const HelpData& data = {});

// The application's help file: F1 in a window with a help context opens that
// topic of it. Empty (the start): F1 does nothing.
void setApplicationHelpFile(const QString& windowsPath);
QString applicationHelpFile();

// The desktop's: the help window of help/.
std::unique_ptr<HelpViewer> makeHelpWindowViewer();

}  // namespace platform
