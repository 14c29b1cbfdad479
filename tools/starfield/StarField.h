// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stars of the sample saver: points flying out from the centre of an
// area. Each frame reports only the small rectangles that changed, so that
// a frame never repaints the whole screen.
#include <QRandomGenerator>
#include <QRect>
#include <QSize>
#include <vector>

class QPainter;

class StarField {
 public:
  StarField(QSize area, int count, quint32 seed);

  // Moves every star one frame nearer; a star that leaves the area starts
  // again far away. Returns the rectangles where stars were and now are.
  std::vector<QRect> advance();
  // Draws every star; the painter's clip decides what is touched.
  void paint(QPainter& painter) const;

  const QSize& area() const { return area_; }
  // Where each star is drawn now.
  std::vector<QRect> starRects() const;

 private:
  // A star in space: x and y across the area as seen at depth 1, z the depth.
  struct Star {
    double x = 0;
    double y = 0;
    double z = 0;
  };

  void respawn(Star& star, double depth);
  QPointF project(const Star& star) const;
  bool visible(const Star& star) const;
  QRect rectOf(const Star& star) const;

  QSize area_;
  QRandomGenerator random_;
  std::vector<Star> stars_;
};
