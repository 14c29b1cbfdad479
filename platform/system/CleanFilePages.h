// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages of a program's mapped files that it touched once and never
// wrote are the files' own: the system's file cache holds them for every
// program. Given back, they leave this process's resident memory and stay in
// that cache; the next touch maps them in again, without reading the disk
// while the cache keeps them.
#include <QtGlobal>

namespace platform {

struct PagesGivenBack {
  int mappings = 0;      // mapped files whose pages went back
  qint64 kilobytes = 0;  // resident before
};

// Gives back the resident pages of each private file mapping of this process
// that cannot be written and holds no written page (smaps: no w, Anonymous
// 0 kB): code and read-only data. A writable mapping, one with a written page
// (relocated read-only data among them) and a locked one keep every page.
PagesGivenBack giveBackCleanFilePages();

}  // namespace platform
