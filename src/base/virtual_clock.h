#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "base/clock.h"

// Virtual time for tests and automation: events run in time order, as fast as the CPU allows, the
// same way every time. Foreground events are the GUI thread's timers: a SleepMs on the GUI thread
// lets only background events (the module, the reader) run, as a blocked GUI thread would.
class VirtualClock : public Clock {
 public:
  using EventId = std::uint64_t;

  std::int64_t NowMs() const override { return now_; }
  void SleepMs(int ms) override;

  EventId Post(std::int64_t atMs, std::function<void()> action, bool foreground = false);
  void Cancel(EventId id);

  // Runs every event due up to the target time, in order, then stands at the target.
  void AdvanceTo(std::int64_t targetMs);
  void AdvanceBy(std::int64_t ms) { AdvanceTo(now_ + ms); }

  // Runs after every event (the inline reader pump of the end-to-end tests).
  void SetAfterEventHook(std::function<void()> hook) { afterEvent_ = std::move(hook); }

 private:
  struct Event {
    std::function<void()> action;
    bool foreground = false;
  };
  using Key = std::pair<std::int64_t, EventId>;  // time, then posting order

  void RunUntil(std::int64_t targetMs, bool foregroundToo);

  std::int64_t now_ = 0;
  EventId nextId_ = 1;
  std::map<Key, Event> events_;
  std::map<EventId, std::int64_t> timeOf_;
  std::function<void()> afterEvent_;
};
