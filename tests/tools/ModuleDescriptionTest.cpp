// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration dialog names a module by the "SCRNSAVE:..." text it
// finds, NUL-terminated, in the module's first 65000 bytes.
#include <gtest/gtest.h>

#include <QFile>

#include "tests/tools/ExecutableRun.h"

namespace {

TEST(ModuleDescriptionTest, BuiltModulesCarryTheirDescriptionNearTheStart) {
  const std::pair<const char*, QByteArray> modules[] = {{"starfield", QByteArray("SCRNSAVE:Starfield", 19)},
                                                        {"glimmerby", QByteArray("SCRNSAVE:Glimmerby", 19)}};
  for (const auto& [name, description] : modules) {
    SCOPED_TRACE(name);
    QFile file(tools_test::binary(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(65000).contains(description));
  }
}

}  // namespace
