// SPDX-License-Identifier: GPL-3.0-or-later
// The clean pages of mapped files go back; a written page never does, in a
// mapping that can be written or in one made read-only after it was written
// (as the loader leaves a library's relocated data).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "platform/system/CleanFilePages.h"
#include "platform/system/LongWait.h"

namespace {

constexpr std::size_t kPages = 8;

std::size_t pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

// The resident kilobytes of the mapping that starts at the address.
qint64 residentKb(const void* start) {
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  if (!smaps.open(QIODevice::ReadOnly)) return -1;
  const QByteArray header = QByteArray::number(reinterpret_cast<quintptr>(start), 16) + '-';
  bool inMapping = false;
  QByteArray line;
  while (!(line = smaps.readLine()).isEmpty()) {
    const QByteArray first = line.left(line.indexOf(' '));
    if (!first.endsWith(':')) inMapping = line.startsWith(header);
    if (inMapping && line.startsWith("Rss:")) return line.mid(4).trimmed().split(' ').value(0).toLongLong();
  }
  return -1;
}

// A file of pages, each filled with its own number.
class MappedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QFile file(dir_.filePath(QStringLiteral("pages")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (std::size_t page = 0; page < kPages; ++page) file.write(QByteArray(qsizetype(pageSize()), char('a' + page)));
    file.close();
    fd_ = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    if (mapped_) munmap(mapped_, kPages * pageSize());
    if (fd_ >= 0) ::close(fd_);
  }

  char* map(int protection) {
    void* at = mmap(nullptr, kPages * pageSize(), protection, MAP_PRIVATE, fd_, 0);
    mapped_ = at == MAP_FAILED ? nullptr : static_cast<char*>(at);
    return mapped_;
  }

  // Reads a byte of every page, so that each is resident.
  static int touchAll(const char* pages) {
    int sum = 0;
    for (std::size_t page = 0; page < kPages; ++page) sum += static_cast<volatile const char*>(pages)[page * pageSize()];
    return sum;
  }

  // Each page holds its own letter, but for the first byte of the written one.
  static void expectContent(const char* pages, int writtenPage) {
    for (std::size_t page = 0; page < kPages; ++page) {
      const char expected = int(page) == writtenPage ? '!' : char('a' + page);
      EXPECT_EQ(pages[page * pageSize()], expected) << "page " << page;
      EXPECT_EQ(pages[page * pageSize() + 1], char('a' + page)) << "page " << page;
    }
  }

  QTemporaryDir dir_;
  int fd_ = -1;
  char* mapped_ = nullptr;
};

TEST_F(MappedFile, ItsCleanReadOnlyPagesGoBackAndReadTheSameAfter) {
  const char* pages = map(PROT_READ);
  ASSERT_NE(pages, nullptr);
  touchAll(pages);
  ASSERT_EQ(residentKb(pages), qint64(kPages * pageSize() / 1024));

  const platform::PagesGivenBack given = platform::giveBackCleanFilePages();
  EXPECT_EQ(residentKb(pages), 0);
  EXPECT_GE(given.kilobytes, qint64(kPages * pageSize() / 1024));
  EXPECT_GE(given.mappings, 1);
  expectContent(pages, -1);
}

TEST_F(MappedFile, AWrittenPageStaysInAWritableMappingAndInOneMadeReadOnlyAfter) {
  for (const bool readOnlyAfter : {false, true}) {
    SCOPED_TRACE(readOnlyAfter ? "made read-only after the write" : "writable");
    char* pages = map(PROT_READ | PROT_WRITE);
    ASSERT_NE(pages, nullptr);
    touchAll(pages);
    pages[2 * pageSize()] = '!';
    if (readOnlyAfter) {
      ASSERT_EQ(mprotect(pages, kPages * pageSize(), PROT_READ), 0);
    }

    platform::giveBackCleanFilePages();
    EXPECT_EQ(residentKb(pages), qint64(kPages * pageSize() / 1024)) << "a page of the mapping went back";
    expectContent(pages, 2);
    munmap(pages, kPages * pageSize());
    mapped_ = nullptr;
  }
}

// Qt's own event loop for the program's threads, and the environment as it
// came for the programs it starts later; settling leaves it running.
TEST(LongWait, ThreadsGetQtsOwnEventLoopAndStartedProgramsTheEnvironmentAsItCame) {
  qunsetenv("QT_NO_GLIB");
  {
    platform::LongWait wait;
    EXPECT_EQ(qgetenv("QT_NO_GLIB"), QByteArray("1"));
    wait.threadsStarted();
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_NO_GLIB"));
    wait.settle();
    EXPECT_EQ(QString::number(6 * 7), QStringLiteral("42"));
  }
  qputenv("QT_NO_GLIB", QByteArray("yes"));
  platform::LongWait wait;
  wait.threadsStarted();
  EXPECT_EQ(qgetenv("QT_NO_GLIB"), QByteArray("yes"));
  qunsetenv("QT_NO_GLIB");
}

}  // namespace
