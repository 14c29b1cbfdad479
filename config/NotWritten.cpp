#include "config/NotWritten.h"

#include "platform/Services.h"

namespace glim {

void ReportNotWritten(const QString& whatWasNotDone) {
  platform::Services& services = platform::services();
  services.beeper->beep();
  services.messageBoxes->show(QStringLiteral("Sorry, but the Glimmerby data file can not be written.\n") +
                                  whatWasNotDone,
                              platform::MB_OK + platform::MB_ICONSTOP, QStringLiteral("Uh oh!"));
}

}  // namespace glim
