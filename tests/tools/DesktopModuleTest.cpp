// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop saver's module file: the marker gives the saver's name, and the
// script hands exactly its own command line and the saver's texts to the
// host program, whatever those texts hold.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/system/ModuleDescriptionReader.h"
#include "tests/tools/ExecutableRun.h"
#include "tools/install/DesktopModule.h"

namespace {

// A host program that prints each argument it gets on a line of its own.
const QByteArray kEchoHost = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\n";

class DesktopModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { host_ = writeExecutable(QStringLiteral("echo host"), kEchoHost); }

  QString writeExecutable(const QString& name, const QByteArray& content) const {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
  }

  // Writes the module and runs it with the arguments; what the host got.
  QString module() const { return dir_.filePath(QStringLiteral("MODULE.SCR")); }

  QStringList run(const install::DesktopSaver& saver, const QStringList& arguments) const {
    writeExecutable(QStringLiteral("MODULE.SCR"), install::desktopModuleScript(saver, host_));
    const tools_test::RunResult result = tools_test::run(module(), arguments, 10000);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    return result.lines;
  }

  QTemporaryDir dir_;
  QString host_;
};

TEST_F(DesktopModuleTest, TheMarkerNamesTheSaver) {
  for (const QString& name : {QStringLiteral("Font Glide"), QStringLiteral("M\u00f6bius Gears"), QStringLiteral("Apple ][")}) {
    const QByteArray script = install::desktopModuleScript({"x", "/usr/libexec/xscreensaver/x", name}, host_);
    EXPECT_LT(script.indexOf("SCRNSAVE:"), platform::kModuleHeadBytes);
    EXPECT_EQ(platform::moduleDescription(script, QStringLiteral("X.SCR")), name);
  }
}

TEST_F(DesktopModuleTest, HandsItsCommandLineToTheHost) {
  const install::DesktopSaver saver{"fontglide", "/usr/libexec/xscreensaver/fontglide", "Font Glide"};
  const QStringList expected = {"--saver-name=Font Glide", "--saver-program=/usr/libexec/xscreensaver/fontglide",
                                "--module=" + module(), "--"};
  EXPECT_EQ(run(saver, {"/s"}), expected + QStringList{"/s"});
  EXPECT_EQ(run(saver, {"/c"}), expected + QStringList{"/c"});
  EXPECT_EQ(run(saver, {}), expected);
}

TEST_F(DesktopModuleTest, NoTextOfTheSaverCanChangeWhatTheScriptDoes) {
  const QString witness = dir_.filePath(QStringLiteral("witness"));
  const QString hostile = QStringLiteral("Evil'; touch ") + witness + QStringLiteral("; echo '\n") +
                          QStringLiteral("touch ") + witness + QStringLiteral(" $(touch ") + witness +
                          QStringLiteral(") `touch ") + witness + QStringLiteral("` \"$HOME\" \\");
  const QString path = QStringLiteral("/odd dir/it's here/$(touch ") + witness + QStringLiteral(")");
  const QStringList got = run({"x", path, hostile}, {"/s"});
  ASSERT_EQ(got.size(), 6) << got.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(got.at(0) + QLatin1Char('\n') + got.at(1), QStringLiteral("--saver-name=") + hostile);
  EXPECT_EQ(got.at(2), QStringLiteral("--saver-program=") + path);
  EXPECT_FALSE(QFile::exists(witness));
  const QByteArray script = install::desktopModuleScript({"x", path, hostile}, host_);
  EXPECT_EQ(platform::moduleDescription(script, QStringLiteral("X.SCR")),
            QString(hostile).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

TEST_F(DesktopModuleTest, OnlyItsOwnScriptsAreKnownAsDesktopModules) {
  const QByteArray ours = install::desktopModuleScript({"maze", "/usr/libexec/xscreensaver/maze", "Maze"}, host_);
  EXPECT_TRUE(install::isDesktopModule(ours));
  EXPECT_FALSE(install::isDesktopModule(tools_test::readAll(tools_test::binary(QStringLiteral("starfield")))));
  EXPECT_FALSE(install::isDesktopModule("#!/bin/sh\n# SCRNSAVE:Maze\nexec /usr/libexec/xscreensaver/maze\n"));
  EXPECT_FALSE(install::isDesktopModule(ours.left(30)));
  EXPECT_FALSE(install::isDesktopModule(QByteArray()));
}

}  // namespace
