#pragma once

#include <cstdint>

// Where all time comes from: the wall of the program, or a virtual clock in tests.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t NowMs() const = 0;
  // Blocks the calling thread (the fixed pauses the module needs between some commands).
  virtual void SleepMs(int ms) = 0;
};

// Real time, for the program.
class SteadyClock : public Clock {
 public:
  std::int64_t NowMs() const override;
  void SleepMs(int ms) override;
};

// The desktop's local time of day (the module is told it at the handshake).
void LocalTimeOfDay(int& hour, int& minute, int& second);
