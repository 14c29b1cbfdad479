#include "platform/desktop/FakeWindowSystem.h"

#include "platform/FakeScript.h"

namespace platform {

void FakeWindowSystem::makeTopmost(QWidget* window) { topmost.push_back(nameOf(window)); }

void FakeWindowSystem::setSysModal(QWidget* window) { sysModal.push_back(nameOf(window)); }

void FakeWindowSystem::activate(QWidget* window) { activated.push_back(nameOf(window)); }

}  // namespace platform
