/*
 * Keeps events in a map keyed by time and then posting id, plus a map from id to time so that
 * Cancel can rebuild an event's key. SleepMs runs only background events, while AdvanceTo runs
 * foreground ones as well; both leave the clock standing at the target.
 */
#include "base/virtual_clock.h"

#include <algorithm>

void VirtualClock::SleepMs(int ms) {
  RunUntil(now_ + std::max(ms, 0), false);
}

VirtualClock::EventId VirtualClock::Post(std::int64_t atMs, std::function<void()> action,
                                         bool foreground) {
  const EventId id = nextId_++;
  events_.emplace(Key{atMs, id}, Event{std::move(action), foreground});
  timeOf_[id] = atMs;
  return id;
}

void VirtualClock::Cancel(EventId id) {
  auto it = timeOf_.find(id);
  if (it == timeOf_.end()) {
    return;
  }
  events_.erase(Key{it->second, id});
  timeOf_.erase(it);
}

void VirtualClock::AdvanceTo(std::int64_t targetMs) {
  RunUntil(targetMs, true);
}

void VirtualClock::RunUntil(std::int64_t targetMs, bool foregroundToo) {
  for (;;) {
    auto next = events_.end();
    // The scan restarts from the beginning after every action, since an action may post or cancel
    // events. Due foreground events are skipped while sleeping, not dropped.
    for (auto it = events_.begin(); it != events_.end() && it->first.first <= targetMs; ++it) {
      if (foregroundToo || !it->second.foreground) {
        next = it;
        break;
      }
    }
    if (next == events_.end()) {
      break;
    }
    // An event posted for a time already past runs without setting the clock back.
    now_ = std::max(now_, next->first.first);
    // The entry is removed before its action runs, so an action that cancels its own id does
    // nothing.
    std::function<void()> action = std::move(next->second.action);
    timeOf_.erase(next->first.second);
    events_.erase(next);
    action();
    if (afterEvent_) {
      afterEvent_();
    }
  }
  now_ = std::max(now_, targetMs);
}
