#pragma once

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "base/scheduler.h"

// The GUI thread's timers in the program: one QTimer per timer id.
class QtScheduler : public Scheduler {
 public:
  QtScheduler() = default;
  ~QtScheduler() override;

  void StartTimer(int id, int periodMs, Callback callback) override;
  void StopTimer(int id) override;
  bool IsTimerRunning(int id) const override;

 private:
  struct Entry {
    std::unique_ptr<QTimer> timer;
    Callback callback;
  };
  std::map<int, std::shared_ptr<Entry>> timers_;
};
