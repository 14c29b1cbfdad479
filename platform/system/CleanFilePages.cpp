// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/CleanFilePages.h"

#include <sys/mman.h>

#include <QByteArray>
#include <QFile>
#include <QList>

namespace platform {

namespace {

// What the choice needs of one mapping in /proc/self/smaps.
struct Mapping {
  quintptr start = 0;
  quintptr end = 0;
  bool readOnlyFile = false;
  qint64 residentKb = 0;
  qint64 anonymousKb = -1;  // unknown until its line is read
  bool locked = false;

  bool clean() const { return readOnlyFile && anonymousKb == 0 && !locked && residentKb > 0; }
};

// A mapping's first line starts with its address range; each line of its
// figures with a name and a colon.
bool isHeader(const QByteArray& line) {
  const qsizetype space = line.indexOf(' ');
  return space > 0 && line.at(space - 1) != ':' && line.left(space).contains('-');
}

// "start-end perms offset dev inode path": a file by its path (no pseudo-file,
// no deleted file), mapped private and not writable.
Mapping fromHeader(const QByteArray& line) {
  Mapping mapping;
  const QByteArray trimmed = line.trimmed();
  const QList<QByteArray> fields = trimmed.simplified().split(' ');
  if (fields.size() < 6) return mapping;
  const QList<QByteArray> range = fields[0].split('-');
  bool startRead = false;
  bool endRead = false;
  mapping.start = static_cast<quintptr>(range.value(0).toULongLong(&startRead, 16));
  mapping.end = static_cast<quintptr>(range.value(1).toULongLong(&endRead, 16));
  const QByteArray& perms = fields[1];
  const bool privateReadOnly = perms.size() == 4 && perms[1] == '-' && perms[3] == 'p';
  const bool file = fields[4] != "0" && fields[5].startsWith('/') && !trimmed.endsWith("(deleted)");
  mapping.readOnlyFile = startRead && endRead && mapping.end > mapping.start && privateReadOnly && file;
  return mapping;
}

qint64 kilobytesOf(const QByteArray& line) {
  return line.mid(line.indexOf(':') + 1).simplified().split(' ').value(0).toLongLong();
}

void readFigure(const QByteArray& line, Mapping& mapping) {
  if (line.startsWith("Rss:")) mapping.residentKb = kilobytesOf(line);
  else if (line.startsWith("Anonymous:")) mapping.anonymousKb = kilobytesOf(line);
  else if (line.startsWith("Locked:") && kilobytesOf(line) > 0) mapping.locked = true;
  else if (line.startsWith("VmFlags:") && line.split(' ').contains("lo")) mapping.locked = true;
}

// Every mapping is read before any page goes: giving pages back changes the
// figures of the file being read.
QList<Mapping> readMappings() {
  QList<Mapping> mappings;
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  if (!smaps.open(QIODevice::ReadOnly)) return mappings;
  QByteArray line;
  while (!(line = smaps.readLine()).isEmpty()) {
    if (isHeader(line)) mappings << fromHeader(line);
    else if (!mappings.isEmpty()) readFigure(line.trimmed(), mappings.last());
  }
  return mappings;
}

}  // namespace

PagesGivenBack giveBackCleanFilePages() {
  PagesGivenBack given;
  for (const Mapping& mapping : readMappings()) {
    if (!mapping.clean()) continue;
    // A mapping that cannot be written cannot have come to hold a written
    // page since it was read.
    if (madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start, MADV_DONTNEED) != 0) continue;
    ++given.mappings;
    given.kilobytes += mapping.residentKb;
  }
  return given;
}

}  // namespace platform
