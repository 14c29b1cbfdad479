// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QPointer>

#include "platform/help/HelpFile.h"
#include "platform/help/HelpViewer.h"
#include "platform/help/HelpWindow.h"
#include "platform/system/Drive.h"

namespace platform {

namespace {

// One help window for the whole program, as WinHelp keeps one: each call
// reads the file afresh and shows it there.
class HelpWindowViewer : public HelpViewer {
 public:
  ~HelpWindowViewer() override {
    // Widgets may only be destroyed while the application exists.
    if (window_ && QCoreApplication::instance()) delete window_.data();
  }

  bool winHelp(QWidget* owner, const QString& helpFile, HelpCommand command, const HelpData& data) override {
    if (command == HELP_QUIT) {
      if (window_) window_->close();
      return true;
    }
    const std::optional<QString> host = toHostPath(helpFile);
    if (!host) return false;
    HelpFile file;
    try {
      file = readHelpFile(*host);
    } catch (const HelpFileError&) {
      return false;
    }
    if (!window_) window_ = new HelpWindow;
    window_->setHelpFile(std::move(file));
    switch (command) {
      case HELP_CONTEXT:
        window_->showTopic(data.context);
        break;
      case HELP_PARTIALKEY:
        window_->showSearch(data.key);
        break;
      default:
        window_->showContents();
        break;
    }
    window_->showOver(owner);
    return true;
  }

 private:
  QPointer<HelpWindow> window_;
};

}  // namespace

std::unique_ptr<HelpViewer> makeHelpWindowViewer() { return std::make_unique<HelpWindowViewer>(); }

}  // namespace platform
