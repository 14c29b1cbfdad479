// The picture box keeps what is printed into it until it is cleared.
#include <gtest/gtest.h>

#include <QImage>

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

}  // namespace
