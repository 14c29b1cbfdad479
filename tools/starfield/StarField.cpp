// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/starfield/StarField.h"

#include <QColor>
#include <QPainter>
#include <algorithm>

namespace {

constexpr double kNear = 0.05;
constexpr double kFar = 8.0;
constexpr double kStep = 0.12;  // depth covered per frame

int sizeAt(double z) { return z > 4 ? 1 : z > 1.5 ? 2 : 3; }

QColor colourAt(double z) {
  const int level = std::clamp(static_cast<int>(255 * (1.0 - z / kFar)), 80, 255);
  return QColor(level, level, level);
}

}  // namespace

StarField::StarField(QSize area, int count, quint32 seed) : area_(area), random_(seed), stars_(count) {
  for (Star& star : stars_) respawn(star, 1.0 + random_.generateDouble() * (kFar - 1.0));
}

std::vector<QRect> StarField::advance() {
  std::vector<QRect> dirty;
  dirty.reserve(2 * stars_.size());
  for (Star& star : stars_) {
    const QRect before = rectOf(star);
    star.z -= kStep;
    if (!visible(star)) respawn(star, kFar);
    const QRect after = rectOf(star);
    if (after == before) continue;
    dirty.push_back(before);
    dirty.push_back(after);
  }
  return dirty;
}

void StarField::paint(QPainter& painter) const {
  for (const Star& star : stars_) painter.fillRect(rectOf(star), colourAt(star.z));
}

std::vector<QRect> StarField::starRects() const {
  std::vector<QRect> rects;
  rects.reserve(stars_.size());
  for (const Star& star : stars_) rects.push_back(rectOf(star));
  return rects;
}

void StarField::respawn(Star& star, double depth) {
  star.x = (random_.generateDouble() - 0.5) * area_.width();
  star.y = (random_.generateDouble() - 0.5) * area_.height();
  star.z = depth;
}

QPointF StarField::project(const Star& star) const {
  return {area_.width() / 2.0 + star.x / star.z, area_.height() / 2.0 + star.y / star.z};
}

bool StarField::visible(const Star& star) const {
  if (star.z <= kNear) return false;
  return QRect(QPoint(0, 0), area_).contains(project(star).toPoint());
}

QRect StarField::rectOf(const Star& star) const {
  const int size = sizeAt(star.z);
  const QPoint centre = project(star).toPoint();
  return {centre.x() - size / 2, centre.y() - size / 2, size, size};
}
