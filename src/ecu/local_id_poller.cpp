#include "ecu/dialog1_poller.h"

namespace {
constexpr std::uint16_t kIdleLid = 9;  // engine speed, polled even when nothing is ticked
}  // namespace

Dialog1PollList BuildDialog1PollList(const Dialog1Ticks& ticked) {
  Dialog1PollList list{};
  std::size_t count = 0;
  for (const std::size_t row : Dialog1PollOrder()) {
    if (ticked[row]) {
      list[count++] = Dialog1Rows()[row].lid;
    }
  }
  if (count == 0) {
    list[0] = kIdleLid;
  }
  return list;
}

std::size_t NextDialog1PollIndex(const Dialog1PollList& list, std::size_t index) {
  const std::size_t next = index + 1;
  if (next >= list.size() || list[next] == 0) {
    return 0;
  }
  return next;
}

std::uint16_t Dialog1Poller::Start() {
  index_ = kFirstIndex;
  return Next();
}

std::uint16_t Dialog1Poller::Next() {
  index_ = NextDialog1PollIndex(list_, index_);
  lastRequested_ = list_[index_];
  return lastRequested_;
}

std::uint16_t Dialog1Poller::AfterRefusal() {
  if (index_ > 0) {
    --index_;
  }
  return Next();
}
