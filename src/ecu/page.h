#pragma once

#include <cstdint>

// One diagnostic page's logic: it runs on its own 10 ms timer, and when it is the shown page and
// the session is of its family it decodes the shared input report. Its Qt view renders its
// display state after each tick.
class Page {
 public:
  virtual ~Page() = default;
  virtual std::uint16_t PageCode() const = 0;
  virtual int TimerId() const = 0;
  virtual void Tick() = 0;
};
