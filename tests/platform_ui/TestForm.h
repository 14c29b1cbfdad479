// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window whose handlers count their calls and run what a test gives them.
#include <QKeyEvent>
#include <QPoint>
#include <functional>
#include <vector>

#include "platform/window/Form.h"

namespace uitest {

// A window of a size that can be shown, in the classic grey.
inline platform::FormDesign sized(int width = 6000, int height = 4500) {
  platform::FormDesign design;
  design.width = width;
  design.height = height;
  return design;
}

class TestForm : public platform::Form {
 public:
  explicit TestForm(std::vector<platform::ControlDesign> controls = {}, platform::FormDesign design = sized(),
                    QString name = QStringLiteral("TestForm"))
      : Form(std::move(name), std::move(design), std::move(controls)) {}

  void formLoad() override {
    ++loads;
    loadedDuringLoad = loaded();
    if (onLoad) onLoad();
  }
  void formUnload() override {
    ++unloads;
    if (onUnload) onUnload();
  }
  void formActivate() override { ++activations; }
  void keyDown(QKeyEvent* event) override {
    keys.push_back(event->key());
    if (onKey) onKey(event);
  }
  void mouseDown(int x, int y) override { downs.emplace_back(x, y); }
  void mouseMove(int x, int y) override { moves.emplace_back(x, y); }

  std::function<void()> onLoad, onUnload, onConnect;
  std::function<void(QKeyEvent*)> onKey;
  int loads = 0, unloads = 0, activations = 0;
  bool loadedDuringLoad = false;
  std::vector<int> keys;
  std::vector<QPoint> downs, moves;

 protected:
  void connectControls() override {
    if (onConnect) onConnect();
  }
};

inline platform::ControlDesign control(const char* name, platform::ControlKind kind, int left, int top, int width,
                                       int height, const char* caption = "") {
  platform::ControlDesign design;
  design.name = QString::fromLatin1(name);
  design.kind = kind;
  design.left = left;
  design.top = top;
  design.width = width;
  design.height = height;
  design.caption = QString::fromLatin1(caption);
  return design;
}

}  // namespace uitest
