/*
 * Real-time Clock: monotonic milliseconds for intervals, blocking sleeps, and the local time of
 * day from the wall clock.
 */
#include "base/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

std::int64_t SteadyClock::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepMs(int ms) {
  // Zero or negative pauses return at once.
  if (ms > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

void LocalTimeOfDay(int& hour, int& minute, int& second) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  hour = local.tm_hour;
  minute = local.tm_min;
  second = local.tm_sec;
}
