// SPDX-License-Identifier: GPL-3.0-or-later
// The picture box keeps what is printed into it until it is cleared.
#include <gtest/gtest.h>

#include <QImage>
#include <stdexcept>

#include "platform/window/Controls.h"

namespace {

bool holds(const QImage& image, const QColor& color) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == color) return true;
    }
  }
  return false;
}

TEST(PictureBoxTest, PrintedTextStaysThroughRepaintsAndResizesUntilCleared) {
  platform::PictureBox box(nullptr);
  box.resize(120, 40);
  box.setBackColor(Qt::black);
  box.setForeColor(QColor(255, 255, 0));
  QFont font = box.font();
  font.setPointSize(24);
  font.setBold(true);
  box.setFont(font);
  box.print(QStringLiteral("WWW"));
  EXPECT_TRUE(holds(box.grab().toImage(), QColor(255, 255, 0)));

  box.resize(300, 40);
  const QImage wider = box.grab().toImage();
  EXPECT_TRUE(holds(wider, QColor(255, 255, 0)));
  EXPECT_EQ(wider.pixelColor(299, 20), QColor(Qt::black)) << "the new part is background";

  box.cls();
  EXPECT_FALSE(holds(box.grab().toImage(), QColor(255, 255, 0)));
  box.setBackColor(QColor(0, 0, 128));
  EXPECT_EQ(box.grab().toImage().pixelColor(10, 10), QColor(0, 0, 128));
}

TEST(ListBoxTest, ASortedListPutsEachTextInItsPlaceIgnoringLetterCase) {
  platform::ListBox sorted(nullptr, true);
  QStringList positions;
  for (const char* text : {"pear", "Apple", "banana", "apple", "Cherry", ""}) {
    positions << QString::number(sorted.addText(QString::fromLatin1(text)));
  }
  EXPECT_EQ(positions, (QStringList{"0", "0", "1", "1", "3", "0"}));
  QStringList texts;
  for (int i = 0; i < sorted.count(); ++i) texts << sorted.textAt(i);
  // Equal texts, whatever their case, keep the order they came in.
  EXPECT_EQ(texts, (QStringList{"", "Apple", "apple", "banana", "Cherry", "pear"}));

  sorted.setCurrentRow(3);
  EXPECT_TRUE(sorted.isSelectedAt(3));
  EXPECT_FALSE(sorted.isSelectedAt(2));
  sorted.removeAt(3);
  EXPECT_EQ(sorted.textAt(3), QStringLiteral("Cherry"));
  // The selected entry removed leaves nothing selected: the next Delete or
  // Use must not act on its neighbour. Another removed keeps the selection.
  for (int i = 0; i < sorted.count(); ++i) EXPECT_FALSE(sorted.isSelectedAt(i)) << i;
  EXPECT_EQ(sorted.currentRow(), -1);
  sorted.setCurrentRow(1);
  sorted.removeAt(4);
  EXPECT_TRUE(sorted.isSelectedAt(1));
  EXPECT_THROW(sorted.removeAt(5), std::out_of_range);

  platform::ListBox plain(nullptr, false);
  plain.addText(QStringLiteral("b"));
  EXPECT_EQ(plain.addText(QStringLiteral("a")), 1);
}

// As on Windows, an accented letter sorts beside its plain one, not after
// "z"; the list box, its bulk add and the combo box agree.
TEST(ListBoxTest, AccentedLettersSortBesideTheirPlainOnes) {
  const QStringList added = {QStringLiteral("Zebra"), QStringLiteral("\u00e9clair"), QStringLiteral("fig"),
                             QStringLiteral("\u00c9mile"), QStringLiteral("eclair"), QStringLiteral("\u00dcber"),
                             QStringLiteral("apple")};
  const QStringList expected = {QStringLiteral("apple"), QStringLiteral("eclair"), QStringLiteral("\u00e9clair"),
                                QStringLiteral("\u00c9mile"), QStringLiteral("fig"), QStringLiteral("\u00dcber"),
                                QStringLiteral("Zebra")};
  platform::ListBox oneByOne(nullptr, true), inBulk(nullptr, true);
  platform::ComboBox combo(nullptr);
  for (int i = 0; i < added.size(); ++i) {
    oneByOne.addText(added[i]);
    combo.addEntry(added[i], i);
  }
  inBulk.addTexts(added);
  QStringList listed, bulk, entries;
  for (int i = 0; i < oneByOne.count(); ++i) {
    listed << oneByOne.textAt(i);
    bulk << inBulk.textAt(i);
    entries << combo.itemText(i);
  }
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(bulk, expected);
  EXPECT_EQ(entries, expected);
}

}  // namespace
