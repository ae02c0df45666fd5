#include "sim/sim_boot_loader.h"

void SimBootLoader::Reset() {
  *this = SimBootLoader();
}

SimBootLoader::Outcome SimBootLoader::Take(const HidReport& report) {
  if (receiving_) {
    // Once the size is known, every report is image data until the image is whole, whatever
    // its first bytes look like.
    image_.insert(image_.end(), report.begin() + 1, report.end());
    ++dataReports_;
    receiving_ = image_.size() < expected_;
    return Outcome::Nothing;
  }
  if (report[1] != kCommand) {
    return Outcome::Nothing;  // stray data: no size was given
  }
  switch (report[2]) {
    case 2:  // erase
      image_.clear();
      expected_ = 0;
      dataReports_ = 0;
      complete_ = false;
      return Outcome::Nothing;
    case 1: {  // image size, 16 bits little-endian at bytes 7..8; whole 64-byte reports only
      const std::size_t size = static_cast<std::size_t>(report[7] | report[8] << 8);
      image_.clear();
      dataReports_ = 0;
      complete_ = false;
      expected_ = size - size % 64;
      receiving_ = expected_ > 0;
      return Outcome::Nothing;
    }
    case 3:  // done
      complete_ = expected_ > 0 && image_.size() == expected_;
      return complete_ ? Outcome::Complete : Outcome::Incomplete;
    default:
      return Outcome::Nothing;
  }
}
