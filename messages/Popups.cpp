// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/Popups.h"

#include "main/Shared.h"
#include "platform/window/Form.h"

namespace glim {

void UnloadReplaced(qint16& loadedFlag, const QString& windowName) {
  if (loadedFlag == False) return;
  platform::form(windowName).unload();
  loadedFlag = False;
}

}  // namespace glim
