#include "base/virtual_scheduler.h"

#include <algorithm>
#include <utility>

VirtualScheduler::~VirtualScheduler() {
  for (auto& [id, timer] : timers_) {
    clock_.Cancel(timer.event);
  }
}

void VirtualScheduler::StartTimer(int id, int periodMs, Callback callback) {
  StopTimer(id);
  timers_[id] = Timer{std::max(periodMs, 1), std::move(callback), 0};
  Arm(id, clock_.NowMs() + timers_.at(id).periodMs);
}

void VirtualScheduler::StopTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) {
    return;
  }
  clock_.Cancel(it->second.event);
  timers_.erase(it);
}

bool VirtualScheduler::IsTimerRunning(int id) const {
  return timers_.count(id) != 0;
}

int VirtualScheduler::PeriodOf(int id) const {
  auto it = timers_.find(id);
  return it == timers_.end() ? 0 : it->second.periodMs;
}

void VirtualScheduler::Arm(int id, std::int64_t atMs) {
  Timer& timer = timers_.at(id);
  timer.event = clock_.Post(
      atMs, [this, id] { Fire(id); }, true);
}

void VirtualScheduler::Fire(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) {
    return;
  }
  it->second.event = 0;
  const std::int64_t firedAt = clock_.NowMs();
  // The callback may stop or restart this very timer; only re-arm the timer it fired for.
  Callback callback = it->second.callback;
  callback();
  it = timers_.find(id);
  if (it != timers_.end() && it->second.event == 0) {
    // Ticks missed during a pause on the GUI thread come as one late tick, as a window timer's do.
    Arm(id, std::max(firedAt + it->second.periodMs, clock_.NowMs()));
  }
}
