// SPDX-License-Identifier: GPL-3.0-or-later
// starfield: a small screen-saver module. "/c" or "/C" shows its settings
// box; any other command line runs it.
#include <QApplication>
#include <QMessageBox>

#include "platform/desktop/DisplayCheck.h"
#include "platform/desktop/Monitors.h"
#include "platform/system/ModuleDescription.h"
#include "tools/starfield/StarWindow.h"

GLIM_MODULE_DESCRIPTION("SCRNSAVE:Starfield");

namespace {

bool isConfigure(const QStringList& arguments) {
  return arguments.size() > 1 && arguments.at(1).compare(QStringLiteral("/c"), Qt::CaseInsensitive) == 0;
}

int showSettings() {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Starfield"),
                  QStringLiteral("Starfield has no settings."), QMessageBox::Ok);
  box.exec();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!platform::hasDisplay(QStringLiteral("starfield"))) return 1;
  QApplication app(argc, argv);
  if (isConfigure(QApplication::arguments())) return showSettings();
  const std::unique_ptr<platform::Monitors> monitors = platform::makeDesktopMonitors();
  StarWindow window(monitors->desktop());
  // A monitor that comes while the stars fly is covered too.
  QObject::connect(monitors.get(), &platform::Monitors::changed, &window,
                   [&] { window.setGeometry(monitors->desktop()); });
  window.start();
  return QApplication::exec();
}
