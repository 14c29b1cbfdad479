// SPDX-License-Identifier: GPL-3.0-or-later
// The help file's form: what is read from a good file, and the damaged files
// that are refused with the reason.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "platform/help/HelpFile.h"

namespace {

using platform::HelpFileError;
using platform::parseHelpFile;

const QByteArray kGood =
    "GLIMMERBY HELP 1\r\n"
    "Title: Glimmerby Help\r\n"
    "Author: someone\r\n"
    "\r\n"
    "@topic 7 Welcome\r\n"
    "@keywords welcome; start here\r\n"
    "@keywords Overview;;\r\n"
    "\r\n"
    "The **first** topic. See [the dialog](topic:1).\r\n"
    "\r\n"
    "@topic 1   The configuration dialog  \r\n"
    "Line one.\r\n"
    "\r\n"
    "Line two.\r\n";

// The reason a file is refused; empty when it is read.
std::string Refusal(const QByteArray& content) {
  try {
    parseHelpFile(content);
  } catch (const HelpFileError& e) {
    return e.what();
  }
  return {};
}

TEST(HelpFile, TopicsTitlesKeywordsAndBodiesAreRead) {
  const platform::HelpFile file = parseHelpFile(kGood);
  EXPECT_EQ(file.title, QStringLiteral("Glimmerby Help"));
  ASSERT_EQ(file.topics.size(), 2u);
  const platform::HelpTopic& first = file.topics[0];
  EXPECT_EQ(first.context, 7);
  EXPECT_EQ(first.title, QStringLiteral("Welcome"));
  EXPECT_EQ(first.keywords, (QStringList{"welcome", "start here", "Overview"}));
  EXPECT_EQ(first.markdown, QStringLiteral("The **first** topic. See [the dialog](topic:1)."));
  ASSERT_NE(file.topic(1), nullptr);
  EXPECT_EQ(file.topic(1)->title, QStringLiteral("The configuration dialog"));
  EXPECT_EQ(file.topic(1)->markdown, QStringLiteral("Line one.\n\nLine two."));
  EXPECT_EQ(file.topic(2), nullptr);
}

TEST(HelpFile, DamagedContentIsRefusedWithItsReason) {
  const struct {
    const char* name;
    QByteArray content;
    const char* reason;
  } cases[] = {
      {"empty", "", "the file is empty"},
      {"not text", QByteArray("GLIMMERBY HELP 1\n@topic 1 A\n\0\x01\x02", 32), "not a text file"},
      {"not UTF-8", "GLIMMERBY HELP 1\n@topic 1 A\n\xff\xfe", "not UTF-8 text"},
      {"another text file", "[boot]\nScrnSave.EXE=x\n", "line 1: not a Glimmerby help file"},
      {"no topic", "GLIMMERBY HELP 1\nTitle: Help\n", "the file holds no topic"},
      {"topic without number", "GLIMMERBY HELP 1\n@topic 1 A\n@topic Title only\n", "line 3: a topic without a number"},
      {"bare topic line", "GLIMMERBY HELP 1\n@topic\n", "line 2: a topic without a number"},
      {"number zero", "GLIMMERBY HELP 1\n@topic 0 Zero\n", "line 2: a topic without a number"},
      {"topic without title", "GLIMMERBY HELP 1\n@topic 4\n", "line 2: topic 4 has no title"},
      {"duplicate number", "GLIMMERBY HELP 1\n@topic 2 A\ntext\n@topic 2 B\n",
       "line 4: topic number 2 is used twice (first on line 2)"},
      {"keywords after the body", "GLIMMERBY HELP 1\n@topic 2 A\ntext\n@keywords late\n",
       "line 4: keywords belong right after their topic line"},
      {"keywords before any topic", "GLIMMERBY HELP 1\n@keywords early\n",
       "line 2: keywords belong right after their topic line"},
      {"unknown directive", "GLIMMERBY HELP 1\n@topic 2 A\n@topc 3 B\n", "line 3: unknown line \"@topc\""},
      {"header without a name", "GLIMMERBY HELP 1\njust words\n@topic 1 A\n",
       "line 2: a header line or \"@topic\" was expected"},
  };
  for (const auto& c : cases) EXPECT_EQ(Refusal(c.content), c.reason) << c.name;
}

class HelpFileOnDisk : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  void Write(const char* name, const QByteArray& content) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
  }
  static std::string ReadRefusal(const QString& path) {
    try {
      platform::readHelpFile(path);
    } catch (const HelpFileError& e) {
      return e.what();
    }
    return {};
  }

  QTemporaryDir dir;
};

TEST_F(HelpFileOnDisk, OnlyRegularFilesUpToTheCapAreRead) {
  Write("GOOD.HLP", kGood);
  EXPECT_EQ(platform::readHelpFile(Path("GOOD.HLP")).topics.size(), 2u);

  QByteArray huge = kGood;
  huge.append(platform::kHelpFileMaxBytes, 'x');
  Write("HUGE.HLP", huge);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("FOLDER.HLP")));
  ASSERT_EQ(::mkfifo(Path("PIPE.HLP").toLocal8Bit().constData(), 0600), 0);

  EXPECT_EQ(ReadRefusal(Path("MISSING.HLP")), "the file does not exist");
  EXPECT_EQ(ReadRefusal(Path("HUGE.HLP")), "the file is too large for a help file");
  EXPECT_EQ(ReadRefusal(Path("FOLDER.HLP")), "not a regular file");
  EXPECT_EQ(ReadRefusal(Path("PIPE.HLP")), "not a regular file");
}

}  // namespace
