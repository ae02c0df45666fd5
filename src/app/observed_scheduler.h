#pragma once

#include <functional>
#include <utility>

#include "base/scheduler.h"

// A Scheduler that tells a listener after every timer callback, so the front end redraws its
// windows once the state they show may have changed.
class ObservedScheduler : public Scheduler {
 public:
  explicit ObservedScheduler(Scheduler& inner) : inner_(inner) {}

  void StartTimer(int id, int periodMs, Callback callback) override {
    inner_.StartTimer(id, periodMs, [this, callback = std::move(callback)] {
      callback();
      if (afterCallback) {
        afterCallback();
      }
    });
  }
  void StopTimer(int id) override { inner_.StopTimer(id); }
  bool IsTimerRunning(int id) const override { return inner_.IsTimerRunning(id); }

  std::function<void()> afterCallback;

 private:
  Scheduler& inner_;
};
