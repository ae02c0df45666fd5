#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"

TEST(VirtualScheduler, FiresTimersInTimeOrderAndKeepsTheirPeriods) {
  VirtualClock clock;
  VirtualScheduler scheduler(clock);
  std::vector<std::string> fired;
  scheduler.StartTimer(490, 50, [&] { fired.push_back("main@" + std::to_string(clock.NowMs())); });
  scheduler.StartTimer(491, 20, [&] { fired.push_back("page@" + std::to_string(clock.NowMs())); });
  clock.AdvanceBy(100);
  EXPECT_EQ(fired, (std::vector<std::string>{"page@20", "page@40", "main@50", "page@60", "page@80",
                                             "main@100", "page@100"}));
}

TEST(VirtualScheduler, ATimerMayStopOrRestartItselfFromItsCallback) {
  VirtualClock clock;
  VirtualScheduler scheduler(clock);
  int ticks = 0;
  scheduler.StartTimer(490, 50, [&] {
    ++ticks;
    if (ticks == 2) {
      scheduler.StopTimer(490);  // a modal window: the main timer stops ...
      clock.SleepMs(1000);
      scheduler.StartTimer(490, 150, [&] { ++ticks; });  // ... and restarts with another period
    }
  });
  clock.AdvanceTo(100);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(clock.NowMs(), 1100);  // the pause on the GUI thread took its time
  clock.AdvanceTo(1400);
  EXPECT_EQ(ticks, 4);  // 1250 and 1400
  EXPECT_EQ(scheduler.PeriodOf(490), 150);
}

TEST(VirtualClock, APauseOnTheGuiThreadRunsOnlyBackgroundEvents) {
  VirtualClock clock;
  VirtualScheduler scheduler(clock);
  std::vector<std::string> order;
  scheduler.StartTimer(490, 10, [&] {
    order.push_back("tick@" + std::to_string(clock.NowMs()));
    if (clock.NowMs() == 10) {
      clock.SleepMs(30);
    }
  });
  clock.Post(25, [&] { order.push_back("module@" + std::to_string(clock.NowMs())); });
  clock.AdvanceTo(50);
  // The ticks due at 20, 30 and 40 were held up by the pause; the timer then keeps its period.
  EXPECT_EQ(order, (std::vector<std::string>{"tick@10", "module@25", "tick@40", "tick@50"}));
}
