#pragma once

#include <cstdint>
#include <vector>

#include "base/hid_report.h"

// The module's boot loader: erase (15/2), image size (15/1), the image in 64-byte data reports,
// done (15/3). It keeps what it received so that a test can compare it with the firmware file.
class SimBootLoader {
 public:
  enum class Outcome { Nothing, Complete, Incomplete };
  static constexpr std::uint8_t kCommand = 15;

  // Takes one output report; Complete when 15/3 ends a whole image, Incomplete when it ends
  // one that is not whole (the boot loader then stays where it is).
  Outcome Take(const HidReport& report);
  void Reset();

  const std::vector<std::uint8_t>& Image() const { return image_; }
  std::size_t ExpectedSize() const { return expected_; }
  int DataReports() const { return dataReports_; }
  bool Complete() const { return complete_; }

 private:
  std::vector<std::uint8_t> image_;
  std::size_t expected_ = 0;
  int dataReports_ = 0;
  bool receiving_ = false;
  bool complete_ = false;
};
