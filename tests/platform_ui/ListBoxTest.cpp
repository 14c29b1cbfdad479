// SPDX-License-Identifier: GPL-3.0-or-later
// The list box: the keys that move the selection, with and without one; a
// long list served from its source, reading only what is shown; and the bulk
// sort agreeing with the collator's order, text by text.
#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/window/Controls.h"
#include "platform/window/ListOrder.h"

namespace {

constexpr int kNone = -1;
constexpr int kRemoved = -2;  // the selected line was removed

// A list of 20 lines, "line 0" to "line 19", five of them on screen.
class ListKeys : public ::testing::Test {
 protected:
  ListKeys() : list(nullptr, false) {
    for (int i = 0; i < 20; ++i) list.addText(QStringLiteral("line %1").arg(i));
    list.resize(200, 5 * list.sizeHintForRow(0) + 2 * list.frameWidth());
    list.show();
    list.setFocus();
  }
  platform::ListBox list;
};

// With nothing selected the caret is on the first line, as in a classic list
// box: Down goes to the second line, End to the last, PgDn a page on.
TEST_F(ListKeys, EachKeyGoesWhereItSaysWithOrWithoutASelection) {
  const struct {
    int from;
    Qt::Key key;
    int selected;
  } cases[] = {
      {kNone, Qt::Key_Down, 1},      {kNone, Qt::Key_Up, 0},       {kNone, Qt::Key_Home, 0},
      {kNone, Qt::Key_End, 19},      {kNone, Qt::Key_PageDown, 4}, {kNone, Qt::Key_PageUp, 0},
      {kRemoved, Qt::Key_End, 18},   {kRemoved, Qt::Key_Down, 1},  {0, Qt::Key_Down, 1},
      {0, Qt::Key_Up, 0},            {0, Qt::Key_PageDown, 4},     {10, Qt::Key_Down, 11},
      {10, Qt::Key_Up, 9},           {10, Qt::Key_Home, 0},        {10, Qt::Key_End, 19},
      {10, Qt::Key_PageDown, 14},    {10, Qt::Key_PageUp, 6},      {19, Qt::Key_Down, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << ", key " << QTest::toString(c.key));
    if (c.from == kRemoved) {
      list.setCurrentRow(5);
      list.removeAt(5);
    } else {
      list.setCurrentRow(c.from);
    }
    list.scrollToTop();
    ASSERT_EQ(list.selectedIndex(), std::max(c.from, kNone));
    QTest::keyClick(&list, c.key);
    EXPECT_EQ(list.selectedIndex(), c.selected);
    EXPECT_EQ(list.currentRow(), c.selected);
    if (c.from == kRemoved) list.addText(QStringLiteral("line 5"));
  }
}

// Texts by key, counting what the list asks for.
class CountedTexts : public platform::ListTexts {
 public:
  QString text(qint64 key) override {
    ++reads;
    const auto found = texts.find(key);
    return found == texts.end() ? QString() : found->second;
  }
  void forEach(const std::function<void(qint64 key, const QString& text)>& each) override {
    ++passes;
    for (const auto& [key, text] : texts) each(key, text);
  }
  std::map<qint64, QString> texts;
  int reads = 0;
  int passes = 0;
};

TEST(ListBoxSource, ALongListReadsOnlyTheTextsItShowsAndKeepsWhatItShowed) {
  auto source = std::make_shared<CountedTexts>();
  std::vector<qint64> keys;
  for (qint64 key = 0; key < 50000; ++key) {
    source->texts[key] = QStringLiteral("text %1").arg(key, 5, 10, QLatin1Char('0'));
    keys.push_back(key);
  }
  platform::ListBox list(nullptr, true);
  list.resize(300, 150);
  list.setEntries(keys, source);
  list.show();
  list.repaint();
  EXPECT_EQ(list.count(), 50000);
  EXPECT_GT(source->reads, 0);
  EXPECT_LT(source->reads, 100) << "only the lines on screen are read";

  // Typing the start of a text far down the list finds it in one pass over
  // the source, without reading the texts one by one.
  const int shown = source->reads;
  list.setFocus();
  QTest::keyClicks(&list, QStringLiteral("TEXT 4"));
  EXPECT_EQ(list.selectedIndex(), 40000);
  EXPECT_LT(source->reads - shown, 3000) << "the search read the texts one by one";
  EXPECT_GE(source->passes, 1);
  list.keyboardSearch(QString());
  QTest::keyClicks(&list, QStringLiteral("text 40001"));
  EXPECT_EQ(list.selectedIndex(), 40001) << "near the selection, the next entries one by one";

  // A text once shown stays, even when the source has changed meanwhile.
  EXPECT_EQ(list.textAt(49999), QStringLiteral("text 49999"));
  source->texts.erase(49999);
  source->texts.erase(49998);
  EXPECT_EQ(list.textAt(49999), QStringLiteral("text 49999"));
  EXPECT_EQ(list.textAt(49998), QString()) << "never shown and gone from the source";

  // The list's own texts go in their places among the keyed ones.
  EXPECT_EQ(list.addText(QStringLiteral("text 00001a")), 2);
  list.setCurrentRow(2);
  list.removeAt(0);
  EXPECT_EQ(list.selectedIndex(), 1);
  EXPECT_EQ(list.textAt(1), QStringLiteral("text 00001a"));
  EXPECT_EQ(list.count(), 50000);
  list.clear();
  EXPECT_EQ(list.count(), 0);
}

// The bulk sort is the collator's order ignoring case (Qt's, as the lists
// always sorted), ties in the order given; one text at a time agrees.
TEST(ListOrderTest, TheBulkSortIsTheCollatorsOrderWithTiesKeptInTheirOrder) {
  const QStringList texts = {
      QStringLiteral("zebra"),     QStringLiteral("Apple"),      QStringLiteral("apple"),    QStringLiteral(""),
      QStringLiteral("\u00e9clair"), QStringLiteral("eclair"),   QStringLiteral("Eclair"),   QStringLiteral("\u00c9mile"),
      QStringLiteral("10 items"),  QStringLiteral("9 items"),    QStringLiteral("item-two"), QStringLiteral("item two"),
      QStringLiteral("itemtwo"),   QStringLiteral("Stra\u00dfe"), QStringLiteral("strasse"), QStringLiteral("\u00e6ther"),
      QStringLiteral("aether"),    QStringLiteral("\u00dcber"),  QStringLiteral("uber"),     QStringLiteral("  spaced"),
      QStringLiteral("\"quoted\""), QStringLiteral("smile \U0001F600"), QStringLiteral("smile"),
      QStringLiteral("e\u0301clair"), QStringLiteral("\u0416\u0443\u043a"), QStringLiteral("APPLE pie"),
  };
  QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  QStringList expected = texts;
  std::stable_sort(expected.begin(), expected.end(),
                   [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });

  platform::ListOrderSort sort;
  for (int i = 0; i < texts.size(); ++i) sort.add(i, texts[i]);
  QStringList sorted;
  for (const qint64 i : sort.take()) sorted << texts[i];
  EXPECT_EQ(sorted, expected);

  QStringList oneByOne;
  for (const QString& text : texts)
    oneByOne.insert(platform::placeInListOrder(oneByOne.size(), [&](int i) { return oneByOne[i]; }, text), text);
  EXPECT_EQ(oneByOne, expected);
  EXPECT_TRUE(sort.take().empty()) << "a sort is used once";
}

}  // namespace
