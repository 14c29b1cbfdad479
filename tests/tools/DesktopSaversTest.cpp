// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's savers as the installer finds them: which programs count,
// and the name each one gets from its description file, or without one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tools/install/DesktopSavers.h"
#include "tools/install/SaverXml.h"

namespace {

const QByteArray kFontGlideXml =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<screensaver name=\"fontglide\" _label=\"Font Glide\">\n  <command arg=\"--root\"/>\n</screensaver>\n";

class DesktopSaversTest : public ::testing::Test {
 protected:
  QString programs() const { return dir_.filePath(QStringLiteral("libexec")); }
  QString configs() const { return dir_.filePath(QStringLiteral("config")); }

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(programs()));
    ASSERT_TRUE(QDir().mkpath(configs()));
  }

  void write(const QString& path, const QByteArray& content, bool executable) const {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  }
  void addProgram(const char* name, bool executable = true) const {
    write(programs() + QLatin1Char('/') + QString::fromLatin1(name), "#!/bin/sh\n", executable);
  }
  void addXml(const char* program, const QByteArray& content) const {
    write(configs() + QLatin1Char('/') + QString::fromLatin1(program) + QStringLiteral(".xml"), content, false);
  }
  QString xml(const char* program) const {
    return configs() + QLatin1Char('/') + QString::fromLatin1(program) + QStringLiteral(".xml");
  }

  QTemporaryDir dir_;
};

TEST_F(DesktopSaversTest, ALabelIsReadFromAGoodFileInItsOwnEncoding) {
  addXml("fontglide", kFontGlideXml);
  addXml("moebius", QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                               "<screensaver name=\"moebius\" _label=\"M\xf6" "bius\" gl=\"yes\"></screensaver>\n"));
  EXPECT_EQ(install::readSaverLabel(xml("fontglide")).label, QStringLiteral("Font Glide"));
  EXPECT_EQ(install::readSaverLabel(xml("moebius")).label, QStringLiteral("M\u00f6bius"));
  EXPECT_TRUE(install::readSaverLabel(xml("fontglide")).problem.isEmpty());
}

TEST_F(DesktopSaversTest, MissingBrokenAndUnlabelledFilesGiveNoLabel) {
  addXml("broken", "<screensaver name=\"broken\" _label=\"Broken\">\n  <command arg=\"--root\">\n");
  addXml("mangled", "<screensaver name=\"x\" _label=\"Mangled\"><number id=\"a\"</screensaver>");
  addXml("unlabelled", "<screensaver name=\"unlabelled\"></screensaver>");
  addXml("other", "<hacks><screensaver _label=\"Inner\"/></hacks>");
  const install::SaverLabel missing = install::readSaverLabel(xml("missing"));
  EXPECT_FALSE(missing.label);
  EXPECT_TRUE(missing.problem.isEmpty());
  for (const char* program : {"broken", "mangled", "unlabelled", "other"}) {
    SCOPED_TRACE(program);
    const install::SaverLabel found = install::readSaverLabel(xml(program));
    EXPECT_FALSE(found.label);
    EXPECT_FALSE(found.problem.isEmpty());
  }
  EXPECT_TRUE(install::readSaverLabel(xml("broken")).problem.contains(QStringLiteral("line ")));
}

TEST_F(DesktopSaversTest, SaversAreTheExecutableProgramsNamedByTheirFilesOrElseByThemselves) {
  addProgram("fontglide");
  addXml("fontglide", kFontGlideXml);
  addProgram("noxml");
  addProgram("broken");
  addXml("broken", "<screensaver name=\"broken\" _label=\"Broken");
  addProgram("twolines");
  addXml("twolines", "<screensaver name=\"twolines\" _label=\"Two&#10;Lines&#13;\tHere\"/>");
  for (const char* helper : {"xscreensaver-text", "xscreensaver-getimage", "mapscroller.pl"}) addProgram(helper);
  addProgram("readme", false);
  ASSERT_TRUE(QDir().mkpath(programs() + QStringLiteral("/subdir")));

  std::vector<std::pair<QString, QString>> found;
  for (const install::DesktopSaver& saver : install::findDesktopSavers(programs(), configs())) {
    EXPECT_EQ(saver.path, programs() + QLatin1Char('/') + saver.program);
    found.emplace_back(saver.program, saver.description);
  }
  const std::vector<std::pair<QString, QString>> expected = {{"broken", "Broken"},
                                                             {"fontglide", "Font Glide"},
                                                             {"noxml", "Noxml"},
                                                             {"twolines", "Two Lines Here"}};
  EXPECT_EQ(found, expected);
}

TEST_F(DesktopSaversTest, AMissingProgramDirectoryMeansNoSavers) {
  EXPECT_TRUE(install::findDesktopSavers(dir_.filePath(QStringLiteral("none")), configs()).empty());
}

}  // namespace
