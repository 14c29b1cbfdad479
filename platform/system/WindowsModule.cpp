// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/WindowsModule.h"

namespace platform {

namespace {

constexpr quint32 kStringTable = 6;     // RT_STRING
constexpr quint32 kFirstStringBlock = 1;  // strings 0 to 15
constexpr quint32 kSubdirectory = 0x80000000u;
constexpr quint32 kMaxSections = 96;

// Where the new-style header starts: the DOS header's e_lfanew.
std::optional<qint64> newHeader(ModuleBytes& bytes) {
  const std::optional<QByteArray> magic = bytes.read(0, 2);
  if (!magic || *magic != "MZ") return std::nullopt;
  const std::optional<quint32> at = bytes.dword(0x3C);
  if (!at) return std::nullopt;
  return qint64(*at);
}

struct PeLayout {
  qint64 sections = 0;  // file offset of the section table
  quint32 sectionCount = 0;
  quint32 resourceRva = 0;
};

std::optional<PeLayout> peLayout(ModuleBytes& bytes, qint64 header) {
  const std::optional<quint32> count = bytes.word(header + 6);
  const std::optional<quint32> optionalSize = bytes.word(header + 20);
  const std::optional<quint32> magic = bytes.word(header + 24);
  if (!count || !optionalSize || !magic || *count > kMaxSections) return std::nullopt;
  const qint64 optional = header + 24;
  const bool wide = *magic == 0x20B;
  const std::optional<quint32> directories = bytes.dword(optional + (wide ? 108 : 92));
  const std::optional<quint32> resource = bytes.dword(optional + (wide ? 112 : 96) + 2 * 8);
  if (!directories || *directories < 3 || !resource) return std::nullopt;
  return PeLayout{optional + *optionalSize, *count, *resource};
}

// The file offset of a relative virtual address, through the section that
// holds it in the file.
std::optional<qint64> fileOffset(ModuleBytes& bytes, const PeLayout& layout, quint32 rva) {
  for (quint32 i = 0; i < layout.sectionCount; ++i) {
    const qint64 section = layout.sections + qint64(i) * 40;
    const std::optional<quint32> address = bytes.dword(section + 12);
    const std::optional<quint32> rawSize = bytes.dword(section + 16);
    const std::optional<quint32> rawStart = bytes.dword(section + 20);
    if (!address || !rawSize || !rawStart) return std::nullopt;
    if (rva >= *address && rva - *address < *rawSize) return qint64(*rawStart) + (rva - *address);
  }
  return std::nullopt;
}

// The OffsetToData of a resource directory's entry: the one with the id, or
// the first of all when id is none.
std::optional<quint32> entryOf(ModuleBytes& bytes, qint64 directory, std::optional<quint32> id) {
  const std::optional<quint32> named = bytes.word(directory + 12);
  const std::optional<quint32> numbered = bytes.word(directory + 14);
  if (!named || !numbered) return std::nullopt;
  const quint32 total = *named + *numbered;
  for (quint32 i = id ? *named : 0; i < total; ++i) {
    const qint64 entry = directory + 16 + qint64(i) * 8;
    const std::optional<quint32> name = bytes.dword(entry);
    if (!name) return std::nullopt;
    if (!id || *name == *id) return bytes.dword(entry + 4);
  }
  return std::nullopt;
}

// The file offset and size of the first language's data of string block 1.
// The walk goes down exactly three levels, so a directory that points back
// at itself or an earlier one ends it rather than looping.
std::optional<std::pair<qint64, quint32>> firstStringBlock(ModuleBytes& bytes, const PeLayout& layout) {
  const std::optional<qint64> root = fileOffset(bytes, layout, layout.resourceRva);
  if (!root) return std::nullopt;
  const std::optional<quint32> levels[] = {kStringTable, kFirstStringBlock, std::nullopt};
  qint64 directory = *root;
  std::optional<quint32> next;
  for (int level = 0; level < 3; ++level) {
    next = entryOf(bytes, directory, levels[level]);
    if (!next) return std::nullopt;
    const bool isDirectory = (*next & kSubdirectory) != 0;
    if (isDirectory != (level < 2)) return std::nullopt;
    directory = *root + (*next & ~kSubdirectory);
  }
  const std::optional<quint32> dataRva = bytes.dword(directory);
  const std::optional<quint32> dataSize = bytes.dword(directory + 4);
  if (!dataRva || !dataSize) return std::nullopt;
  const std::optional<qint64> data = fileOffset(bytes, layout, *dataRva);
  if (!data) return std::nullopt;
  return std::pair{*data, *dataSize};
}

// Blanks only, as the classic Trim.
QString trimBlanks(QString text) {
  while (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  return text;
}

}  // namespace

ModuleKind moduleKind(ModuleBytes& bytes) {
  const std::optional<qint64> header = newHeader(bytes);
  if (!header) return ModuleKind::Host;
  const std::optional<QByteArray> signature = bytes.read(*header, 4);
  if (!signature) return ModuleKind::Host;
  if (signature->startsWith("NE")) return ModuleKind::Ne;
  if (*signature != QByteArray("PE\0\0", 4)) return ModuleKind::Host;
  const std::optional<quint32> magic = bytes.word(*header + 24);
  if (magic == 0x10Bu) return ModuleKind::Pe32;
  if (magic == 0x20Bu) return ModuleKind::Pe64;
  return ModuleKind::Host;
}

std::optional<QString> peDescription(ModuleBytes& bytes) {
  const std::optional<qint64> header = newHeader(bytes);
  if (!header) return std::nullopt;
  const std::optional<PeLayout> layout = peLayout(bytes, *header);
  if (!layout || layout->resourceRva == 0) return std::nullopt;
  const auto block = firstStringBlock(bytes, *layout);
  if (!block) return std::nullopt;
  const auto [start, size] = *block;
  // Each string is its length in UTF-16 units, then those units; string 1
  // follows string 0.
  const std::optional<quint32> skipped = bytes.word(start);
  if (!skipped) return std::nullopt;
  const qint64 second = start + 2 + qint64(*skipped) * 2;
  const std::optional<quint32> length = bytes.word(second);
  if (!length || *length == 0 || *length > kMaxWindowsDescription) return std::nullopt;
  if (second + 2 + qint64(*length) * 2 > start + qint64(size)) return std::nullopt;
  const std::optional<QByteArray> units = bytes.read(second + 2, qint64(*length) * 2);
  if (!units) return std::nullopt;
  QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(units->constData()), *length);
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  if (nul >= 0) text.truncate(nul);
  text = trimBlanks(text);
  if (text.isEmpty()) return std::nullopt;
  return text;
}

std::optional<QByteArray> neModuleDescription(ModuleBytes& bytes) {
  const std::optional<qint64> header = newHeader(bytes);
  if (!header) return std::nullopt;
  const std::optional<quint32> tableSize = bytes.word(*header + 0x20);
  const std::optional<quint32> table = bytes.dword(*header + 0x2C);
  if (!tableSize || !table || *tableSize == 0) return std::nullopt;
  const std::optional<QByteArray> length = bytes.read(*table, 1);
  if (!length) return std::nullopt;
  const qint64 count = uchar(length->at(0));
  if (count + 1 > qint64(*tableSize)) return std::nullopt;
  return bytes.read(*table + 1, count);
}

}  // namespace platform
