// SPDX-License-Identifier: GPL-3.0-or-later
// Windows screen savers are named by what their headers state: string 1 of a
// PE file's string table, the module description of an NE file. A file that
// only looks like one falls back to its file name, read with bounded effort.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <functional>

#include "platform/system/ModuleDescriptionReader.h"
#include "tests/platform_core/TempDrive.h"

namespace {

using platform::ModuleKind;

void put16(QByteArray& file, qint64 at, quint32 value) {
  if (file.size() < at + 2) file.resize(at + 2, '\0');
  file[at] = char(value & 0xFF);
  file[at + 1] = char(value >> 8 & 0xFF);
}

void put32(QByteArray& file, qint64 at, quint32 value) {
  put16(file, at, value & 0xFFFF);
  put16(file, at + 2, value >> 16);
}

void putBytes(QByteArray& file, qint64 at, const QByteArray& bytes) {
  if (file.size() < at + bytes.size()) file.resize(at + bytes.size(), '\0');
  file.replace(at, bytes.size(), bytes);
}

// Offsets of the PE file that pe() builds, for the cases that damage it.
constexpr qint64 kNewHeader = 0x40;
constexpr qint64 kResourceData = 0x200;  // file offset of the resource section, RVA 0x1000
constexpr qint64 kDataEntry = kResourceData + 0x48;
constexpr qint64 kBlock = kResourceData + 0x58;

qint64 resourceDirectoryEntry(bool wide) { return kNewHeader + 24 + (wide ? 112 : 96) + 16; }

// A PE file with one resource section that holds string block 1 in one
// language (0x409): string 0 empty, string 1 the description.
QByteArray pe(const QString& description, bool wide = false) {
  QByteArray file;
  putBytes(file, 0, "MZ");
  put32(file, 0x3C, kNewHeader);
  putBytes(file, kNewHeader, QByteArray("PE\0\0", 4));
  put16(file, kNewHeader + 4, wide ? 0x8664 : 0x14C);
  put16(file, kNewHeader + 6, 1);
  const quint32 optionalSize = wide ? 0xF0 : 0xE0;
  put16(file, kNewHeader + 20, optionalSize);
  put16(file, kNewHeader + 24, wide ? 0x20B : 0x10B);
  put32(file, kNewHeader + 24 + (wide ? 108 : 92), 16);
  put32(file, resourceDirectoryEntry(wide), 0x1000);
  put32(file, resourceDirectoryEntry(wide) + 4, 0x400);
  const qint64 section = kNewHeader + 24 + optionalSize;
  putBytes(file, section, ".rsrc");
  put32(file, section + 8, 0x400);
  put32(file, section + 12, 0x1000);
  put32(file, section + 16, 0x400);
  put32(file, section + 20, kResourceData);
  // type 6, name 1, language 0x409, one entry each
  for (const auto& [dir, id, target] : {std::tuple{0x00, 6u, 0x80000018u}, std::tuple{0x18, 1u, 0x80000030u},
                                        std::tuple{0x30, 0x409u, 0x48u}}) {
    put16(file, kResourceData + dir + 14, 1);
    put32(file, kResourceData + dir + 16, id);
    put32(file, kResourceData + dir + 20, target);
  }
  put16(file, kBlock, 0);
  put16(file, kBlock + 2, description.size());
  putBytes(file, kBlock + 4,
           QByteArray(reinterpret_cast<const char*>(description.utf16()), description.size() * 2));
  const qint64 blockEnd = kBlock + 4 + description.size() * 2 + 14 * 2;
  put32(file, kDataEntry, 0x1000 + (kBlock - kResourceData));
  put32(file, kDataEntry + 4, blockEnd - kBlock);
  file.resize(kResourceData + 0x400, '\0');
  return file;
}

// An NE file whose non-resident name table holds the module description.
QByteArray ne(const QByteArray& description) {
  QByteArray file;
  putBytes(file, 0, "MZ");
  put32(file, 0x3C, kNewHeader);
  putBytes(file, kNewHeader, "NE");
  put16(file, kNewHeader + 0x20, description.size() + 4);
  put32(file, kNewHeader + 0x2C, 0x100);
  file.resize(0x100, '\0');
  file += char(description.size());
  file += description;
  file += QByteArray(3, '\0');
  return file;
}

QString named(const QByteArray& file) { return platform::moduleDescription(file, QStringLiteral("OLDSAVER.SCR")); }

ModuleKind kindOf(const QByteArray& file) {
  platform::ModuleBytes bytes(file);
  return platform::moduleKind(bytes);
}

TEST(WindowsModule, KindsAndDescriptions) {
  const struct {
    const char* name;
    QByteArray file;
    ModuleKind kind;
    QString description;
  } cases[] = {
      {"PE32", pe(QStringLiteral("Flying Windows")), ModuleKind::Pe32, QStringLiteral("Flying Windows")},
      {"PE32+", pe(QStringLiteral("Mystify Your Mind"), true), ModuleKind::Pe64, QStringLiteral("Mystify Your Mind")},
      {"UTF-16 beyond Latin", pe(QStringLiteral(u"Über Bläschen ☂")), ModuleKind::Pe32, QStringLiteral(u"Über Bläschen ☂")},
      {"blanks and a NUL", pe(QString::fromUtf16(u"  Marquee \0junk", 15)), ModuleKind::Pe32, QStringLiteral("Marquee")},
      {"empty string 1", pe(QString()), ModuleKind::Pe32, QStringLiteral("OLDSAVER")},
      {"NE with blank before colon", ne("SCRNSAVE : Old Flames"), ModuleKind::Ne, QStringLiteral("Old Flames")},
      {"NE with colon", ne("SCRNSAVE:Starfield Simulation"), ModuleKind::Ne, QStringLiteral("Starfield Simulation")},
      {"NE without the marker", ne("Microsoft Windows Program"), ModuleKind::Ne, QStringLiteral("OLDSAVER")},
      {"a script module", QByteArray("#!/bin/sh\n# SCRNSAVE:Pop Squares\n"), ModuleKind::Host,
       QStringLiteral("Pop Squares")},
      {"DOS only", QByteArray("MZ\0\0", 4), ModuleKind::Host, QStringLiteral("OLDSAVER")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kindOf(c.file), c.kind) << c.name;
    EXPECT_EQ(named(c.file), c.description) << c.name;
  }
}

// Two languages in a new language directory: whichever comes first is taken.
TEST(WindowsModule, TheFirstLanguageIsTaken) {
  QByteArray file = pe(QStringLiteral("English"));
  const QString german = QStringLiteral("Deutsch");
  put32(file, kResourceData + 0x100, 0x1000 + 0x110);
  put32(file, kResourceData + 0x104, 64);
  put16(file, kResourceData + 0x112, german.size());
  putBytes(file, kResourceData + 0x114, QByteArray(reinterpret_cast<const char*>(german.utf16()), german.size() * 2));
  constexpr qint64 languages = kResourceData + 0x180;
  put32(file, kResourceData + 0x18 + 20, 0x80000180);
  put16(file, languages + 14, 2);
  const auto order = [&](quint32 firstId, quint32 firstData, quint32 secondId, quint32 secondData) {
    put32(file, languages + 16, firstId);
    put32(file, languages + 20, firstData);
    put32(file, languages + 24, secondId);
    put32(file, languages + 28, secondData);
  };
  order(0x409, 0x48, 0x407, 0x100);
  EXPECT_EQ(named(file), QStringLiteral("English"));
  order(0x407, 0x100, 0x409, 0x48);
  EXPECT_EQ(named(file), german);
}

// Each case damages a good PE file; each is named by its file name.
TEST(WindowsModule, DamagedFilesFallBackToTheFileName) {
  const QByteArray good = pe(QStringLiteral("Flying Windows"));
  const struct {
    const char* name;
    std::function<void(QByteArray&)> damage;
  } cases[] = {
      {"cut inside the PE header", [](QByteArray& f) { f.truncate(kNewHeader + 30); }},
      {"cut inside the section table", [](QByteArray& f) { f.truncate(kNewHeader + 24 + 0xE0 + 12); }},
      {"cut inside the resources", [](QByteArray& f) { f.truncate(kResourceData + 0x20); }},
      {"new header outside the file", [](QByteArray& f) { put32(f, 0x3C, 0x7FFFFFF0); }},
      {"no resource directory", [](QByteArray& f) { put32(f, resourceDirectoryEntry(false), 0); }},
      {"resources outside every section", [](QByteArray& f) { put32(f, resourceDirectoryEntry(false), 0x9000); }},
      {"too many sections", [](QByteArray& f) { put16(f, kNewHeader + 6, 0xFFFF); }},
      {"raw data outside the file", [](QByteArray& f) { put32(f, kNewHeader + 24 + 0xE0 + 20, 0x7FFFFF00); }},
      {"subdirectory outside the file", [](QByteArray& f) { put32(f, kResourceData + 20, 0xFFFFFFF0); }},
      {"entry count past the file", [](QByteArray& f) { put16(f, kResourceData + 14, 0xFFFF); put32(f, kResourceData + 16, 5); }},
      {"directory pointing at itself", [](QByteArray& f) { put32(f, kResourceData + 20, 0x80000000); }},
      {"language level points back at the root",
       [](QByteArray& f) {
         put16(f, kResourceData + 14, 2);
         put32(f, kResourceData + 16, 1);
         put32(f, kResourceData + 20, 0x80000000);
         put32(f, kResourceData + 24, 6);
         put32(f, kResourceData + 28, 0x80000000);
       }},
      {"data entry where a directory belongs", [](QByteArray& f) { put32(f, kResourceData + 20, 0x48); }},
      {"string data outside the file", [](QByteArray& f) { put32(f, kDataEntry, 0x7FFF0000); }},
      {"string longer than its block", [](QByteArray& f) { put32(f, kDataEntry + 4, 8); }},
      {"string 0 runs past the file", [](QByteArray& f) { put16(f, kBlock, 0xFFFF); }},
      {"a 65535-unit string 1 in a 10 MB block",
       [](QByteArray& f) {
         put32(f, kDataEntry + 4, 10 << 20);
         put16(f, kBlock + 2, 0xFFFF);
         f.resize(kBlock + 4 + 0x20000, 'x');
       }},
  };
  for (const auto& c : cases) {
    QByteArray file = good;
    c.damage(file);
    EXPECT_EQ(named(file), QStringLiteral("OLDSAVER")) << c.name;
  }
}

TEST(WindowsModule, DamagedNeFiles) {
  QByteArray outside = ne("SCRNSAVE : Old Flames");
  put32(outside, kNewHeader + 0x2C, 0x7FFFFFF0);
  QByteArray tooLong = ne("SCRNSAVE : Old Flames");
  put16(tooLong, kNewHeader + 0x20, 3);
  QByteArray cut = ne("SCRNSAVE : Old Flames");
  cut.truncate(0x108);
  // The name table cannot be read: the marker is looked for in the head.
  EXPECT_EQ(named(outside), QStringLiteral("Old Flames"));
  EXPECT_EQ(named(tooLong), QStringLiteral("Old Flames"));
  EXPECT_EQ(named(cut), QStringLiteral("OLDSAVER"));
}

// A 2 GB file (sparse, so that making it costs nothing) is described from
// its headers; its bytes beyond them are never read.
TEST(WindowsModule, AHugeFileIsReadOnlyWhereItsHeadersPoint) {
  testing_core::TempDrive drive;
  drive.write(QStringLiteral("WINDOWS/HUGE.SCR"), pe(QStringLiteral("Huge")));
  drive.write(QStringLiteral("WINDOWS/HUGENAME.SCR"), QByteArray());
  for (const QString& name : {QStringLiteral("HUGE.SCR"), QStringLiteral("HUGENAME.SCR")}) {
    QFile file(drive.host(QStringLiteral("WINDOWS/") + name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(qint64(2) << 30));
  }
  QFile huge(drive.host(QStringLiteral("WINDOWS/HUGENAME.SCR")));
  ASSERT_TRUE(huge.open(QIODevice::ReadWrite));
  QByteArray farAway = pe(QStringLiteral("Far Away"));
  put32(farAway, kDataEntry, 0x7FFF0000);  // the string block near the file's end
  huge.write(farAway);
  huge.close();

  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(platform::readModuleDescription(QStringLiteral("C:\\WINDOWS\\HUGE.SCR")), QStringLiteral("Huge"));
  EXPECT_EQ(platform::readModuleDescription(QStringLiteral("C:\\WINDOWS\\HUGENAME.SCR")), QStringLiteral("HUGENAME"));
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(platform::hostModuleKind(drive.host(QStringLiteral("WINDOWS/HUGE.SCR"))), ModuleKind::Pe32);
}

// The byte budget holds whatever the headers ask for.
TEST(WindowsModule, ReadsStayWithinTheBudget) {
  const QByteArray big(platform::ModuleBytes::kByteBudget + 16, 'x');
  platform::ModuleBytes bytes(big);
  EXPECT_FALSE(bytes.read(0, big.size()).has_value());
  EXPECT_TRUE(bytes.read(0, platform::ModuleBytes::kByteBudget).has_value());
  EXPECT_FALSE(bytes.read(0, 1).has_value()) << "the budget is spent";
  platform::ModuleBytes fresh(big);
  EXPECT_FALSE(fresh.read(big.size() - 1, 2).has_value()) << "past the end";
  EXPECT_FALSE(fresh.read(-1, 1).has_value());
}

}  // namespace

// The test savers that mingw-w64 built, 32-bit and 64-bit, as a real
// toolchain lays out their resources.
TEST(WindowsModule, SaversBuiltByMingw) {
  const struct {
    const char* file;
    ModuleKind kind;
    const char* description;
  } cases[] = {
      {"WINCOLOR.SCR", ModuleKind::Pe32, "Known Colour"},
      {"WINCOL64.SCR", ModuleKind::Pe64, "Known Colour 64"},
      {"WINSETUP.SCR", ModuleKind::Pe32, "Settings Saver"},
  };
  for (const auto& c : cases) {
    QFile file(QStringLiteral(GLIM_WINSAVER_DIR "/") + QLatin1String(c.file));
    if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "mingw-w64 is not installed";
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(kindOf(bytes), c.kind) << c.file;
    EXPECT_EQ(platform::moduleDescription(bytes, QLatin1String(c.file)), QLatin1String(c.description)) << c.file;
  }
}
