#pragma once

#include <cstdint>
#include <map>

#include "base/scheduler.h"
#include "base/virtual_clock.h"

// GUI timers on a virtual clock: each firing is a foreground event; a timer held up by a pause on
// the GUI thread fires once, late, and then keeps its period from there.
class VirtualScheduler : public Scheduler {
 public:
  explicit VirtualScheduler(VirtualClock& clock) : clock_(clock) {}
  ~VirtualScheduler() override;

  void StartTimer(int id, int periodMs, Callback callback) override;
  void StopTimer(int id) override;
  bool IsTimerRunning(int id) const override;
  int PeriodOf(int id) const;

 private:
  struct Timer {
    int periodMs = 0;
    Callback callback;
    VirtualClock::EventId event = 0;
  };
  void Arm(int id, std::int64_t atMs);
  void Fire(int id);

  VirtualClock& clock_;
  std::map<int, Timer> timers_;
};
