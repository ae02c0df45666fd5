#pragma once

#include <functional>

// Named periodic timers on the GUI thread, each with its fixed timer id.
class Scheduler {
 public:
  using Callback = std::function<void()>;
  virtual ~Scheduler() = default;
  // Starts the timer, or restarts it with the new period and callback when it runs already.
  virtual void StartTimer(int id, int periodMs, Callback callback) = 0;
  virtual void StopTimer(int id) = 0;
  virtual bool IsTimerRunning(int id) const = 0;
};

// Timer ids: the main timer, each page's own, the file browser's and the graph's.
namespace timer_id {
constexpr int kMain = 490;
constexpr int kPolledLive = 491;
constexpr int kAbs = 492;
constexpr int kItemListLive = 493;
constexpr int kItemListCodes = 494;
constexpr int kFreezeFrames = 496;
constexpr int kFileBrowser = 497;
constexpr int kErrorCounters = 498;
constexpr int kActiveTests = 500;
constexpr int kGraph = 501;
}  // namespace timer_id
