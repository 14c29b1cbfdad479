// SPDX-License-Identifier: GPL-3.0-or-later
// A module is named by the description its file states in its first 65000
// bytes.
#include <gtest/gtest.h>

#include "platform/system/ModuleDescriptionReader.h"
#include "tests/platform_core/TempDrive.h"

namespace {

using platform::moduleDescription;

QByteArray bytes(const char* text, qsizetype size) { return QByteArray(text, size); }

TEST(ModuleDescription, MarkersInTheBytesRead) {
  const struct {
    const char* name;
    QByteArray head;
    const char* description;
  } cases[] = {
      {"colon", bytes("\x7f" "ELF..SCRNSAVE:Starfield\0rest", 29), "Starfield"},
      {"blank before colon", bytes("SCRNSAVE : Flying Toasters \0", 28), "Flying Toasters"},
      {"blanks around the name", bytes("SCRNSAVE:   Mystify  \0", 22), "Mystify"},
      {"first marker wins", bytes("SCRNSAVE :Second\0SCRNSAVE:First\0", 32), "First"},
      {"no NUL: ends at the line break", QByteArray("SCRNSAVE:Marquee\r\nmore text"), "Marquee"},
      {"no NUL, no line break: to the end", QByteArray("SCRNSAVE:Bubbles"), "Bubbles"},
      {"empty description: file name", bytes("SCRNSAVE:\0", 10), "PLAIN"},
      {"blank description: file name", bytes("SCRNSAVE :   \0", 14), "PLAIN"},
      {"blank after the period: file name", bytes("Screen Saver.  \0", 16), "PLAIN"},
      {"screen saver text", bytes("Windows Screen Saver. Ripples \0", 31), "Ripples"},
      {"marker is case-sensitive", QByteArray("scrnsave:lower"), "PLAIN"},
      {"neither marker: file name", QByteArray("nothing here"), "PLAIN"},
      {"nothing read: file name", QByteArray(), "PLAIN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(moduleDescription(c.head, QStringLiteral("PLAIN.SCR")), QString::fromUtf8(c.description)) << c.name;
  }
}

TEST(ModuleDescription, OnlyTheFirst65000BytesAreSearched) {
  // The marker's first byte is the 64989th: the name is cut where the bytes end.
  QByteArray head(64988, 'x');
  head += bytes("SCRNSAVE:Faraway\0", 17);
  EXPECT_EQ(moduleDescription(head, QStringLiteral("FAR.SCR")), QStringLiteral("Far"));
  head.prepend("xxxxx");
  EXPECT_EQ(moduleDescription(head, QStringLiteral("FAR.SCR")), QStringLiteral("FAR"));
}

TEST(ModuleDescription, ReadFromTheDrive) {
  testing_core::TempDrive drive;
  QByteArray large(70000, 'x');
  large.replace(100, 16, bytes("SCRNSAVE:Large\0", 15) + 'x');
  drive.write(QStringLiteral("WINDOWS/LARGE.SCR"), large);
  drive.makeDir(QStringLiteral("WINDOWS/FOLDER.SCR"));

  const std::optional<QByteArray> head = platform::readModuleHead(QStringLiteral("C:\\WINDOWS\\large.scr"));
  ASSERT_TRUE(head.has_value());
  EXPECT_EQ(head->size(), platform::kModuleHeadBytes);
  EXPECT_EQ(platform::readModuleDescription(QStringLiteral("C:\\WINDOWS\\LARGE.SCR")), QStringLiteral("Large"));
  EXPECT_FALSE(platform::readModuleHead(QStringLiteral("C:\\WINDOWS\\FOLDER.SCR")).has_value());
  EXPECT_EQ(platform::readModuleDescription(QStringLiteral("C:\\WINDOWS\\FOLDER.SCR")), QStringLiteral("FOLDER"));
  EXPECT_EQ(platform::readModuleDescription(QStringLiteral("C:\\WINDOWS\\MISSING.SCR")), QStringLiteral("MISSING"));
}

}  // namespace
