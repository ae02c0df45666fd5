/*
 * Turns the ticked rows into a zero-terminated identifier list and steps through it in a cycle.
 * Rebuilding the list keeps the poller's index, so Next and AfterRefusal walk whichever list is
 * current.
 */
#include "ecu/local_id_poller.h"

namespace {
constexpr std::uint16_t kIdleLid = 9;  // engine speed, polled even when nothing is ticked
}  // namespace

LocalIdPollList BuildLocalIdPollList(const PolledTicks& ticked) {
  LocalIdPollList list{};
  std::size_t count = 0;
  for (const std::size_t row : LocalIdPollOrder()) {
    if (ticked[row]) {
      list[count++] = PolledLiveRows()[row].lid;
    }
  }
  if (count == 0) {
    list[0] = kIdleLid;
  }
  return list;
}

std::size_t NextLocalIdPollIndex(const LocalIdPollList& list, std::size_t index) {
  const std::size_t next = index + 1;
  // Start's index 90 steps to 91, which holds 0 in any list shorter than 92 entries, so the first
  // request wraps to entry 0.
  if (next >= list.size() || list[next] == 0) {
    return 0;
  }
  return next;
}

std::uint16_t LocalIdPoller::Start() {
  index_ = kFirstIndex;
  return Next();
}

std::uint16_t LocalIdPoller::Next() {
  index_ = NextLocalIdPollIndex(list_, index_);
  lastRequested_ = list_[index_];
  return lastRequested_;
}

std::uint16_t LocalIdPoller::AfterRefusal() {
  if (index_ > 0) {
    --index_;
  }
  return Next();
}
