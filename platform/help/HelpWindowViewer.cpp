#include "platform/help/HelpViewer.h"

namespace platform {

namespace {

// Until the help window exists no help file can be shown.
class HelpWindowViewer : public HelpViewer {
 public:
  bool winHelp(QWidget* /*owner*/, const QString& /*helpFile*/, HelpCommand /*command*/,
               const HelpData& /*data*/) override {
    return false;
  }
};

}  // namespace

std::unique_ptr<HelpViewer> makeHelpWindowViewer() { return std::make_unique<HelpWindowViewer>(); }

}  // namespace platform
