// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/IdleDecision.h"

namespace idle {

std::optional<qint64> IdleDecision::startAt() const {
  if (!enabled_ || inhibited_ || runUp_ || timeoutMs_ <= 0) return std::nullopt;
  return countFromMs_ + timeoutMs_;
}

bool IdleDecision::due(qint64 idleNowMs) const {
  const std::optional<qint64> at = startAt();
  return at && idleNowMs >= *at;
}

}  // namespace idle
