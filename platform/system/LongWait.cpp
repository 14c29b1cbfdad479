// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/LongWait.h"

#include <malloc.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/system/CleanFilePages.h"

namespace platform {

namespace {

const char* const kNoGlib = "QT_NO_GLIB";

}  // namespace

LongWait::LongWait() {
  // A thread's own arena keeps what it freed apart from the others'.
  mallopt(M_ARENA_MAX, 1);
  if (!qEnvironmentVariableIsSet(kNoGlib)) {
    qputenv(kNoGlib, QByteArray("1"));
    eventLoopChosen_ = true;
  }
}

void LongWait::threadsStarted() {
  if (eventLoopChosen_) qunsetenv(kNoGlib);
  eventLoopChosen_ = false;
}

void LongWait::settle() {
  // Trimmed first too, so that the trim's own first call maps nothing in
  // again of what went back; then what reading the mappings took goes too.
  malloc_trim(0);
  if (qEnvironmentVariableIsSet("GLIMMERBY_KEEP_PAGES")) return;
  giveBackCleanFilePages();
  malloc_trim(0);
}

}  // namespace platform
